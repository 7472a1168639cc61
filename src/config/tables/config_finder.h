#pragma once

#include "config/tables/config_manager.h"

namespace OrvixStatic {

/// Finds the rows of one row class; a miss gives null. The module, which cannot name a template, uses the `OfType`
/// operations of `ConfigManager`.
template <class Row>
class ConfigFinder {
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
