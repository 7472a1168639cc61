#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "battle/game_manager.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_manager.h"
#include "combat/projectiles/projectile_manager.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_manager.h"
#include "effects/buffs/monster_buff_controller.h"
#include "effects/skills/skill_manager.h"
#include "server_client/server_records.h"
#include "support/battle_fixture.h"

namespace OrvixLogic {

/// The server's items that give the sample's tower classes their battle towers: the two items that each of `towers`
/// needs (towers 1 and 2 take items 1 and 2, towers 3 and 4 items 3 and 4, and so on), on it, of that quality and
/// level.
inline void LoadItems(const std::vector<int>& towers = {1}, std::uint8_t quality = 0, std::int32_t level = 1) {
    std::vector<Ref<Drovik::BagWeapon>> records;
    for (const int tower : towers) {
        const int first = (tower + 1) / 2 * 2 - 1;
        for (const int kind : {first, first + 1}) {
            const auto record = Make<Drovik::BagWeapon>();
            record->UID = static_cast<std::uint64_t>(records.size() + 1);
            record->ResID = kind;
            record->Quality = quality;
            record->Level = level;
            record->Tower = tower;
            records.push_back(record);
        }
    }
    BattleFixture::Deliver("ntfAllItemLoad", {records});
}

/// The managers of the list, in order, as the module's hook sees them; the list is left as it was.
inline std::vector<Ref<IManager>> ListedManagers() {
    GameManager& game = GameManager::Instance();
    std::vector<Ref<IManager>> listed;
    while (game.ManagerCount() > 0) {
        listed.push_back(game.FindManager<IManager>());
        game.RemoveAtManager(0);
    }
    for (const Ref<IManager>& manager : listed)
        game.AddManager(manager);
    return listed;
}

/// The sample with every manager, logged in as the module does it: the server's items and offline time come before
/// the login's end, unless the test says otherwise.
class SampleBattleTest : public testing::Test {
protected:
    SampleBattleTest() {
        battle.tables.LoadSample();
        battle.tables.FillLookupMaps();
    }

    void LogIn(bool itemsFirst = true) {
        Game().Login(battle.role);
        if (itemsFirst) LoadItems(battleTowers);
        battle.Deliver("ntfOfflineTime", {battle.ServerSeconds() - 600});
        Game().LoginEnd();
    }

    static constexpr float FRAME = 1.0f / 60;

    static GameManager& Game() { return GameManager::Instance(); }
    static TowerManager& Towers() { return *Game().Get<TowerManager>(); }
    static MonsterManager& Monsters() { return *Game().Get<MonsterManager>(); }
    static ProjectileManager& Projectiles() { return *Game().Get<ProjectileManager>(); }

    /// Builds towers on the bench, as many as `slots`, and puts each on a stage slot from the first on.
    static void FillStage(int slots) {
        for (int slot = 0; slot < slots; ++slot) {
            ASSERT_TRUE(Towers().TrySpawnAtFactory());
            Towers().TryMoveTowerToStage(Towers().GetFactoryTowers().back(), slot);
        }
        ASSERT_EQ(Towers().StageTowerCount(), slots);
    }

    /// A wave on the path, a shot in flight and a buff on a monster.
    static bool InFullSwing() {
        bool buffed = false;
        for (const Ref<MonsterBehavior>& monster : Monsters().GetAllMonster()) {
            buffed = buffed || !monster->BuffController()->BuffList().empty();
        }
        return buffed && !Projectiles().AllProjectile().empty();
    }

    /// For a minute at most.
    void PlayUntilInFullSwing() {
        for (int frame = 0; frame < 3600 && !InFullSwing(); ++frame)
            battle.Frame(FRAME);
        ASSERT_TRUE(InFullSwing());
    }

    BattleFixture battle;
    /// Those whose classes the items open.
    std::vector<int> battleTowers = {1};
};

/// The sample with a battle pet whose skills the test casts: the role's cast requests are noted, and
/// `CastPetSkills` casts and answers them.
class PetCastingBattleTest : public SampleBattleTest {
protected:
    PetCastingBattleTest() {
        battle.role->reqUseSkill = [this](std::uint8_t id, std::uint32_t /*level*/) { casts.push_back(id); };
    }

    /// Casts every skill of the battle pet that does not cool down, at the first monster or tower where it needs a
    /// target, and answers each request as the server does.
    void CastPetSkills() {
        SkillManager& skills = *Game().Get<SkillManager>();
        for (int index = 0; index < static_cast<int>(skills.SkillList().size()); ++index) {
            if (skills.SkillList()[static_cast<std::size_t>(index)]->m_cooldown() > 0) continue;
            ESkillSpellResult result = skills.TrySpell(index);
            if (result == ESkillSpellResult::InvalidTarget && !Monsters().GetAllMonster().empty())
                result = skills.TrySpell(index, Monsters().GetAllMonster().front()->position);
            if (result == ESkillSpellResult::InvalidTarget && !Towers().GetStageTowers().empty())
                skills.TrySpell(index, Ref<UnitEntity>(Towers().GetStageTowers().front()));
        }
        for (const int skill : std::exchange(casts, {})) {
            battle.Deliver("respUseSkill", {std::uint32_t{0}, skill, battle.ServerSeconds() + 20});
            ++answered;
        }
    }

    std::vector<int> casts;  ///< The skill ids of the cast requests not answered yet.
    int answered = 0;
};

}  // namespace OrvixLogic
