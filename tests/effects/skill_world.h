#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "battle/game_manager.h"
#include "battle/map/game_map_manager.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_manager.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_manager.h"
#include "config/indexer_static.h"
#include "config/records/skill_data.h"
#include "config/rows/monster_rows.h"
#include "effects/buffs/ubuff_data_store.h"
#include "effects/buffs/unit_buff_controller.h"
#include "effects/skills/skill_controller.h"
#include "effects/skills/skill_controller_durative.h"
#include "effects/skills/skill_manager.h"
#include "server_client/server_records.h"
#include "support/battle_fixture.h"
#include "support/ui_requests.h"

namespace OrvixLogic::testing_skills {

/// Writes down what one skill controller announces: "begin", "aim 4,6", "aim 0,0 unit", "spell 3", "after".
class SpellJournal : public Object, public ISkillControllerCallback {
public:
    void OnBeginSpell([[maybe_unused]] SkillData& skill) override { lines.push_back("begin"); }
    void OnBeforeSpell([[maybe_unused]] SkillData& skill, Vector3 point, const Ref<UnitEntity>& target) override {
        lines.push_back(fmt::format("aim {},{}{}", point.x, point.z, target ? " unit" : ""));
    }
    void OnSpell([[maybe_unused]] SkillData& skill, const std::vector<Ref<UnitEntity>>& targets) override {
        lines.push_back(fmt::format("spell {}", targets.size()));
        lastTargets = targets;
    }
    void OnAfterSpell([[maybe_unused]] SkillData& skill) override { lines.push_back("after"); }

    std::vector<std::string> Take() { return std::exchange(lines, {}); }

    std::vector<std::string> lines;
    std::vector<Ref<UnitEntity>> lastTargets;
};

/// A real login with every manager and the sample tables. The sample pets have these skills (delay, cooldown):
/// pet 1 Rally (1: every tower, 0 s, 30 s) and Forge (9: none, 2 s, 90 s, build-better level +1); pet 2 Starfall
/// (2: every monster, 0.5 s) and Blizzard (8: channel on every monster, 4 s, every 1 s, slow buff 72301); pet 3 Hunt
/// (3: the first monster, 0.3 s) and Greed (7: passive, kill coins +0.25); pet 4 Guard (4: channel on one tower,
/// 6 s, every 2 s, buff 72001); pet 5 Quake (5: monsters within 3 of a point, 0.8 s, stun buff 72101); pet 6 Haste
/// Field (6: channel on the towers within 5 of a point, 5 s, every 1 s, buff 72201); pet 7 Greed and Rally.
///
/// Monsters crawl a ten-thousandth a second and are spawned by the test only; the path runs from (0, 0, 0) to (20, 0,
/// 0), the stage slots are at x = 0, 4, 8, 12, 16 and z = 6, and the pet stands at (5, 1, 5). Cast requests are written
/// down as "use 3 at 1" (skill id, map level).
class SkillBattleTest : public testing::Test {
public:
    struct Cooldown {
        int skillId;
        int endTime;
    };

    SkillBattleTest() {
        battle.tables.LoadSample();
        battle.tables.Put<MonsterDataItem>(R"([{"id": 1, "move_speed": 1}, {"id": 4, "move_speed": 1}])");
        battle.tables.FillLookupMaps();
        battle.role->reqUseSkill = [this](std::uint8_t id, std::uint32_t level) {
            requests.push_back(fmt::format("use {} at {}", id, level));
        };
    }

    /// Logs in with pet `petId` fighting, as the server's entry delivers the cooldowns and then the pets (every pet
    /// at level 1), and leaves no monster on the map.
    void LogInWithPet(int petId, const std::vector<Cooldown>& cooldowns = {}) {
        battle.state->battlePetId = petId;
        Game().Login(battle.role);
        NotifyCooldowns(cooldowns);
        BattleFixture::DeliverPets(7);
        Game().LoginEnd();
        Monsters().ClearAndStopSpawn();
    }

