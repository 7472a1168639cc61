#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "battle/game_manager.h"
#include "battle/map/game_map_manager.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_health.h"
#include "combat/monsters/monster_manager.h"
#include "combat/towers/pet_behavior.h"
#include "combat/towers/tower_manager.h"
#include "config/records/pet_data.h"
#include "effects/bonuses/unit_additive.h"
#include "effects/pets/pet_manager.h"
#include "progression/relics/relictor_manager.h"
#include "server_client/server_records.h"
#include "support/battle_fixture.h"
#include "support/ui_requests.h"

namespace OrvixLogic::testing_pets {

/// Writes down what the pet manager announces: "changed 2", "level 1", "unlock 3".
class PetJournal : public Object, public IPetManagerCallback {
public:
    void OnPetChanged(UPetRelativeData& pet) override { Note("changed", pet); }
    void OnPetLevelUp(UPetRelativeData& pet) override { Note("level", pet); }
    void OnUnlockPet(UPetRelativeData& pet) override { Note("unlock", pet); }

    std::vector<std::string> Take() { return std::exchange(lines, {}); }

    std::vector<std::string> lines;

private:
    void Note(const char* what, const UPetRelativeData& pet) {
        lines.push_back(fmt::format("{} {}", what, pet.Pet()->ID));
    }
};

/// A real login with every manager and the sample tables, whose pets have these passives and per-level values (ten-
/// thousandths): 1 tower damage of every class (500 a level), 2 magic damage taken (800), 3 in the forest (300), 4
/// by air monsters (1000 + 500 a level), 5 the relics' amplifier (500), 6 the items' (400), 7 the damage of race 1
/// (1000); each has 5 levels, and pet n is of race (1, 2, 3, 1, 2, 3, 2) and rarity (1, 2, 3, 1, 2, 4, 3). Monster 1
/// walks and monster 3 flies. The role's two pet requests are written down
/// as "change 2" and "up 3".
class PetBattleTest : public testing::Test {
protected:
    using PetEntry = std::tuple<int, int, int>;  ///< Pet id, level, cards.

    PetBattleTest() {
        battle.tables.LoadSample();
        battle.tables.FillLookupMaps();
        battle.role->reqChangePet = [this](std::uint8_t id) { requests.push_back(fmt::format("change {}", id)); };
        battle.role->reqUpLevelPet = [this](std::uint8_t id) { requests.push_back(fmt::format("up {}", id)); };
    }

    /// Logs in; with `listen`, the journal hears the pet manager from before the login's end.
    void LogIn(bool listen = true) {
        Game().Login(battle.role);
        if (listen) Pets().Regist(journal.get());
        Game().LoginEnd();
    }

    static GameManager& Game() { return GameManager::Instance(); }
    static PetManager& Pets() { return *Game().Get<PetManager>(); }
    static TowerManager& Towers() { return *Game().Get<TowerManager>(); }
    static RelictorManager& Relics() { return *Game().Get<RelictorManager>(); }
    static MonsterManager& Monsters() { return *Game().Get<MonsterManager>(); }
    static GameMapManager& Maps() { return *Game().Get<GameMapManager>(); }
    static UPetRelativeData& Pet(int id) { return *Pets().PetMap().at(id); }

    static std::vector<Ref<Drovik::PetInfo>> Infos(const std::vector<PetEntry>& entries) {
        std::vector<Ref<Drovik::PetInfo>> infos;
        for (const auto& [id, level, cards] : entries) {
            const auto info = Make<Drovik::PetInfo>();
            info->pet_id = static_cast<std::uint8_t>(id);
            info->level = static_cast<std::uint8_t>(level);
            info->num = static_cast<std::uint16_t>(cards);
            infos.push_back(info);
        }
        return infos;
    }
    static void NotifyPets(const std::vector<PetEntry>& entries) {
        BattleFixture::Deliver("ntfPetList", {Infos(entries)});
    }
    static void AnswerLevelUp(std::uint32_t error, const std::vector<PetEntry>& entries) {
        BattleFixture::Deliver("respUpLevelPet", {error, Infos(entries)});
    }
    static void AnswerChange(std::uint32_t error, int petId) {
        BattleFixture::Deliver("respChangeBattlePet", {error, petId});
    }

    /// The pet units on the map.
    static std::vector<Ref<PetBehavior>> PetUnits() {
        std::vector<Ref<PetBehavior>> units;
        for (const Ref<TowerBehavior>& tower : Towers().GetOtherTowers()) {
            if (const Ref<PetBehavior> pet = As<PetBehavior>(tower)) units.push_back(pet);
        }
        return units;
    }

    /// A monster of the row at the start of the map's path, with health to spare, listed as a wave's are.
    static Ref<MonsterBehavior> SpawnMonster(int monsterId) {
        Monsters().MonsterIdToMaxHealthMap()[monsterId] = Value(1000000.0);
        const Ref<MonsterBehavior> monster =
            Monsters().Spawn(monsterId, Maps().GetMonsterPath(0, 0), 0, MonsterManager::ESpawnMonsterType::Stage);
        Monsters().GetAllMonster().push_back(monster);
        return monster;
    }

    /// The damage that a plain hit of 100 of the type deals to the monster, which it does not keep. In a frame of its
    /// own, since the health keeps its damage factor for a frame.
    double HitOf100(MonsterBehavior& monster, EDamageType type) {
        battle.Frame(0);
        DamageDetail detail(nullptr, Share(&monster), Value(100.0), type, EDamageBy::TowerProjectile);
        const Value health = monster.m_health->Health();
        monster.m_health->ApplyDamage(detail, true);
        const double dealt = (health - monster.m_health->Health()).ToDouble();
        monster.m_health->Heal(Value(dealt));
        return dealt;
    }

public:
    // The two challenges, as the module enters and leaves them: the role's flag changes first.

    void EnterWorldBoss() {
        battle.state->inWorldBoss = true;
        Maps().StartChallengeWorldBoss(2, 5, Value(1000.0));
    }
    void LeaveWorldBoss() {
        battle.state->inWorldBoss = false;
        Maps().EndChallengeWorldBoss();
    }
    void EnterCycleChallenge() {
        battle.state->inCycleChallenge = true;
        Maps().StartCycleChallenge(2, 1);
    }
    void LeaveCycleChallenge() {
        battle.state->inCycleChallenge = false;
        Maps().EndCycleChallenge();
    }

protected:
    BattleFixture battle;
    const Ref<PetJournal> journal = Make<PetJournal>();
    const Ref<UiRequests> ui = UiRequests::Connect();
    std::vector<std::string> requests;
};

}  // namespace OrvixLogic::testing_pets
