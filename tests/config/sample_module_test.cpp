/*
 * Takes the sample through the configuration part of the boot, with its tables and its compiled
 * module both packed as content. Starting the module fills ConfigManager::TableHeader, and
 * LoadAllConfig then loads the registered tables one a frame. NameConfig's InitConfig comes after
 * that and fills the lookup maps of CommonDicConfig. The tests follow the same path: registration,
 * loading, then the values that the index and the maps give.
 */
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/constants/common_config.h"
#include "config/constants/common_dic_config.h"
#include "config/constants/global_value.h"
#include "config/indexer_static.h"
#include "config/names/name_config.h"
#include "config/records/monster_data.h"
#include "config/records/quality_data.h"
#include "config/records/spawn_data.h"
#include "config/records/tower_data.h"
#include "config/rows/table_factory.h"
#include "config/rows/text_rows.h"
#include "config/tables/config_manager.h"
#include "hotupdate/hot_mgr.h"
#include "platform/frame/routine.h"
#include "platform/script/module_compiler.h"
#include "resources/resource_mgr.h"
#include "support/frames.h"
#include "support/paths.h"
#include "support/test_content.h"
#include "support/test_module.h"

namespace {

using OrvixStatic::ConfigManager;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::FloatEq;

/// The sample's tables in a bundle and its module as the resource, which the game starts as its boot would.
class SampleModule : public testing::Test {
protected:
    // The module is compiled and written out first, because the extras name it by the path that
    // Write returns. hotMgr::Init comes last, once the content is packed and the resource configs
    // are loaded.
    SampleModule() {
        const Bytes module = CompileModule(ReadModuleSources(SourcePath("sample/module")));
        const auto modulePath = built.Write("orvixhotfix.bytes", std::string(module.begin(), module.end()));
        content.options.extras = {{SourcePath("sample/tables"), "@staticjson"}, {modulePath, "@dll/orvixhotfix.bytes"}};
        content.Pack();
        ResourceMgr::Instance().LoadConfigs(nullptr, nullptr, false);
        hotMgr::Init();
    }

    /// Every row class but the two that have no table, in the factory's order.
    static std::vector<TypeId> TableRowClasses() {
        std::vector<TypeId> rowClasses = TableFactory::RowClasses();
        std::erase(rowClasses, TypeId::Of<ResTextItem>());
        std::erase(rowClasses, TypeId::Of<ResErrCodeItem>());
        return rowClasses;
    }

    /// How many tables have loaded, counted in the order in which they load.
    static int LoadedTables() {
        // A row class counts once GetOfType gives a table for it, so the number can be read
        // between frames while the load is still running.
        int count = 0;
        for (const TypeId rowClass : TableRowClasses()) {
            if (ConfigManager::Instance().GetOfType(rowClass)) ++count;
        }
        return count;
    }

    // ASSERT_TRUE needs a function that returns void, and when it fails it leaves this helper but
    // not the test that called it.
    static void LoadAll() {
        const Routine loading = ConfigManager::Instance().LoadAllConfig(nullptr);
        loading.Start();
        ASSERT_TRUE(RunFramesUntil([&] { return loading.IsDone(); }));
    }

