#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_ui.h"
#include "platform/core/object.h"

/// Registers and loads configuration tables as the hot-update module would. A table has the name of its row class
/// and the columns of its file in sample/tables.
///
///     ConfigTables tables;
///     tables.LoadSample();
///     tables.Put<TowerDataItem>(R"({"id": 1, "range": 25000})");
///
/// Each change drops the index and the name rules, so that the next lookup sees it. Records and managers that exist
/// already keep the old values: make the changes before the login.
class ConfigTables {
public:
    /// Loads every table of sample/tables, and the global values from theirs.
    void LoadSample();

    /// Gives `CommonDicConfig` plain content: the loaded qualities, factors of 1, three monsters 1 in each normal
    /// wave and one monster 5 in each boss wave, all on path 0.
    void FillLookupMaps();

    /// Makes `rows`, an object or an array of them, the whole table. Cells that are left out are 0 or empty.
    template <class Row>
    void Set(std::string_view rows) {
        m_rows.erase(TypeId::Of<Row>().Name());
        Put<Row>(rows);
    }

    /// Adds rows. For a key that is there already, changes only the cells that are given.
    template <class Row>
    void Put(std::string_view rows) {
        PutOfType(TypeId::Of<Row>(), rows);
    }

    /// Only registers the table, unless it is registered already. Returns its name.
    static std::string Register(TypeId rowClass);

private:
    void PutOfType(TypeId rowClass, std::string_view rows);
    void Load(TypeId rowClass, std::string json);

    std::map<std::string, std::string> m_rows;  ///< The JSON of each loaded table.
};

/// Stands in for the user interface while it exists: the text of id 7 is "text 7", and tips are collected.
class FakeConfigUi : public IConfigUi {
public:
    FakeConfigUi() : m_previous(ConnectConfigUi(this)) {}
    ~FakeConfigUi() override { ConnectConfigUi(m_previous); }

    std::string Text(std::uint32_t textId) override { return "text " + std::to_string(textId); }
    void ShowTip(std::uint32_t textId) override { tips.push_back(textId); }

    std::vector<std::uint32_t> tips;

private:
    IConfigUi* m_previous;
};
