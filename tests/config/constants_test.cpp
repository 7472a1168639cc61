/*
 * Checks the tuning constants, the level lookups of CommonDicConfig, the global value rows and a
 * bare role. The tests write straight into static fields and the singleton's maps, then call the
 * getters that read them. Nothing is put back at the end of a test, so an expectation such as the
 * throw on an empty map needs fresh state.
 */
#include <gtest/gtest.h>

#include "config/constants/common_config.h"
#include "config/constants/common_dic_config.h"
#include "config/constants/global_value.h"
#include "config/records/quality_data.h"
#include "config/records/spawn_data.h"
#include "config/role_data.h"
#include "config/rows/global_rows.h"
#include "support/config_tables.h"

namespace {

using GLOBAL_TYPE = CommMacro::GLOBAL_TYPE;

// The expected doubles are floats widened: 1.85f becomes 1.850000023841858, so comparing with the
// double 1.85 would fail.
TEST(TuningConstants, DoublesHoldTheWidenedFloats) {
    using Monsters = CommonConfig::MonsterInfo;
    EXPECT_EQ(Monsters::s_monsterIncomeCoef1, 1.850000023841858);
    EXPECT_EQ(Monsters::s_monsterHealthCoef2, 1.1749999523162842);
    EXPECT_EQ(Monsters::s_monsterHealthCoef3, 1.649999976158142);
    // This is one float step above the 1.65f of the previous check, so the two constants are not
    // interchangeable.
    EXPECT_EQ(double{CommonConfig::Relictor::s_breakthroughCostCoef3}, 1.6500000953674316);
}

TEST(TuningConstants, AResetUndoesOverwrites) {
    CommonConfig::MonsterSpawn::s_prepareSpawnTime = 1;
    CommonConfig::s_unlockStageArray[1] = 99;
    CommonConfig::WorldBoss::s_worldBossInitCoin = Value(1.0);
    ResetProcessState();
    EXPECT_EQ(CommonConfig::MonsterSpawn::s_prepareSpawnTime, 5000);
    EXPECT_EQ(CommonConfig::s_unlockStageArray[1], 2);
    EXPECT_EQ(CommonConfig::WorldBoss::s_worldBossInitCoin.ToDouble(), 500);
}

TEST(LookupMaps, ItemLevelStepsGoOnPastTheTable) {
    CommonDicConfig& maps = CommonDicConfig::Instance();
    int level = 0;
    Value factor;
    // With no entries there is no last step to go on from, so even a total of 0 is an error.
    EXPECT_ANY_THROW(maps.GetLevelAndAdditiveByItemLevel(0, level, factor));
    EXPECT_ANY_THROW(maps.GetNextLevelAndAdditiveByItemLevel(0, level, factor));

    maps.m_itemLevelAdditiveMap = {{10, 1.5f}, {100, 2}, {300, 4}};
    struct Case {
        int total, level;
        double factor;
        int nextLevel;
        double nextFactor;
    };
    // Lower bounds are inclusive, and a total below the first key gives level 0 with factor 1.
    // Past the last key, each further 500 levels multiply the factor by 1.5: 1400 falls in the
    // step at 300 + 2 * 500 = 1300, with 4 * 1.5 * 1.5 = 9.
    const Case cases[] = {{9, 0, 1, 10, 1.5},    {100, 100, 2, 300, 4},  {300, 300, 4, 800, 6},
                          {799, 300, 4, 800, 6}, {800, 800, 6, 1300, 9}, {1400, 1300, 9, 1800, 13.5}};
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.total);
        maps.GetLevelAndAdditiveByItemLevel(expected.total, level, factor);
        EXPECT_EQ(level, expected.level);
        EXPECT_NEAR(factor.ToDouble(), expected.factor, 1e-6);
        maps.GetNextLevelAndAdditiveByItemLevel(expected.total, level, factor);
        EXPECT_EQ(level, expected.nextLevel);
        EXPECT_NEAR(factor.ToDouble(), expected.nextFactor, 1e-6);
    }

    // 800 lies past the last key and so needs the step width; a width of zero has to end in an
    // error.
    CommonConfig::s_itemOverTotalLevelEach = 0;
    EXPECT_ANY_THROW(maps.GetLevelAndAdditiveByItemLevel(800, level, factor));
}

