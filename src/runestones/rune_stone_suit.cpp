/*
 * Turns a suit row's parameter text into a table of pieces by level index and values by column,
 * and tracks which towers own the suit. Derived constructors read the table through the column
 * readers, and one failed read marks the whole suit unusable. After that, adds and removes keep
 * two parallel lists, tower ids and level indexes, which must stay the same length and order. The
 * derived class's hooks run between those list changes, so their place in the order matters.
 */
#include "runestones/rune_stone_suit.h"

#include <algorithm>

#include <fmt/format.h>

#include "config/indexer_static.h"
#include "config/records/buff_data.h"
#include "framework/logging/odebug.h"
#include "platform/text/number_text.h"
#include "platform/text/strings.h"

namespace OrvixLogic {

namespace {

constexpr int LEVELS_PER_QUALITY = 3;
constexpr float PERCENT = 100;

}  // namespace

RuneStoneSuit::RuneStoneSuit(const SuitRow& row, unsigned delegates)
    : m_eType(row.type), m_add(this, &RuneStoneSuit::_Add), m_remove(this, &RuneStoneSuit::_Remove) {
    if (delegates & WithUpdate) m_onUpdate = {this, &RuneStoneSuit::_OnUpdate};
    if (delegates & WithReborn) m_onReborn = {this, &RuneStoneSuit::_OnReborn};
    // Returning here leaves the piece table empty, so later column reads give empty lists and
    // every add fails the level check.
    if (TrimmedView(row.param).empty()) {
        Refuse("its effect_param is empty");
        return;
    }
    // "5,20|6,25" becomes two pieces of two values; level index 1 then reads 6 in column 0 and 25
    // in column 1.
    for (const std::string& piece : Split(row.param, '|'))
        m_paramPieces.push_back(Split(piece, ','));
}

int RuneStoneSuit::LevelIndex(int level, EItemQuality quality) {
    // Level 1 at quality 2 gives 1 + 6 - 3 = 4, the fifth piece.
    return level + LEVELS_PER_QUALITY * static_cast<int>(quality) - LEVELS_PER_QUALITY;
}

void RuneStoneSuit::_Add(int ownerId, int level, EItemQuality quality) {
    // A listed owner keeps its old level index, so a changed level takes effect only after a
    // remove and a new add.
    if (OwnerIndex(ownerId) >= 0) return;
    const int levelIndex = LevelIndex(level, quality);
    if (levelIndex < 0 || levelIndex >= LevelCount()) {
        ODebug::LogError(
            fmt::format("rune-stone suit {}: tower {} has level {} and quality {}, whose level index {} "
                        "has no parameter; the suit stays off on it",
                        RuneStoneEffectName(m_eType), ownerId, level, static_cast<int>(quality), levelIndex));
        return;
    }
    // Both lists grow before the hook runs, so it can look up the new owner's id and level by
    // position.
    m_ownerIdList.push_back(ownerId);
    m_ownerLevelList.push_back(levelIndex);
    if (!OnOwnerAdded(static_cast<int>(m_ownerIdList.size()) - 1)) {
        m_ownerIdList.pop_back();
        m_ownerLevelList.pop_back();
        return;
    }
    // Repeated ids have already returned, so a size of 1 means the list was empty before this add.
    if (m_ownerIdList.size() == 1) Regist();
}

void RuneStoneSuit::_Remove(int ownerId) {
    const int index = OwnerIndex(ownerId);
    if (index < 0) return;
    OnOwnerRemoving(index);
    // The hook may have let go of owners itself; look again.
    const int position = OwnerIndex(ownerId);
    // If the hook already took this owner out, erasing at the old position would hit another owner
    // or run past the end.
    if (position < 0) return;
    m_ownerIdList.erase(m_ownerIdList.begin() + position);
    m_ownerLevelList.erase(m_ownerLevelList.begin() + position);
    if (m_ownerIdList.empty()) Deregist();
}

int RuneStoneSuit::OwnerIndex(int towerId) const {
    const auto found = std::find(m_ownerIdList.begin(), m_ownerIdList.end(), towerId);
    return found == m_ownerIdList.end() ? -1 : static_cast<int>(found - m_ownerIdList.begin());
}

int RuneStoneSuit::HighestLevel() const {
    int highest = 0;
    for (const int level : m_ownerLevelList)
        highest = std::max(highest, level);
    return highest;
}

// `piece` is not range-checked, so callers must keep it below the piece count. The logged
// positions count from 1.
const std::string* RuneStoneSuit::ParamText(std::size_t piece, int column) {
    const std::vector<std::string>& values = m_paramPieces[piece];
    if (column < 0 || static_cast<std::size_t>(column) >= values.size()) {
        Refuse(fmt::format("piece {} of its effect_param has no value {}", piece + 1, column + 1));
        return nullptr;
    }
    return &values[static_cast<std::size_t>(column)];
}

std::vector<float> RuneStoneSuit::ParamColumn(int column) {
    std::vector<float> values;
    for (std::size_t piece = 0; piece < m_paramPieces.size(); ++piece) {
        const std::string* text = ParamText(piece, column);
        const std::optional<float> value = text ? TryParseNumber<float>(*text) : std::nullopt;
        if (text && !value) Refuse(fmt::format("\"{}\" in its effect_param is no number", *text));
        // A failed value still fills its slot with 0, which keeps list positions equal to level
        // indexes.
        values.push_back(value.value_or(0));
    }
    return values;
}

std::vector<float> RuneStoneSuit::ParamPercentColumn(int column) {
    std::vector<float> values = ParamColumn(column);
    for (float& value : values)
        value /= PERCENT;
    return values;
}

std::vector<int> RuneStoneSuit::ParamIntColumn(int column) {
    std::vector<int> values;
    for (std::size_t piece = 0; piece < m_paramPieces.size(); ++piece) {
        const std::string* text = ParamText(piece, column);
        const std::optional<int> value = text ? TryParseNumber<int>(*text) : std::nullopt;
        if (text && !value) Refuse(fmt::format("\"{}\" in its effect_param is no whole number", *text));
        values.push_back(value.value_or(0));
    }
    return values;
}

Ref<BuffData> RuneStoneSuit::FetchBuff(int id) {
    Ref<BuffData> buff = IndexerStatic::GetBuff(id);
    if (!buff) Refuse(fmt::format("the buff table has no row {}", id));
    return buff;
}

void RuneStoneSuit::Refuse(std::string_view reason) {
    // Only the first reason is logged, and nothing here makes the suit usable again.
    if (m_bUsable) {
        ODebug::LogError(fmt::format("rune-stone suit {} cannot be used: {}", RuneStoneEffectName(m_eType), reason));
    }
    m_bUsable = false;
}

}  // namespace OrvixLogic
