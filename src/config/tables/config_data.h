#pragma once

#include <concepts>

#include "config/tables/config_base.h"
#include "platform/core/ordered_map.h"

namespace OrvixStatic {

/// A table's rows by key, in file order.
template <class Row>
using RowMap = OrderedMap<typename Row::Key, Ref<Row>>;

/// A row class whose key is its `id`: all but that of the global values.
template <class Row>
concept KeyedById = std::same_as<typename Row::Key, std::uint32_t>;

/// The table of one row class, which also decides the type of the keys. A lookup that misses gives null.
template <class Row>
class ConfigData : public ConfigBase {
public:
    RowMap<Row>& GetAll() { return dic; }

    Ref<Row> FindWithKey(const typename Row::Key& key) const {
        const Ref<Row>* row = FindValue(dic, key);
        return row ? *row : nullptr;
    }
    Ref<Row> Find(std::string_view name) const { return As<Row>(RowNamed(name)); }
    Ref<Row> Find(std::string_view objName, std::string_view name) const {
        return As<Row>(RowWithNames(objName, name));
    }

    void Clear() override { dic.clear(); }
    int GetID() const override { return ConfigID::ID<Row>(); }

    std::vector<Ref<ConfigItem>> Rows() const override {
        std::vector<Ref<ConfigItem>> rows;
        for (const auto& [key, row] : dic) {
            rows.push_back(row);
        }
        return rows;
    }

    Ref<ConfigItem> RowWithId([[maybe_unused]] std::uint32_t id) const override {
        if constexpr (KeyedById<Row>) return FindWithKey(id);
        return nullptr;
    }

    Ref<ConfigItem> RowWithTextKey([[maybe_unused]] std::string_view key) const override {
        if constexpr (std::same_as<typename Row::Key, std::string>) return FindWithKey(std::string(key));
        return nullptr;
    }

    RowMap<Row> dic;

protected:
    bool AddRow(const RowCells& cells) override {
        const Ref<Row> row = Make<Row>();
        row->Init(cells);
        return dic.try_emplace(row->key, row).second;
    }
};

}  // namespace OrvixStatic