TEST(LookupMaps, HealthFactorIsThatOfTheFirstRangeWithTheLevel) {
    CommonDicConfig& maps = CommonDicConfig::Instance();
    // The ranges overlap and exclude their upper bound: 9 is in both and takes the first, 10 is
    // only in the second, and 20 is in neither, which gives 0 instead of an error.
    for (const auto& [from, to, coef] : {std::tuple(1, 10, 2.0f), std::tuple(5, 20, 3.0f)}) {
        const auto range = Make<CommonDicConfig::UMonsterHealthCoef>();
        range->m_levelBound = {from, to};
        range->m_coef = coef;
        maps.m_monsterHealthCoefOfLevelList.push_back(range);
    }
    EXPECT_EQ(maps.GetMonsterHealthCoefOfLevel(1), 2);
    EXPECT_EQ(maps.GetMonsterHealthCoefOfLevel(9), 2);
    EXPECT_EQ(maps.GetMonsterHealthCoefOfLevel(10), 3);
    EXPECT_EQ(maps.GetMonsterHealthCoefOfLevel(20), 0);
}

TEST(LookupMaps, AnEntrySurvivesItsMapAndAMissIsAnError) {
    ConfigTables tables;
    tables.LoadSample();
    tables.FillLookupMaps();
    CommonDicConfig& maps = CommonDicConfig::Instance();
    EXPECT_EQ(maps.GetQualityDataCache(1)->m_qualityData->m_fQualityAttackCoef, 1.25f);

    const auto boss = maps.GetMonsterSpawnSequence(1001);
    // The held entry keeps its data after the map is replaced. A null entry counts as a miss, just
    // like an absent key.
    maps.m_monsterSequenceMap = {{1, nullptr}};
    EXPECT_EQ(boss->m_rawStr, "5,0");
    EXPECT_ANY_THROW(maps.GetMonsterSpawnSequence(1001));
    EXPECT_ANY_THROW(maps.GetMonsterSpawnSequence(1));
    EXPECT_ANY_THROW(maps.GetCycleChallengeMonsterSpawnSequence(1001));
    EXPECT_TRUE(maps.GetCycleChallengeMonsterBossSpawnSequence(1001));

    maps.m_monsterConstLevelToEffect = {{7, 20023}};
    int effect = 0;
    EXPECT_TRUE(maps.GetMonsterConstLevelToEffect(7, effect));
    EXPECT_EQ(effect, 20023);
    // Unlike the sequence getters, this one reports a miss by returning false, and it overwrites
    // the old effect with 0.
    EXPECT_FALSE(maps.GetMonsterConstLevelToEffect(8, effect));
    EXPECT_EQ(effect, 0);
}

TEST(LookupMaps, HtmlColorClampsAndRounds) {
    // 2 clamps to 1 (FF), 0.5 * 255 = 127.5 rounds up to 128 (80), and -1 clamps to 0. Alpha is
    // not written.
    const auto effect = Make<CommonDicConfig::UEffectDataCache>(Color{2, 0.5f, -1, 1}, 1, 2, std::vector<int>());
    EXPECT_EQ(effect->HtmlColor(), "FF8000");
}

TEST(GlobalValues, LaterRowsWinAndAnUnknownNameStopsTheFilling) {
    // Names work with or without the prefix, but case matters. The lower-case third row throws,
    // which leaves the 2 already stored and never reaches AUTO_MERGE_TIME.
    EXPECT_ANY_THROW(ConfigTables().Set<ResGlobalCfgItem>(R"([
        {"kname": "GLOBAL_TYPE_WEAPON_BAG_CAP", "value": 1}, {"kname": "WEAPON_BAG_CAP", "value": 2},
        {"kname": "weapon_bag_cap", "value": 3}, {"kname": "AUTO_MERGE_TIME", "value": 4}])"));
    EXPECT_EQ(GlobalValue::Get(GLOBAL_TYPE::WEAPON_BAG_CAP), 2);
    EXPECT_ANY_THROW(GlobalValue::Get(GLOBAL_TYPE::AUTO_MERGE_TIME));
}

TEST(Role, AMemberThatTheModuleLeftOutThrows) {
    const auto role = Make<RoleData>();
    EXPECT_ANY_THROW(role->diamond());
    EXPECT_ANY_THROW(role->reqReborn(1, 2));
}

}  // namespace
