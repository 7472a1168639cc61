/*
 * Checks how table rows become the records the battle uses, and how IndexerStatic finds them. A
 * test puts JSON rows into the tables, then either builds one record directly or asks the index,
 * which builds all its records at the first request. Tables therefore have to be filled before the
 * first getter call, including view tables that a record joins. The remaining tests cover rejected
 * cells, a build that stops halfway, and what the index still holds after its tables change.
 */
#include <unordered_set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/indexer_static.h"
#include "config/records/buff_data.h"
#include "config/records/effect_data.h"
#include "config/records/hero_data.h"
#include "config/records/mail_key.h"
#include "config/records/map_data.h"
#include "config/records/monster_data.h"
#include "config/records/pet_data.h"
#include "config/records/quality_data.h"
#include "config/records/science_data.h"
#include "config/records/skill_data.h"
#include "config/records/spawn_data.h"
#include "config/records/status_ranges.h"
#include "config/records/summon_data.h"
#include "config/records/tower_data.h"
#include "config/rows/effect_rows.h"
#include "config/rows/hero_rows.h"
#include "config/rows/item_rows.h"
#include "config/rows/map_rows.h"
#include "config/rows/monster_rows.h"
#include "config/rows/pet_rows.h"
#include "config/rows/relic_rows.h"
#include "config/rows/science_rows.h"
#include "config/rows/skill_rows.h"
#include "config/rows/tower_rows.h"
#include "config/tables/config_finder.h"
#include "support/config_tables.h"

namespace {

using OrvixStatic::ConfigFinder;
using OrvixStatic::ConfigManager;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::ThrowsMessage;

// GoogleTest creates a new fixture object for each test, so tables and ui are constructed anew
// every time. Members are destroyed in reverse order, so ui goes before tables.
class Records : public testing::Test {
protected:
    /// The record of a table's only row.
    template <class Record, class Row>
    Ref<Record> Build(std::string_view row) {
        // The table has to be set before the record is made, because the record is built from the
        // stored row. The text must hold a row, since begin() is dereferenced without a check.
        tables.Set<Row>(row);
        return Make<Record>(*ConfigFinder<Row>::GetAll().begin()->second);
    }

    template <class Record, class Row>
    void ExpectRejected(std::string_view row, const std::string& column) {
        // Loading and building both run inside the callable, so an error from either step is
        // caught and its message compared. The quoted column name has to appear in it, which keeps
        // a row from passing because some other cell was refused.
        const auto build = [&] { Build<Record, Row>(row); };
        EXPECT_THAT(build, ThrowsMessage<std::exception>(HasSubstr("column \"" + column + "\""))) << row;
    }

    ConfigTables tables;
    FakeConfigUi ui;
};

TEST_F(Records, TowerConvertsItsUnitsAndJoinsItsView) {
    tables.Set<TowerViewEffectDataItem>(R"({"id": 7, "prefab": "Archer", "shootSound": 3, "onAattackSound": 4})");
    // Ranges, chances and speeds are stored in ten-thousandths and times in milliseconds: 25000
    // becomes 2.5, 500 becomes 0.05, and a cooldown of 1200 becomes 1.2 seconds. The id list
    // tolerates a space and a plus sign.
    tables.Set<TowerDataItem>(R"([
        {"id": 1, "tower_nameId": 11, "descId": 12, "prefabViewId": 7, "range": 25000, "crit_chance": 500,
         "crit_damage": 15000, "cooldown": 1200, "rotate_speed": 80000, "attack_mode": 260, "effect_id": "101, +102"},
        {"id": 2, "prefabViewId": 8}])");