    static void NotifyCooldowns(const std::vector<Cooldown>& cooldowns) {
        std::vector<Ref<Drovik::SkillCD>> records;
        for (const auto& [id, end] : cooldowns) {
            const auto record = Make<Drovik::SkillCD>();
            record->Id = static_cast<std::uint8_t>(id);
            record->CD = end;
            records.push_back(record);
        }
        BattleFixture::Deliver("ntfSkillCD", {records});
    }
    static void AnswerCast(int skillId, int endTime, std::uint32_t error = 0) {
        BattleFixture::Deliver("respUseSkill", {error, skillId, endTime});
    }
    static void ChangePet(int petId) { BattleFixture::Deliver("respChangeBattlePet", {std::uint32_t{0}, petId}); }

    static GameManager& Game() { return GameManager::Instance(); }
    static SkillManager& Skills() { return *Game().Get<SkillManager>(); }
    static TowerManager& Towers() { return *Game().Get<TowerManager>(); }
    static MonsterManager& Monsters() { return *Game().Get<MonsterManager>(); }

    /// The battle pet's skill of that id; fails the test when it has none.
    static SkillController& Controller(int skillId) {
        for (const Ref<USkill>& skill : Skills().SkillList()) {
            if (static_cast<int>(skill->m_skillData->m_iId) == skillId) return *skill->m_skillController;
        }
        throw std::out_of_range(fmt::format("the battle pet has no skill {}", skillId));
    }
    static int IndexOf(int skillId) {
        const auto& skills = Skills().SkillList();
        for (std::size_t index = 0; index < skills.size(); ++index) {
            if (static_cast<int>(skills[index]->m_skillData->m_iId) == skillId) return static_cast<int>(index);
        }
        return -1;
    }
    static std::vector<int> SkillIds() {
        std::vector<int> ids;
        for (const Ref<USkill>& skill : Skills().SkillList()) {
            ids.push_back(static_cast<int>(skill->m_skillData->m_iId));
        }
        return ids;
    }
    /// The journal hears the skill from now on.
    Ref<SpellJournal> Listen(int skillId) {
        Controller(skillId).Regist(journal.get());
        return journal;
    }

    /// A monster of the row, standing `distance` along the path, with health to spare.
    static Ref<MonsterBehavior> SpawnMonster(int monsterId, float distance) {
        Monsters().MonsterIdToMaxHealthMap()[monsterId] = Value(1000000.0);
        const Ref<MonsterBehavior> monster =
            Monsters().Spawn(monsterId, Game().Get<GameMapManager>()->GetMonsterPath(0, 0), distance,
                             MonsterManager::ESpawnMonsterType::Stage);
        Monsters().GetAllMonster().push_back(monster);
        return monster;
    }
    /// A tower of the row on the stage slot (0 to 4, at x = 4 × slot).
    static Ref<TowerBehavior> BuildTower(int towerId, int slot) {
        Towers().SpawnAtStage(towerId, slot, SpawnTowerType::TrySpawn);
        return Towers().StageLocation2TowerMap().at(slot);
    }
    static Ref<TowerBehavior> PetUnit() {
        const auto& others = Towers().GetOtherTowers();
        return others.empty() ? nullptr : others.front();
    }

    /// The unit's instance of the buff; null when it has none.
    static Ref<UBuffDataStore> BuffOn(const UnitEntity& unit, int buffId) {
        const Ref<UnitBuffController> buffs = unit.GetComponent<UnitBuffController>();
        return buffs ? buffs->GetBuff(IndexerStatic::GetBuff(buffId)) : nullptr;
    }

    int Now() const { return battle.ServerSeconds(); }
    /// Frames of a quarter second, which add up without rounding.
    void Seconds(float seconds) { battle.Seconds(seconds, 0.25f); }

    BattleFixture battle;
    const Ref<SpellJournal> journal = Make<SpellJournal>();
    const Ref<UiRequests> ui = UiRequests::Connect();
    std::vector<std::string> requests;
};

}  // namespace OrvixLogic::testing_skills
