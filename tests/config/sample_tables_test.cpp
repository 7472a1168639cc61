/*
 * Checks that the sample's tables agree with one another: an id in one row must find the row it
 * refers to, and a text id must have an English text. The fixture loads the sample and also serves
 * as the configuration's UI, so a record that resolves a text does so through its Text method. The
 * tests take records from IndexerStatic, or build them from raw rows with Make, and hand their ids
 * to ExpectAll with the lookup that should know them. Reading a name or description is thus a
 * check in itself, beside the comparison it stands in.
 */
#include <gtest/gtest.h>

#include "config/constants/common_config.h"
#include "config/constants/global_value.h"
#include "config/indexer_static.h"
#include "config/records/buff_data.h"
#include "config/records/cycle_challenge_data.h"
#include "config/records/effect_data.h"
#include "config/records/hero_data.h"
#include "config/records/map_data.h"
#include "config/records/monster_data.h"
#include "config/records/pet_data.h"
#include "config/records/science_data.h"
#include "config/records/skill_data.h"
#include "config/records/spawn_data.h"
#include "config/records/tower_data.h"
#include "config/rows/hero_rows.h"
#include "config/rows/item_rows.h"
#include "config/rows/map_rows.h"
#include "config/rows/science_rows.h"
#include "config/rows/skill_rows.h"
#include "config/rows/table_factory.h"
#include "config/rows/text_rows.h"
#include "config/tables/config_finder.h"
#include "support/config_tables.h"

namespace {

using OrvixStatic::ConfigFinder;

/// Also fails the test when a record shows a text that the English table lacks.
class SampleTables : public testing::Test, public FakeConfigUi {
protected:
    // Both base classes are constructed before this body runs, so the fake UI exists by the time
    // the tables load.
    SampleTables() { ConfigTables().LoadSample(); }

    // A missing text records a failure and yields an empty string, so the test goes on. If a name
    // and its description are both missing, they are equal and the EXPECT_NE that compares them
    // fails too.
    std::string Text(std::uint32_t textId) override {
        const auto row = ConfigFinder<ResENTextItem>::Find(textId);
        EXPECT_TRUE(row) << "no text " << textId;
        return row ? row->str : "";
    }