    const auto tower = IndexerStatic::GetTower(1);
    EXPECT_THAT((std::vector{tower->m_fRange, tower->m_fCritChance, tower->m_fCritDamage, tower->m_fCooldown,
                             tower->m_fRotateSpeed}),
                ElementsAre(2.5f, 0.05f, 1.5f, 1.2f, 8.0f));
    // 260 is 256 + 4, so only the 4 remains.
    EXPECT_EQ(tower->m_eAttackMode, ETowerAttackMode::Bounce);  // The low eight bits.
    EXPECT_THAT(tower->m_effectIdArray, ElementsAre(101, 102));
    EXPECT_THAT(tower->m_myEffectIdArray, IsEmpty());
    EXPECT_EQ(std::tuple(tower->m_sPrefab, tower->m_iShootSound, tower->m_iOnMonsterAttackSound),
              std::tuple("Archer", 3, 4));
    EXPECT_EQ(tower->m_sName() + ", " + tower->m_sDesc(), "text 11, text 12");

    // View 8 has no row. A tower accepts that and keeps an empty prefab, whereas a summon with an
    // unknown view is rejected.
    EXPECT_EQ(IndexerStatic::GetTower(2)->m_sPrefab, "");
    EXPECT_FALSE(IndexerStatic::GetTower(3));
}

TEST_F(Records, OtherRecordsConvertTheirUnits) {
    // The summon row below names no view, so it joins the view with id 0. The effect time is
    // passed on unconverted, as 250.
    tables.Set<SummonViewEffectDataItem>(R"({"id": 0, "pastEffectStr": "Puff", "pastEffectTime": 250})");
    const auto summon = Build<SummonData, SummonDataItem>(R"({"id": 1, "duration": 3000, "trigger_range": 15000})");
    EXPECT_EQ(std::tuple(summon->m_fDuration, summon->m_fTriggerRange, summon->m_sOverTimeEffectTime),
              std::tuple(3.0f, 1.5f, 250));

    // canShow is not a plain nonzero test: 2 reads as false.
    const auto monster = Build<MonsterData, MonsterDataItem>(R"({"id": 1, "move_speed": 12000, "canShow": 2})");
    EXPECT_EQ(monster->m_fMoveSpeed, 1.2f);
    EXPECT_FALSE(monster->m_bCanShow);

    const auto skill =
        Build<SkillData, SkillDataItem>(R"({"id": 1, "skill_delay": 500, "cooldown": 60000, "spell_range": 30000})");
    EXPECT_EQ(std::tuple(skill->m_fDelay, skill->m_fCooldown, skill->m_fSpellRange), std::tuple(0.5f, 60.0f, 3.0f));

    EXPECT_EQ((Build<EffectData, EffectDataItem>(R"({"id": 1, "range_params": 5000})")->m_fRangeParams), 0.5f);
    EXPECT_EQ((Build<QualityData, QualityDataItem>(R"({"id": 1, "quality_attack_coef": 12500})")->m_fQualityAttackCoef),
              1.25f);
}

TEST_F(Records, MapReadsItsColourRewardsAndSeasonMark) {
    // Reward groups are split at the bar, each giving a level and then a reward; a third cell is
    // ignored even if it is no number. Likewise only the first part of map_params is read. The
    // drop id 4000000000 exceeds the largest signed 32-bit value, so these ids have to stay
    // unsigned.
    const auto season = Build<MapData, MapDataItem>(R"({"id": 1, "map_newAdColor": "FF8000", "need_map_id": -1,
        "map_params": "1,x", "reward": "10,5,x|20,6", "item_drop": "4000000000"})");
    EXPECT_EQ(season->m_sMapNewAdTxtColor, (Color{1, 128 / 255.0f, 0, 1}));
    EXPECT_TRUE(season->IsSeasonMap);
    EXPECT_EQ(season->m_iMapParams, 1);
    EXPECT_THAT(season->m_levelArray, ElementsAre(10, 20));
    EXPECT_THAT(season->m_rewardArray, ElementsAre(5, 6));
    EXPECT_THAT(season->m_dropItemArray, ElementsAre(4000000000u));

    const auto plain = Build<MapData, MapDataItem>(R"({"id": 1, "need_map_id": -2, "map_params": "0"})");
    EXPECT_EQ(plain->m_sMapNewAdTxtColor, Color::WHITE);
    EXPECT_FALSE(plain->IsSeasonMap);
    EXPECT_THAT(plain->m_levelArray, IsEmpty());
}

