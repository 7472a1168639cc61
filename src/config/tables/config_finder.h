#pragma once

#include "config/tables/config_manager.h"

namespace OrvixStatic {

/// What `ConfigFinder` does for a row class that is known only at run time. The module reaches these through the
/// template's name, as `ConfigFinder.Find(ResNameItem, 7)`, since it cannot name an instance of it.
class ConfigFinderBase {
public:
    /// A miss gives null, as does a table that is not loaded or is keyed by text. Throws for a type that is no row
    /// class.
    static Ref<ConfigItem> FindOfType(TypeId rowClass, std::uint32_t key);
    /// By the key in a table that is keyed by text, else by `objectName` or `name`, which scans the table.
    static Ref<ConfigItem> FindOfType(TypeId rowClass, std::string_view name);
    /// In file order.
    static std::vector<Ref<ConfigItem>> GetAllOfType(TypeId rowClass);
};

/// Finds the rows of one row class; a miss gives null.
template <class Row>
class ConfigFinder : public ConfigFinderBase {
public:
    static Ref<Row> Find(const typename Row::Key& key) { return ConfigManager::Instance().Find<Row>(key); }

    /// By `objectName` or `name`. Scans the table.
    static Ref<Row> Find(std::string_view name) requires KeyedById<Row> {
        return ConfigManager::Instance().Find<Row>(name);
    }

    /// The table's own map, in file order; good until the table is loaded again.
    static const RowMap<Row>& GetAll() {
        static const RowMap<Row> none;
        const auto table = ConfigManager::Instance().Get<Row>();
        return table ? table->GetAll() : none;
    }
};

}  // namespace OrvixStatic
