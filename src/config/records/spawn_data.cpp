/*
 * Reads what a map's waves consist of: one constructor stores the sequence keys for a range of
 * levels, the other unpacks a sequence's text into parallel arrays of monsters and paths.
 */
#include "config/records/spawn_data.h"

#include <algorithm>

#include "config/rows/map_rows.h"
#include "config/tables/cell_text.h"

namespace {

constexpr std::size_t MAX_SPAWNS = 30;
constexpr std::string_view SEQUENCE_COLUMN = "spawn sequence";

}  // namespace

SpawnContent::SpawnContent(const SpawnContentItem& row)
    : m_iMapID(row.map_id),
      m_iLevelMin(row.level_min),
      m_iLevelMax(row.level_max),
      m_bossSequenceArray(CellText(row.bossequence_list, "bossequence_list").RequiredList()),
      m_normalSequenceArray(CellText(row.monster_sequence_list, "monster_sequence_list").RequiredList()) {}

SpawnSequence::SpawnSequence(const std::string& text) : m_rawStr(text) {
    const std::vector<CellText> entries = CellText(text, SEQUENCE_COLUMN).Groups();
    // Thrown before the loop, so a finished sequence has at least one monster.
    if (entries.empty()) throw CellError(SEQUENCE_COLUMN, "the text is empty");
    // The smaller number bounds the index: 12 entries are all read, and of 40 only the first 30.
    for (std::size_t i = 0; i < std::min(entries.size(), MAX_SPAWNS); ++i) {
        const std::vector<int> monsterAndPath = entries[i].First(2);
        const int monster = monsterAndPath[0];
        m_spawnMonsterIDArray.push_back(monster);
        m_spawnMonsterPathArray.push_back(monsterAndPath[1]);
        // Searching the list itself keeps the order of first appearance, so monsters 7, 3, 7 give
        // {7, 3}.
        if (std::ranges::count(m_validMonsterIDArray, monster) == 0) m_validMonsterIDArray.push_back(monster);
    }
}
