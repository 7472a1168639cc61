/*
 * Checks GameSaveManager against the texts in Preferences: what a save writes, what a read makes
 * of it, and what comes back when the text is damaged. The fixture logs player 4207 in with the
 * save store and a fake map. Tests then plant texts with Put, read them through the store and
 * inspect the raw result with Stored. Both helpers spell out the uid prefix themselves, so it has
 * to match the uid the fixture sets.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/economy/economy_fixture.h"
#include "battle/game_manager.h"
#include "battle/saves/game_save_manager.h"
#include "battle/saves/map_save_source.h"
#include "battle/saves/save_keys.h"
#include "config/indexer_static.h"
#include "config/records/tower_data.h"
#include "framework/common_method_static.h"
#include "platform/storage/preferences.h"
#include "support/battle_fixture.h"

namespace OrvixLogic {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// Stands in for the map manager: a start time, a "Pet" point at height 3 and the finish event.
class FakeMap : public QuietManager, public IMapSaveSource {
public:
    DateTime MapStartTime() const override { return CommonMethodStatic::GetUTCTimeByTimeStamp(startSeconds); }
    Vector3 GetCustomLocation(std::string_view name) const override {
        return name == "Pet" ? Vector3{7, 3, 7} : Vector3{};
    }
    Signal<EMapChangedType, Any>& MapChangeFinishEvent() override { return finished; }

    int startSeconds = 12345;
    Signal<EMapChangedType, Any> finished;
};

class SaveStoreTest : public ::testing::Test {
protected:
    SaveStoreTest() {
        battle.tables.LoadSample();
        battle.state->uid = 4207;
        GiveEconomyRole(*battle.role);
        // The hook holds its own Ref to the map instead of capturing `this`, so it does not depend
        // on the fixture's lifetime. It must be set before Login, which builds the managers.
        const Ref<FakeMap> fake = map;
        GameManager::OnBeforeInitManager = [fake] {
            BattleFixture::KeepOnlyManagers<GameSaveManager, EntityManager>();
            AddManagerUnlessListed<GameSaveManager>();
            GameManager::Instance().AddManager(fake);
        };
        battle.Login();
    }

    GameSaveManager& Saves() const { return *battle.Game().Get<GameSaveManager>(); }
    /// Stores a text under the player's key, as a run of the client before would have.
    static void Put(std::string_view key, std::string_view text) {
        Preferences::SetText("4207" + std::string(key), text);
    }
    static std::string Stored(std::string_view key) { return Preferences::GetText("4207" + std::string(key)); }

    const Ref<FakeMap> map = Make<FakeMap>();
    BattleFixture battle;
};

// Turns an empty slot (a null tower) into id 0, so that the position of a gap shows in the
// comparison.
std::vector<int> Ids(const std::vector<Ref<TowerData>>& towers) {
    std::vector<int> ids;
    ids.reserve(towers.size());
    for (const Ref<TowerData>& tower : towers) {
        ids.push_back(tower ? tower->ID : 0);
    }
    return ids;
}

std::vector<std::pair<int, int>> Pairs(const std::vector<Vector2Int>& slots) {
    std::vector<std::pair<int, int>> pairs;
    pairs.reserve(slots.size());
    for (const Vector2Int slot : slots) {
        pairs.emplace_back(slot.x, slot.y);
    }
    return pairs;
}

TEST_F(SaveStoreTest, EveryKeyBelongsToOnePlayer) {
    Saves().SaveCoin(Value(123.456, 2));
    EXPECT_EQ(Preferences::GetText("4207INFO_COIN_CURRENT_KEY"), "123.456_2");
    EXPECT_EQ(Saves().Uid(), "4207");
    // The uid goes into the key at each call and is not kept from the login: with 99 in the state,
    // the coins just saved for 4207 are no longer found. GetVersion takes the uid as an argument
    // and gives -1 while nothing is saved.
    battle.state->uid = 99;
    EXPECT_FALSE(Saves().HasKey(SaveKeys::COIN));
    EXPECT_EQ(GameSaveManager::GetVersion("99"), -1);
    GameSaveManager::SaveVersion("99");
    EXPECT_EQ(Preferences::GetInt("99INFO_VERSION"), 1);
}

TEST_F(SaveStoreTest, WrittenFormatsReadBack) {
    GameSaveManager& saves = Saves();
    // The slots are given as 2, 0, 1 but written in slot order. The text holds no slot numbers, so
    // reading relies on position, and the empty slot 1 needs its 0,0.
    saves.SaveFactoryTower({{2, {4, 2}}, {0, {3, 5}}, {1, {0, 0}}});
    EXPECT_EQ(Stored(SaveKeys::FACTORY_TOWER), "3,5|0,0|4,2|");
    EXPECT_THAT(Pairs(saves.GetFactoryTower()), ElementsAre(std::pair(3, 5), std::pair(0, 0), std::pair(4, 2)));
    // An empty slot is written as -1 and read back as a null tower, so tower 5 keeps its place.
    saves.SaveBattleTower({IndexerStatic::GetTower(2), nullptr, IndexerStatic::GetTower(5)});
    EXPECT_EQ(Stored(SaveKeys::BATTLE_TOWER), "2,-1,5,");
    EXPECT_THAT(Ids(saves.GetBattleTower()), ElementsAre(2, 0, 5));
    saves.SaveCurrentLevelInfo(12, 40, 41);
    EXPECT_EQ(Stored(SaveKeys::LEVEL), "12,40,41");
    saves.SaveLevelRecord({{1, 120}, {2, 35}});
    EXPECT_EQ(Stored(SaveKeys::LEVEL_RECORD), "1,120_2,35_");
    // The height 9 is not kept: the text has 0 in its place, and the read takes the height from
    // the map, here 3.
    saves.SaveLastPetPoint({1.5f, 9, -2.25f});
    EXPECT_EQ(Stored(SaveKeys::LAST_PET_POINT), "1.5,0,-2.25");
    Vector3 point;
    ASSERT_TRUE(saves.GetLastPetPoint(point));
    EXPECT_EQ(point.x, 1.5f);
    EXPECT_EQ(point.y, 3) << "the height of the map's pet point";
    EXPECT_EQ(point.z, -2.25f);
    saves.SaveMonsterManualList({4294967295u, 7});
    EXPECT_THAT(saves.GetMonsterManualList(), ElementsAre(4294967295u, 7u));
    // In doubles 0.1 + 0.2 is 0.30000000000000004; the text is shortened to 0.3, and the negative
    // base number is kept.
    saves.SaveCoin(Value(0.1 + 0.2, -1));
    EXPECT_EQ(Stored(SaveKeys::COIN), "0.3_-1");
}

TEST_F(SaveStoreTest, DamagedCoinsReadAsMissingAndAreReplaced) {
    // The texts fail in different ways: no separator, a part that is no number, a part too many, a
    // number past the range of double (1e999), empty parts. Each gives 50 coins, and the read
    // itself writes 50_0 over the damage.
    for (const char* text : {"7", "abc_2", "1.5_x", "1.5_2_3", "1e999_0", "_"}) {
        SCOPED_TRACE(text);
        Put(SaveKeys::COIN, text);
        EXPECT_DOUBLE_EQ(Saves().GetCoin().ToDouble(), 50);
        EXPECT_EQ(Stored(SaveKeys::COIN), "50_0");
    }
    Put(SaveKeys::COIN, "999.5_3");
    const Value coins = Saves().GetCoin();
    EXPECT_EQ(coins.m_innerValue, 999.5);
    EXPECT_EQ(coins.m_iBaseNum, 3);
}

TEST_F(SaveStoreTest, DamagedLevelsReadAsMissing) {
    struct Case {
        const char* text;
        int level;
        int exp;
    };
    // Two numbers, neither of them negative, are needed; otherwise both results are 0, so the text
    // 12 does not even yield its level.
    for (const Case& c : {Case{"12,340", 12, 340}, Case{"12", 0, 0}, Case{"a,3", 0, 0}, Case{"-1,3", 0, 0},
                          Case{"1,2,3", 0, 0}, Case{"", 0, 0}}) {
        SCOPED_TRACE(c.text);
        Put(SaveKeys::PLAYER_INFO, c.text);
        // Starting from -7 shows that the getter writes both values even when the text is
        // unusable.
        int level = -7;
        int exp = -7;
        Saves().GetPlayerInfo(level, exp);
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(exp, c.exp);
    }
    int level = 0;
    int best = 0;
    int season = 0;
    Put(SaveKeys::LEVEL, "40,45");
    Saves().GetCurrentLevelInfo(level, best, season);
    EXPECT_THAT((std::vector{level, best, season}), ElementsAre(40, 45, 0));
    // A bad first or second number voids the whole text, while a missing or negative third one
    // only reads as 0. On the first round the variables still hold 40 and 45, so the zeros must
    // come from the getter.
    for (const char* damaged : {"40,x,3", "-40,45,3"}) {
        Put(SaveKeys::LEVEL, damaged);
        Saves().GetCurrentLevelInfo(level, best, season);
        EXPECT_THAT((std::vector{level, best, season}), ElementsAre(0, 0, 0)) << damaged;
    }
    Put(SaveKeys::LEVEL, "40,45,-3");
    Saves().GetCurrentLevelInfo(level, best, season);
    EXPECT_THAT((std::vector{level, best, season}), ElementsAre(40, 45, 0));
}

TEST_F(SaveStoreTest, DamagedListsLoseOnlyTheDamagedPieces) {
    GameSaveManager& saves = Saves();
    OrderedMap<int, int> record;
    Put(SaveKeys::LEVEL_RECORD, "1,120_x_2,35_3,y_");
    saves.GetLevelRecord(record);
    EXPECT_EQ(record.size(), 2u);
    EXPECT_EQ(record[1], 120);
    EXPECT_EQ(record[2], 35);

    // A damaged slot, or one with no tower class, is an empty slot, so that the later towers keep their slots.
    Put(SaveKeys::STAGE_TOWER, "3,5|x,1|2|7,2|0,4|4,2|");
    // The pieces x,1 and 2 do not give two numbers; 7,2 and 0,4 do, yet they too come back as 0,0.
    // Six pieces make six slots, with 4,2 still the last.
    EXPECT_THAT(Pairs(saves.GetStageTower()), ElementsAre(std::pair(3, 5), std::pair(0, 0), std::pair(0, 0),
                                                          std::pair(0, 0), std::pair(0, 0), std::pair(4, 2)));
    // An empty piece, unlike a damaged one, ends the list, so 4,2 is not read.
    // GetStageTower_String still returns the raw text.
    Put(SaveKeys::STAGE_TOWER, "3,5||4,2|");
    EXPECT_THAT(Pairs(saves.GetStageTower()), ElementsAre(std::pair(3, 5)));
    EXPECT_EQ(saves.GetStageTower_String(), "3,5||4,2|");

    Put(SaveKeys::UNLOCK_TOWER, "1,x,999,5,");
    EXPECT_THAT(Ids(saves.GetUnlockTower()), ElementsAre(1, 0, 0, 5));
    // Map ids have no places to keep: x is dropped, and the empty piece before 4 ends the list.
    Put(SaveKeys::UNLOCK_MAP_LEVEL, "1,x,3,,4,");
    EXPECT_THAT(saves.GetUnlockMapList(), ElementsAre(1, 3));
    // Both -1 and 4294967296, one past the unsigned 32-bit limit, are dropped and not wrapped
    // round.
    Put(SaveKeys::MONSTER_MANUAL, "5,-1,4294967296,6,");
    EXPECT_THAT(saves.GetMonsterManualList(), ElementsAre(5u, 6u));

    // The ones reveal the reset: a failed read also sets x to 0.
    Vector3 point{1, 1, 1};
    for (const char* text : {"1.5,0", "nan,0,1", "1,0,x", ""}) {
        SCOPED_TRACE(text);
        Put(SaveKeys::LAST_PET_POINT, text);
        EXPECT_FALSE(saves.GetLastPetPoint(point));
        EXPECT_EQ(point.x, 0);
    }
}

TEST_F(SaveStoreTest, RebirthForgetsOnlyTheRunningMap) {
    GameSaveManager& saves = Saves();
    for (const std::string_view key :
         {SaveKeys::GAME_TIME, SaveKeys::COIN, SaveKeys::BUILDER_INFO, SaveKeys::LEVEL, SaveKeys::STAGE_TOWER,
          SaveKeys::FACTORY_TOWER, SaveKeys::LAST_PET_POINT, SaveKeys::MONSTER_VALID_EFFECTS,
          SaveKeys::MONSTER_EFFECT_SKIP_COUNT, SaveKeys::MONSTER_EFFECT_CHANGE_LEVEL, SaveKeys::PLAYER_INFO,
          SaveKeys::LEVEL_RECORD, SaveKeys::SPAWN_ALREADY}) {
        // Only the presence of each key matters here, so one text serves for all of them.
        saves.SetString(key, "1");
    }
    saves.ClearMapData();
    std::vector<std::string_view> left;
    for (const std::string_view key :
         {SaveKeys::GAME_TIME, SaveKeys::COIN, SaveKeys::BUILDER_INFO, SaveKeys::LEVEL, SaveKeys::STAGE_TOWER,
          SaveKeys::FACTORY_TOWER, SaveKeys::LAST_PET_POINT, SaveKeys::MONSTER_VALID_EFFECTS,
          SaveKeys::MONSTER_EFFECT_SKIP_COUNT, SaveKeys::MONSTER_EFFECT_CHANGE_LEVEL, SaveKeys::PLAYER_INFO,
          SaveKeys::LEVEL_RECORD, SaveKeys::SPAWN_ALREADY}) {
        if (saves.HasKey(key)) left.push_back(key);
    }
    EXPECT_THAT(left, ElementsAre(SaveKeys::PLAYER_INFO, SaveKeys::LEVEL_RECORD, SaveKeys::SPAWN_ALREADY));
}

TEST_F(SaveStoreTest, SwitchesAndChallengeKeysHaveTheirDefaults) {
    GameSaveManager& saves = Saves();
    EXPECT_FALSE(saves.GetRuneStoneIsUnlock());
    // The fallback of -1 tells a written 0 from an absent key.
    EXPECT_EQ(Preferences::GetInt("4207INFO_RUNE_STONE_IS_UNLOCK", -1), 0) << "the default is written";
    saves.SetRuneStoneIsUnlock();
    EXPECT_TRUE(saves.GetRuneStoneIsUnlock());
    std::string mapId;
    saves.GetCycleChallengeMapId(mapId);
    EXPECT_EQ(mapId, "1;1");
    int level = -1;
    saves.GetCycleChallengeLevelRecord(level);
    EXPECT_EQ(level, 0);
    saves.SaveCycleChallengeLevelRecord(8);
    saves.GetCycleChallengeLevelRecord(level);
    EXPECT_EQ(level, 8);
    EXPECT_THAT(saves.GetMonsterValidEffectList(), IsEmpty());
}

TEST_F(SaveStoreTest, MapTimeIsSavedFifteenSecondsAfterLoginAndOneAfterASwitch) {
    GameSaveManager& saves = Saves();
    EXPECT_NEAR(saves.GetMapTime().SecondsSince(CommonMethodStatic::Now()), 0, 1) << "now, while nothing is saved";
    // The delay is checked from both sides: nothing is saved at 14.9 s, and the map's start time
    // is there at 15.2 s.
    battle.Seconds(14.9f, 0.1f);
    EXPECT_FALSE(saves.HasKey(SaveKeys::GAME_TIME));
    battle.Seconds(0.3f, 0.1f);
    EXPECT_EQ(saves.GetInt(SaveKeys::GAME_TIME), 12345);
    EXPECT_EQ(saves.GetMapTime(), CommonMethodStatic::GetUTCTimeByTimeStamp(12345));

    // The new start is not written at once: 0.8 s after the event the save still holds 12345, and
    // by 1.2 s it holds 20000.
    map->startSeconds = 20000;
    map->finished.Raise(EMapChangedType::Reborn, Any());
    battle.Seconds(0.8f, 0.1f);
    EXPECT_EQ(saves.GetInt(SaveKeys::GAME_TIME), 12345);
    battle.Seconds(0.4f, 0.1f);
    EXPECT_EQ(saves.GetInt(SaveKeys::GAME_TIME), 20000);

    battle.Logout();
    EXPECT_TRUE(map->finished.Empty()) << "the store let go of the map";
}

}  // namespace
}  // namespace OrvixLogic
