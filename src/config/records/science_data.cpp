/*
 * Builds a science-tree node from its row. Two of the cells can hold two groups of values by
 * level, which `ReadGroup` splits into separate lists. The highest level is the length of the
 * first effect list, so a level without an entry there does not exist for the node.
 */
#include "config/records/science_data.h"

#include "config/rows/science_rows.h"
#include "config/tables/cell_text.h"

namespace {

/// Empty when the cell has no such group.
std::vector<int> ReadGroup(const CellText& cell, std::size_t index) {
    const std::vector<CellText> groups = cell.Groups();
    // With a single group in the cell, index 0 reads it and index 1 takes the empty branch, so an
    // effect with one value needs no second group.
    return index < groups.size() ? groups[index].RequiredList() : std::vector<int>();
}

}  // namespace

ScienceData::ScienceData(const ScienceDataItem& row)
    : m_iScienceNameID(row.science_nameid),
      m_iScienceDescID(row.science_descid),
      m_sScienceIcon(row.science_icon),
      m_eScienceTreeType(static_cast<EScienceTreeType>(row.science_type)),
      m_iNeedScienceId(row.need_science_id),
      m_iNeedScienceLevel(row.need_science_level),
      m_iCondition(static_cast<EScienceCondition>(row.condition)),
      m_iConditionParams(row.condition_params),
      m_iNeedPointForLevel(CellText(row.need_exp_for_level, "need_exp_for_level").List()),
      m_eEffectType(static_cast<EScienceEffectType>(row.effect_type)),
      m_iEffectParams1(row.effect_params1),
      m_iEffectParams2(row.effect_params2),
      m_iEffectParamsForLevel(ReadGroup({row.effect_paramfor_level, "effect_paramfor_level"}, 0)),
      m_iEffectParams2ForLevel(ReadGroup({row.effect_paramfor_level, "effect_paramfor_level"}, 1)),
      m_iEffectDescParamsForLevel(ReadGroup({row.effect_desc_for_level, "effect_desc_for_level"}, 0)),
      m_iEffectDescParams2ForLevel(ReadGroup({row.effect_desc_for_level, "effect_desc_for_level"}, 1)),
      m_id(row.id) {
    // Set in the body because `m_iMaxLevel` is declared before the list, and members are
    // initialised in declaration order. Values {100, 200, 300} give 3, and a missing group gives
    // 0.
    m_iMaxLevel = static_cast<int>(m_iEffectParamsForLevel.size());
}