    // Declared before content and so destroyed after it: the module's file is still there for as
    // long as content exists.
    TempFolder built;
    TestContent content;
};

TEST_F(SampleModule, RegistersATableForEachRowClassUnderItsName) {
    std::vector<std::string> expected;
    for (const TypeId rowClass : TableRowClasses()) {
        expected.push_back(rowClass.Name());
    }
    std::vector<std::string> registered;
    for (const auto& [name, header] : ConfigManager::TableHeader) {
        registered.push_back(name);
        EXPECT_EQ(header->m_sFileName, name);
        // Calls the factory of the header and expects the new table's ID to be its zero-based
        // place in the registry. The name has already been pushed, so the third header sees a size
        // of 3 and must give ID 2.
        EXPECT_EQ(header->m_createDelegate()->GetID(), static_cast<int>(registered.size()) - 1) << name;
    }
    // Compares the order as well as the names, so a module that registers the same tables in
    // another order fails.
    EXPECT_THAT(registered, ElementsAreArray(expected));
}

TEST_F(SampleModule, TablesLoadOneAFrameFromTheBundle) {
    // An ASSERT, since the rest of the test is about tables that come out of this bundle.
    ASSERT_TRUE(std::filesystem::exists(content.BundlePath("staticjson.ab")));
    std::vector<float> progress;
    const Routine loading = ConfigManager::Instance().LoadAllConfig([&](float step) { progress.push_back(step); });
    loading.Start();
    const int tables = static_cast<int>(TableRowClasses().size());
    // The loop below counts frames by the factory's row classes, so the registry must hold the
    // same number first.
    ASSERT_EQ(ConfigManager::TableHeader.size(), static_cast<std::size_t>(tables));
    // Start loads the first table at once, so frame 1 is checked before any frame has run. With
    // three tables the checks would see 1, 2 and 3 loaded and the load still unfinished, and the
    // third RunFrames would end it.
    for (int frame = 1; frame <= tables; ++frame) {
        ASSERT_EQ(LoadedTables(), frame);
        ASSERT_EQ(progress.size(), static_cast<std::size_t>(frame));
        EXPECT_FALSE(loading.IsDone());
        RunFrames();
    }
    EXPECT_TRUE(loading.IsDone());
    // The callback receives 1 for each table, a step to be added up and not a fraction of the
    // whole.
    EXPECT_THAT(progress, ElementsAreArray(std::vector<float>(tables, 1.0f)));
}

TEST_F(SampleModule, TheIndexAndTheLookupMapsAnswerOnceTheBootHasLoadedTheTables) {
    LoadAll();
    // Loading the tables does not fill the lookup maps. That is left to InitConfig, so a lookup in
    // them before it would find nothing.
    EXPECT_TRUE(CommonDicConfig::Instance().m_qualityDataCacheMap.empty());
    OrvixLogic::NameConfig::Instance().InitConfig();  // As the boot does next.

    // The record holds scaled values: range and chance are divided by 10000 (40000 gives 4, 500
    // gives 0.05), the cooldown by 1000 (800 gives 0.8).
    const Ref<TowerData> archer = IndexerStatic::GetTower(1);  // range 40000, crit_chance 500, cooldown 800
    ASSERT_TRUE(archer);
    EXPECT_THAT(std::vector({archer->m_fRange, archer->m_fCritChance, archer->m_fCooldown}),
                ElementsAre(FloatEq(4), FloatEq(0.05f), FloatEq(0.8f)));
    const Ref<MonsterData> runner = IndexerStatic::GetMonster(2);  // move_speed 20000
    ASSERT_TRUE(runner);
    EXPECT_FLOAT_EQ(runner->m_fMoveSpeed, 2);
    EXPECT_EQ(GlobalValue::Get(CommMacro::GLOBAL_TYPE::AUTO_MERGE_TIME), 300);

    const CommonDicConfig& maps = CommonDicConfig::Instance();
    // The coefficient is scaled, 15000 to 1.5, while set_damage is already a fraction and is taken
    // as it is.
    const auto epic = maps.GetQualityDataCache(2);  // synthesis_count 45, quality_attack_coef 15000, set_damage 0.25
    EXPECT_EQ(epic->m_qualityData->m_iSynthesisCount, 45);
    EXPECT_FLOAT_EQ(epic->m_qualityData->m_fQualityAttackCoef, 1.5f);
    EXPECT_FLOAT_EQ(epic->m_enchantSetDamage, 0.25f);
    EXPECT_EQ(epic->m_iNameId, 7902u);
    using Spawn = CommonConfig::MonsterSpawn;
    EXPECT_EQ(maps.GetMonsterSpawnSequence(Spawn::s_monsterValidCount)->m_rawStr, "3,0|4,0|3,0|4,0|3,0");
    EXPECT_THAT(maps.GetMonsterSpawnSequence(1001)->m_spawnMonsterIDArray, ElementsAre(5));
    // The map holds the sequences of both counts together, so its size is their sum.
    EXPECT_EQ(maps.m_monsterSequenceMap.size(),
              static_cast<std::size_t>(Spawn::s_monsterValidCount + Spawn::s_bossValidCount));
    EXPECT_THAT(maps.GetCycleChallengeMonsterBossSpawnSequence(1001)->m_spawnMonsterIDArray, ElementsAre(5, 5));
    EXPECT_EQ(maps.GetCycleChallengeMonsterSpawnSequence(2)->m_rawStr, "3,0|4,0");
    EXPECT_FLOAT_EQ(maps.GetMonsterDebuffIncomeCoef(EMonsterType::Boss), 0.5f);
    int effect = 0;
    // The return value tells whether level 20 has an effect. The id is written to the argument and
    // then used for the lookup on the next line.
    EXPECT_TRUE(maps.GetMonsterConstLevelToEffect(20, effect));
    EXPECT_EQ(maps.GetEffectDataCache(effect)->HtmlColor(), "FF8000");
    // The rows start at levels 1, 100 and 1000, so 99 is still in the first band and gets its
    // coefficient.
    EXPECT_FLOAT_EQ(maps.GetMonsterHealthCoefOfLevel(99), 1);  // MonsterHealthCoefResItem: 1, 100 and 1000
    EXPECT_EQ(maps.m_monsterHealthCoefOfLevelList.size(), 3u);
    // The second band runs from its own row's level to that of the next row: 100 to 1000.
    EXPECT_EQ(maps.m_monsterHealthCoefOfLevelList[1]->m_levelBound.x, 100);
    EXPECT_EQ(maps.m_monsterHealthCoefOfLevelList[1]->m_levelBound.y, 1000);
    int level = 0;
    Value additive;
    // Both results come back through the arguments. Only the level is checked, and 150 must give
    // 100.
    maps.GetLevelAndAdditiveByItemLevel(150, level, additive);
    EXPECT_EQ(level, 100);
}

}  // namespace
