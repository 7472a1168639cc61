#include "config/tables/config_finder.h"

#include <algorithm>
#include <stdexcept>

#include "config/rows/table_factory.h"

namespace OrvixStatic {
namespace {

/// Null when the table is not loaded. A loaded table vouches for its row class; any other must be one that
/// `TableFactory` can make a table of.
Ref<ConfigBase> TableOf(TypeId rowClass) {
    if (!rowClass) throw std::invalid_argument("no row class given");
    Ref<ConfigBase> table = ConfigManager::Instance().GetOfType(rowClass);
    if (!table && !std::ranges::count(TableFactory::RowClasses(), rowClass)) {
        throw std::invalid_argument("\"" + rowClass.FullName() + "\" is not a row class");
    }
    return table;
}

}  // namespace

Ref<ConfigItem> ConfigFinderBase::FindOfType(TypeId rowClass, std::uint32_t key) {
    const Ref<ConfigBase> table = TableOf(rowClass);
    return table ? table->RowWithId(key) : nullptr;
}

Ref<ConfigItem> ConfigFinderBase::FindOfType(TypeId rowClass, std::string_view name) {
    const Ref<ConfigBase> table = TableOf(rowClass);
    if (!table) return nullptr;
    const Ref<ConfigItem> row = table->RowWithTextKey(name);
    return row ? row : table->RowNamed(name);
}

std::vector<Ref<ConfigItem>> ConfigFinderBase::GetAllOfType(TypeId rowClass) {
    const Ref<ConfigBase> table = TableOf(rowClass);
    return table ? table->Rows() : std::vector<Ref<ConfigItem>>();
}

}  // namespace OrvixStatic
