#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/tables/config_data.h"
#include "framework/singleton_static.h"

struct Routine;

namespace OrvixStatic {

class ConfigManager;

/// Owns the loaded tables. It knows none by itself: the hot-update module registers them all before the boot loads
/// them. A table that is not loaded has no rows.
class ConfigManagerBase : public SingletonStatic<ConfigManager> {
public:
    /// Adds to `TableHeader`. Throws when the name is there already.
    static void RegisterTable(const std::string& name, const Ref<TableHeaderItem>& header);

    /// Loads a registered table from its resource, in place of any earlier table of its row class. After an error,
    /// which names the table, the row and the column, nothing has changed.
    void InitConfig(const std::string& name);
    /// The same from a text at hand.
    void InitConfigFromText(const std::string& name, std::string_view json);

    template <class Row>
    Ref<ConfigData<Row>> Get() const {
        return As<ConfigData<Row>>(GetOfType(TypeId::Of<Row>()));
    }
    /// Null when the table is not loaded.
    Ref<ConfigBase> GetOfType(TypeId rowClass) const;

    template <class Row>
    Ref<Row> Find(const typename Row::Key& key) const {
        const auto table = Get<Row>();
        return table ? table->FindWithKey(key) : nullptr;
    }
    template <KeyedById Row>
    Ref<Row> Find(std::string_view name) const {
        return As<Row>(FindByNameOfType(TypeId::Of<Row>(), name));
    }
    Ref<ConfigItem> FindOfType(TypeId rowClass, std::uint32_t key) const;
    Ref<ConfigItem> FindByNameOfType(TypeId rowClass, std::string_view name) const;
    /// In file order.
    std::vector<Ref<ConfigItem>> GetAllOfType(TypeId rowClass) const;

    /// Empties a table, which stays loaded.
    template <class Row>
    void ClearConfig() {
        ClearConfigOfType(TypeId::Of<Row>());
    }
    void ClearConfigOfType(TypeId rowClass);

    /// The registrations by table name, in the order in which they load.
    static OrderedMap<std::string, Ref<TableHeaderItem>> TableHeader;

private:
    std::vector<Ref<ConfigBase>> m_allConfig;  ///< By `ConfigID`.
};

/// The one holder of tables. Most readers go through `ConfigFinder`.
class ConfigManager : public ConfigManagerBase {
public:
    /// Loads every registered table, one a frame, and calls `progress` with 1 after each. A bad table ends it.
    Routine LoadAllConfig(Delegate<void(float)> progress);
};

}  // namespace OrvixStatic