TEST_F(Records, SpawnSequenceKeepsThirtyEntries) {
    // Three entries plus 27 from the loop make exactly thirty. The two added afterwards are not
    // read, so "junk" causes no error and 11 is missing from the valid ids, which list each id
    // once in order of first appearance.
    std::string text = "5,0|7,1|5,1";
    for (int i = 3; i < 30; ++i) {
        text += "|9,2";
    }
    const auto sequence = Make<SpawnSequence>(text + "|11,0|junk");
    EXPECT_EQ(sequence->m_spawnMonsterIDArray.size(), 30u);
    EXPECT_EQ(sequence->m_spawnMonsterPathArray.at(2), 1);
    EXPECT_THAT(sequence->m_validMonsterIDArray, ElementsAre(5, 7, 9));

    // Within the first thirty entries every part has to be a full pair of numbers, so a trailing
    // bar is an error as well.
    for (const char* bad : {"", "5", "5,0|", "5,x"}) {
        EXPECT_ANY_THROW(Make<SpawnSequence>(bad)) << bad;
    }
}

TEST_F(Records, BuffSplitsItsIdAndSkipsViewsThatAreNoNumbers) {
    tables.Set<BuffViewDataItem>(R"([{"id": 1, "oneParams": "Ice"}, {"id": 2, "oneParams": "Stars"}])");
    tables.Set<BuffDataItem>(R"({"id": 13001, "tick_time": 250, "viewEffects": "2,x,,1", "buff_param1": 1})");

    const auto buff = IndexerStatic::GetBuff(13001);
    // The row id is split by hundreds: 13001 / 100 = 130 is the buff's id and the remainder 1 its
    // priority. The index still uses the whole row id, which is why looking up 130 finds nothing.
    EXPECT_EQ(std::tuple(buff->m_iId, buff->m_iPriority, buff->m_fInterval), std::tuple(130, 1, 0.25f));
    EXPECT_EQ(buff->m_eDebuffType, EDebuffType::Slut);
    // Of "2,x,,1" the non-number and the empty part are dropped, and the views keep their written
    // order, 2 before 1. The assertion stops the test before a short list is indexed.
    ASSERT_EQ(buff->m_buffViewDatas.size(), 2u);
    EXPECT_EQ(buff->m_buffViewDatas[0]->m_sOneParam, "Stars");
    EXPECT_FALSE(IndexerStatic::GetBuff(130));
}

TEST_F(Records, ScienceLevelsFollowTheFirstGroup) {
    // The highest level is the number of values in the first group, here 3, even though the second
    // group has only 2. The third group is never parsed, and a missing column gives level 0.
    const auto node = Build<ScienceData, ScienceDataItem>(
        R"({"id": 4, "effect_paramfor_level": "1,2,3|4,5|junk", "effect_desc_for_level": "6"})");
    EXPECT_EQ(node->m_iMaxLevel, 3);
    EXPECT_THAT(node->m_iEffectParams2ForLevel, ElementsAre(4, 5));
    EXPECT_THAT(node->m_iEffectDescParamsForLevel, ElementsAre(6));
    EXPECT_THAT(node->m_iEffectDescParams2ForLevel, IsEmpty());
    EXPECT_EQ((Build<ScienceData, ScienceDataItem>(R"({"id": 4})")->m_iMaxLevel), 0);
}

