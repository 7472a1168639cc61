/*
 * Numbers the row classes, fills tables from JSON rows and finds rows by name. Filling goes
 * through the virtual `AddRow` and searching through the virtual `Rows`, so the code here needs no
 * row class. The slot numbers are shared by the whole process until the game reset.
 */
#include "config/tables/config_base.h"

#include <algorithm>
#include <unordered_map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "config/tables/cell_text.h"
#include "platform/core/process_state.h"

namespace OrvixStatic {
namespace {

std::unordered_map<TypeId, int> s_slots;

const ResetHook RESET(ResetStage::Game, [] {
    // The map and the counter go back together. With only the counter reset, a new class could get
    // a slot that another still holds.
    s_slots.clear();
    ConfigID::s_iConfigID = 0;
});

/// A name that was never set matches nothing.
bool Matches(const std::string& ownName, std::string_view name) {
    return !ownName.empty() && ownName == name;
}

template <class Test>
Ref<ConfigItem> FirstOf(const std::vector<Ref<ConfigItem>>& rows, Test test) {
    // Null rows are passed over before the test dereferences them.
    const auto found = std::ranges::find_if(rows, [&](const Ref<ConfigItem>& row) { return row && test(*row); });
    return found == rows.end() ? nullptr : *found;
}

}  // namespace

int ConfigID::IDOfType(TypeId rowClass) {
    // Inserts only for a new class. The first class gets 0 and the second 1; asking for the first
    // again gives 0 and leaves the counter at 2.
    const auto [slot, isNew] = s_slots.try_emplace(rowClass, s_iConfigID);
    if (isNew) ++s_iConfigID;
    return slot->second;
}

void ConfigBase::Init(const TableDocument& rows, const std::vector<std::string>& columns) {
    if (!rows.is_array()) throw std::runtime_error("the file is not an array of rows");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        try {
            const RowCells cells(rows[i], columns);
            // Thrown inside the `try`, so a duplicate key gets its row number too. Cell 0 is
            // reported as the key.
            if (!AddRow(cells)) throw CellError(columns.at(0), fmt::format("the key {} is taken", cells.Text(0)));
        } catch (const std::exception& error) {
            // Counts from 1, so `rows[0]` is reported as row 1. Rows added before the failure are
            // not removed here.
            throw std::runtime_error(fmt::format("row {}: {}", i + 1, error.what()));
        }
    }
}

Ref<ConfigItem> ConfigBase::RowNamed(std::string_view name) const {
    return FirstOf(Rows(),
                   [&](const ConfigItem& row) { return Matches(row.objectName, name) || Matches(row.name, name); });
}

Ref<ConfigItem> ConfigBase::RowWithNames(std::string_view objName, std::string_view name) const {
    return FirstOf(Rows(),
                   [&](const ConfigItem& row) { return Matches(row.objectName, objName) && Matches(row.name, name); });
}

TableHeaderItem::TableHeaderItem(std::string fileName, Delegate<Ref<ConfigBase>()> createDelegate,
                                 std::vector<std::string> columns)
    : m_sFileName(std::move(fileName)), m_createDelegate(std::move(createDelegate)), m_strList(std::move(columns)) {}

}  // namespace OrvixStatic
