#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/economy/economy_links.h"
#include "battle/economy/resource_callbacks.h"
#include "battle/economy/resource_manager.h"
#include "battle/entity_manager.h"
#include "battle/game_manager.h"
#include "battle/map_events.h"
#include "battle/saves/game_save_manager.h"
#include "support/battle_fixture.h"

namespace OrvixLogic {

/// Gives the role a stage report that goes nowhere, for a login that makes the economy.
void GiveEconomyRole(RoleData& role);

/// Adds a `T` to the login's managers, for `GameManager::OnBeforeInitManager`, unless the list has one already.
template <class T>
void AddManagerUnlessListed() {
    GameManager& game = GameManager::Instance();
    if (!game.FindManager<T>()) game.AddManager(Make<T>());
}

/// Stands in for the stage flow, the tower manager and the map manager, as far as the economy reads them.
class FakeNeighbours : public QuietManager, public IEconomyStage, public IEconomyTowers, public IMapEvents {
public:
    int MaxLevel() const override { return maxLevel; }
    int CurrentMapLevel() const override { return currentLevel; }
    int CurrentMapMaxLevel() const override { return currentMaxLevel; }
    bool CheckBossLevel(int level) const override { return level > 0 && level % 5 == 0; }
    int GetSequenceByLevel(int level) const override { return level == 0 ? 0 : sequence; }

    int GetStageUnlockCountByLevel(int /*level*/) const override { return openSlots; }
    int StageTowerCount() const override { return stageTowers; }
    int FactoryTowerCount() const override { return factoryTowers; }

    Signal<EMapChangedType, int>& PreLoadMapEvent() override { return preLoadMap; }
    Signal<EMapChangedType, Any>& MapChangingEvent() override { return mapChanging; }

    int maxLevel = 1;
    int currentLevel = 1;
    int currentMaxLevel = 1;
    int sequence = 1;
    int openSlots = 3;
    int stageTowers = 0;
    int factoryTowers = 0;
    Signal<EMapChangedType, int> preLoadMap;
    Signal<EMapChangedType, Any> mapChanging;
};

/// Writes down what the economy announces, one line a call: "coin 150 150 6", "builder level 2 up", …
class EconomyJournal : public Object,
                       public IResourceCallback,
                       public IBuilderChangedCallback,
                       public IPlayerChangedCallback {
public:
    void OnCoinChanged(Value coin, Value delta, GetCoinType type) override {
        Note("coin " + coin.ToIntString() + " " + delta.ToIntString() + " " + std::to_string(static_cast<int>(type)));
    }
    void OnDiamondChanged(std::uint32_t diamond) override { Note("diamond " + std::to_string(diamond)); }
    void OnRelicChanged(std::uint64_t relic) override { Note("relic " + std::to_string(relic)); }
    void OnDebrisChanged(std::uint32_t debris) override { Note("debris " + std::to_string(debris)); }
    void OnItemExpChanged(std::uint64_t itemExp) override { Note("item exp " + std::to_string(itemExp)); }
    void OnEnchantStoneChanged(std::uint32_t stones) override { Note("enchant stone " + std::to_string(stones)); }
    void OnEnchantEssenceChanged(std::uint64_t essence) override { Note("enchant essence " + std::to_string(essence)); }
    void OnBuilderExpChanged(int level, int exp) override {
        Note("builder exp " + std::to_string(level) + " " + std::to_string(exp));
    }
    void OnBuilderLevelChanged(int level, bool isLevelUp) override {
        Note("builder level " + std::to_string(level) + (isLevelUp ? " up" : ""));
    }
    void OnBuilderPriceChanged(Value price) override { Note("builder price " + price.ToIntString()); }
    void OnPlayerLevelChanged(int oldLevel, int newLevel, bool hasLevelUp) override {
        Note("player level " + std::to_string(oldLevel) + " " + std::to_string(newLevel) + (hasLevelUp ? " up" : ""));
    }
    void OnPlayerExpChanged(int exp) override { Note("player exp " + std::to_string(exp)); }

    void Note(std::string line) { lines.push_back(std::move(line)); }

    std::vector<std::string> lines;
};

/// A logged-in battle whose economy has the fake neighbours, the sample tables and a role with every currency.
class EconomyTest : public ::testing::Test {
protected:
    EconomyTest();

    /// Logs in, registers the journal with the economy and has the towers placed.
    void LogIn();
    /// Logs out and in again, as a new run of the client would.
    void LogInAgain();

    ResourceManager& Economy() const { return *battle.Game().Get<ResourceManager>(); }
    GameSaveManager& Saves() const { return *battle.Game().Get<GameSaveManager>(); }

    BattleFixture battle;
    const Ref<FakeNeighbours> neighbours = Make<FakeNeighbours>();
    const Ref<EconomyJournal> journal = Make<EconomyJournal>();
    int adsBuildExp = 0;
    std::uint32_t diamond = 7;
    std::uint64_t relic = 8;
    /// The stage reports sent: map level, player level, experience.
    std::vector<std::vector<std::uint64_t>> reports;
};

}  // namespace OrvixLogic