TEST_F(Records, RangesRunFromTheFirstLevelToTheLast) {
    // The maximum is value_min + value_level * (level_max - 1), so row 6 gives 100 + 20 * 5 = 200.
    // Row 7 goes one past the largest int, and its maximum is expected to come out negative, not
    // as an error.
    tables.Set<RandomStatusDataItem>(R"([{"id": 6, "value_min": 100, "value_level": 20, "level_max": 6},
                                         {"id": 7, "value_min": 2147483647, "value_level": 1, "level_max": 2}])");
    // Each position has its own range: 20 + 2 * 1 = 22 and 30 + 3 * 2 = 36. There are five slots
    // and unused ones stay 0. The x in fourth place is not read, because value_min has only three
    // values.
    tables.Set<RelictorEnchantValueDataItem>(
        R"({"id": 1, "value_min": "10,20,30", "value_level": "1,2,3,x", "level_max": "1,2,3"})");

    EXPECT_EQ(IndexerStatic::GetRandomStatus(ETowerAdditiveStatus::SharpPenetration)->m_iValueMax, 200);
    EXPECT_FALSE(IndexerStatic::GetRandomStatus(ETowerAdditiveStatus::DamageCount));
    EXPECT_LT(IndexerStatic::GetRandomStatus(EValidRandomStatus::BlastPenetration)->m_iValueMax, 0);
    const auto enchant = IndexerStatic::GetEnchantValue(ERelictorEnchantType::TowerDamage);
    EXPECT_THAT(enchant->m_valueMin, ElementsAre(10, 20, 30, 0, 0));
    EXPECT_THAT(enchant->m_valueMax, ElementsAre(10, 22, 36, 0, 0));
}

TEST_F(Records, UnusableCellsAreErrorsThatNameTheirColumn) {
    ExpectRejected<TowerData, TowerDataItem>(R"({"id": 1, "effect_id": "1,,2"})", "effect_id");
    ExpectRejected<SummonData, SummonDataItem>(R"({"id": 1, "prefabViewId": 9})", "prefabViewId");
    ExpectRejected<MapData, MapDataItem>(R"({"id": 1})", "map_params");
    // This row and the next two supply map_params because a map without it is rejected on its own,
    // which would hide the column under test.
    ExpectRejected<MapData, MapDataItem>(R"({"id": 1, "map_params": "0", "map_newAdColor": "FFF"})", "map_newAdColor");
    ExpectRejected<MapData, MapDataItem>(R"({"id": 1, "map_params": "0", "reward": "1,2|3"})", "reward");
    ExpectRejected<MapData, MapDataItem>(R"({"id": 1, "map_params": "0", "item_drop": "-1"})", "item_drop");
    ExpectRejected<SpawnContent, SpawnContentItem>(R"({"id": 1, "monster_sequence_list": "1"})", "bossequence_list");
    ExpectRejected<MonsterViewEffectData, MonsterViewEffectDataItem>(R"({"id": 1, "vec": "1,2"})", "vec");
    // An id below 100 would leave 0 as the buff's id after the split, so it is refused. 100 is
    // accepted, and the next row gets as far as its views.
    ExpectRejected<BuffData, BuffDataItem>(R"({"id": 99})", "id");
    // A number that matches no view row is an error, while a part that is no number is merely
    // skipped.
    ExpectRejected<BuffData, BuffDataItem>(R"({"id": 100, "viewEffects": "5"})", "viewEffects");
    ExpectRejected<PetData, PetDataItem>(R"({"id": 1, "passive_params": "1.5"})", "passive_params");
    ExpectRejected<HeroData, HeroDataItem>(R"({"id": 1})", "hero_skill");
    ExpectRejected<ScienceData, ScienceDataItem>(R"({"id": 1, "effect_paramfor_level": "1|"})",
                                                 "effect_paramfor_level");
    using Enchant = RelictorEnchantValueDataItem;
    // Six values do not fit the five slots. In the next row value_level is shorter than value_min,
    // so the second range has no step.
    ExpectRejected<EnchantValueData, Enchant>(R"({"id": 1, "value_min": "1,2,3,4,5,6"})", "value_min");
    ExpectRejected<EnchantValueData, Enchant>(R"({"id": 1, "value_min": "1,2", "value_level": "1"})", "value_level");
}