    // The lookup may be any callable whose result for an id is true when the record exists. An
    // empty list passes, and an unknown id does not stop the check of those after it.
    template <class Lookup>
    static void ExpectAll(const std::vector<int>& ids, Lookup lookup) {
        for (const int id : ids) {
            EXPECT_TRUE(lookup(id)) << "no record " << id;
        }
    }
};

TEST_F(SampleTables, EveryRowClassHasRows) {
    for (const TypeId rowClass : TableFactory::RowClasses()) {
        EXPECT_FALSE(OrvixStatic::ConfigManager::Instance().GetAllOfType(rowClass).empty()) << rowClass.Name();
    }
    // Covers the values from 0 up to and including RUNE_STONE_BAG_CAP. A setting placed after it
    // in the enum is not reached until this bound is moved. The values themselves do not matter,
    // only that Get does not throw.
    for (int type = 0; type <= static_cast<int>(CommMacro::GLOBAL_TYPE::RUNE_STONE_BAG_CAP); ++type) {
        EXPECT_NO_THROW(GlobalValue::Get(static_cast<CommMacro::GLOBAL_TYPE>(type)));
    }
}

TEST_F(SampleTables, BattleRowsNameOnlyRowsThatExist) {
    const IndexerStatic& index = IndexerStatic::Instance();
    for (const auto& [id, tower] : index.TowerMap) {
        EXPECT_NE(tower->m_sPrefab, "") << id;
        ExpectAll(tower->m_effectIdArray, IndexerStatic::GetEffect);
        ExpectAll(tower->m_myEffectIdArray, IndexerStatic::GetEffect);
        // The parameter is a summon's id only in the Call mode, so it is not looked up for towers
        // with other modes.
        if (tower->m_eAttackMode == ETowerAttackMode::Call)
            ExpectAll({tower->m_fAttackParams}, IndexerStatic::GetSummon);
        EXPECT_NE(tower->m_sName(), tower->m_sDesc());
    }
    // As with the attack parameter above, the first parameter is a buff's id just for AttachBuff.
    for (const auto& [id, effect] : index.EffectMap) {
        if (effect->m_eEffectType == EEffectType::AttachBuff)
            ExpectAll({effect->m_iEffectParams1}, IndexerStatic::GetBuff);
    }
    for (const auto& [id, buff] : index.BuffMap) {
        // An effect id of 0 means that the buff has none.
        if (buff->m_iEffectId != 0) ExpectAll({buff->m_iEffectId}, IndexerStatic::GetEffect);
    }
    for (const auto& [id, monster] : index.MonsterMap) {
        // The view effect is found by the prefab's name, not by the monster's id, so renaming a
        // prefab means changing that row too.
        EXPECT_TRUE(IndexerStatic::GetMonsterViewEffect(monster->m_sPrefab)) << id;
        // Joining the texts in pairs lets one comparison read four of them, and each read checks
        // its text id.
        EXPECT_NE(monster->m_sName() + monster->desc_health(), monster->m_sDesc() + monster->desc_speed());
    }
    const auto& waveEffects = CommonConfig::MonsterEffect::s_monsterValidEffectArray;
    ExpectAll({waveEffects.begin(), waveEffects.end()}, IndexerStatic::GetEffect);
    // These records are not taken from the index but built here from the raw rows.
    for (const auto& [id, row] : ConfigFinder<SpawnContentItem>::GetAll()) {
        ExpectAll({Make<SpawnContent>(*row)->m_iMapID}, IndexerStatic::GetMapInfo);
    }
}

TEST_F(SampleTables, ProgressionRowsNameOnlyRowsThatExist) {
    const IndexerStatic& index = IndexerStatic::Instance();
    for (const auto& [id, map] : index.MapInfoMap) {
        ExpectAll({map->m_dropItemArray.begin(), map->m_dropItemArray.end()}, IndexerStatic::GetRawItem);
        // There is no second text to compare with, so the name is held against the empty string,
        // which is also what Text gives for a missing row.
        EXPECT_NE(map->m_sMapName(), "");
    }
    for (const auto& [id, skill] : index.SkillMap) {
        ExpectAll(skill->m_effectIdArray, IndexerStatic::GetEffect);
        EXPECT_NE(skill->m_skillName(), skill->m_skillDesc());
    }
    // A pet's tower and skills are only looked up here. The effects of those skills are covered by
    // the loop above.
    for (const auto& [id, pet] : index.PetMap) {
        EXPECT_TRUE(IndexerStatic::GetTower(pet->m_iTowerId)) << id;
        ExpectAll(pet->m_skillArray, IndexerStatic::GetSkill);
        EXPECT_NE(pet->m_sPetName(), "");
    }
    for (const auto& [id, row] : ConfigFinder<HeroDataItem>::GetAll()) {
        const auto hero = Make<HeroData>(*row);
        ExpectAll(hero->m_skillArray, IndexerStatic::GetSkill);
        EXPECT_NE(hero->m_sHeroName(), hero->m_sHeroDesc());
    }
    for (const auto& [id, row] : ConfigFinder<ScienceDataItem>::GetAll()) {
        const auto node = Make<ScienceData>(*row);
        // A node needs one cost per level: with a maximum of 5 the list must have five entries.
        // std::ssize is signed, which suits the comparison with the level.
        EXPECT_EQ(node->m_iMaxLevel, std::ssize(node->m_iNeedPointForLevel)) << id;
        EXPECT_NE(node->m_sScienceName(), node->m_sScienceDesc());
    }
    for (const auto& [id, row] : ConfigFinder<CycleChallengeSkillDataItem>::GetAll()) {
        const auto skill = Make<CycleSkillData>(*row);
        EXPECT_NE(skill->m_sSkillName(), skill->m_sSkillDesc());
    }
}

}  // namespace