TEST_F(Records, ABadRowStopsTheIndexAtThatRowForGood) {
    tables.LoadSample();
    tables.Put<TowerDataItem>(R"({"id": 2, "myeffect_id": "x"})");

    // The first getter builds the index and lets the row's error through, with table, id and
    // column in the message. Later calls do not build again: they serve whatever was stored before
    // the bad row, so map 1 and tower 1 exist, but tower 3 and the monsters do not. A new build
    // needs the instance destroyed first, as BuildRecords does.
    EXPECT_THAT([] { IndexerStatic::GetMapInfo(1); },
                ThrowsMessage<std::exception>(HasSubstr(R"(TowerDataItem: id 2: column "myeffect_id")")));
    EXPECT_TRUE(IndexerStatic::GetMapInfo(1));
    EXPECT_TRUE(IndexerStatic::GetTower(1));
    EXPECT_FALSE(IndexerStatic::GetTower(3));
    EXPECT_FALSE(IndexerStatic::GetMonster(1));
}

TEST_F(Records, TheIndexKeepsFileOrderAndLaterRowsWin) {
    // Both towers share class 1 and order 2, so the later row, id 4, takes the place of id 9. The
    // same holds for views with one prefab name.
    tables.Set<TowerDataItem>(
        R"([{"id": 9, "tower_class": 1, "tower_order": 2}, {"id": 4, "tower_class": 1, "tower_order": 2}])");
    // The ids are deliberately unsorted to show that file order is kept. 4294967295 does not fit a
    // signed int and becomes the key -1.
    tables.Set<MonsterDataItem>(R"([{"id": 8}, {"id": 4294967295}, {"id": 3}])");
    tables.Set<MonsterViewEffectDataItem>(R"([{"id": 1, "prefab": "Bat", "vec": "0,0,0", "scale": "1,1,1"},
                                              {"id": 2, "prefab": "Bat", "vec": "1,-0.5,2,x", "scale": "1,1,1"}])");

    EXPECT_EQ(IndexerStatic::GetTower(1, 2)->ID, 4);
    EXPECT_FALSE(IndexerStatic::GetTower(2, 1));
    EXPECT_THAT(IndexerStatic::GetMonsterMap(), ElementsAre(testing::Key(8), testing::Key(-1), testing::Key(3)));
    EXPECT_EQ(IndexerStatic::GetMonsterViewEffect("Bat")->m_uiPos, (Vector3{1, -0.5f, 2}));
}

TEST_F(Records, TheIndexOutlivesTheTablesThatItShares) {
    tables.LoadSample();
    // This call builds the index while the sample is still loaded; the changes below have to come
    // after it. The assertions make sure that there were relics and items to lose, or the later
    // comparisons would prove nothing.
    const auto status = IndexerStatic::GetRandomStatus(EValidRandomStatus::Damage);
    const int relics = IndexerStatic::GetRawRelicCount();
    ASSERT_GT(relics, 0);
    ASSERT_TRUE(IndexerStatic::GetRawItem(1));

    ConfigManager& manager = ConfigManager::Instance();
    manager.ClearConfig<ItemDataItem>();
    manager.ClearConfig<RandomStatusDataItem>();
    manager.InitConfigFromText("RelictorDataItem", "[]");

    // Clearing the item table shows through the index at once, while loading an empty relic table
    // does not: the index goes on serving the relic rows it already had. The status record also
    // keeps its raw row alive after its table is cleared.
    EXPECT_EQ(IndexerStatic::GetRawItemCount(), 0);
    EXPECT_EQ(status->m_raw->id, 1u);
    EXPECT_EQ(IndexerStatic::GetRawRelicCount(), relics);
    EXPECT_EQ(IndexerStatic::GetRawRelictor(1)->id, 1u);
}

TEST(MailKeys, AreEqualWhenBothHalvesAre) {
    // The repeated {1, 2} collapses into one, while {2, 2} and {1, 3} each differ from it in one
    // half, leaving three keys.
    const std::unordered_set<OrvixLogic::MailKey> keys = {{1, 2}, {1, 2}, {2, 2}, {1, 3}};
    EXPECT_EQ(keys.size(), 3u);
}

}  // namespace
