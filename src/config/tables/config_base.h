#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/tables/config_item.h"
#include "platform/core/delegate.h"

namespace OrvixStatic {

/// Gives each row class the slot that its table is kept in: from 0 up, in the order they are first asked for.
class ConfigID {
public:
    template <class Row>
    static int ID() {
        return IDOfType(TypeId::Of<Row>());
    }
    static int IDOfType(TypeId rowClass);

    static inline int s_iConfigID = 0;  ///< The next free slot.
};

/// A configuration table, whatever its row class. The base itself has no rows.
class ConfigBase : public Object {
public:
    virtual void Clear() {}

    /// Adds a row for each element of the array `rows`. An error names the row and the column.
    virtual void Init(const TableDocument& rows, const std::vector<std::string>& columns);

    /// The table's slot.
    virtual int GetID() const { return 0; }

    /// In file order. This and the next are for callers that know the row class only at run time.
    virtual std::vector<Ref<ConfigItem>> Rows() const { return {}; }
    /// Null when there is none, as always in a table that is keyed by text.
    virtual Ref<ConfigItem> RowWithId([[maybe_unused]] std::uint32_t id) const { return nullptr; }
    /// Null when there is none, as always in a table that is keyed by id.
    virtual Ref<ConfigItem> RowWithTextKey([[maybe_unused]] std::string_view key) const { return nullptr; }

    /// The first row with that `objectName` or `name`, or null. Scans the table.
    Ref<ConfigItem> RowNamed(std::string_view name) const;
    /// The first row with both, or null.
    Ref<ConfigItem> RowWithNames(std::string_view objName, std::string_view name) const;

protected:
    /// False when the table has a row with that key already.
    virtual bool AddRow([[maybe_unused]] const RowCells& cells) { return true; }
};

/// The registration of one table.
class TableHeaderItem : public Object {
public:
    TableHeaderItem(std::string fileName, Delegate<Ref<ConfigBase>()> createDelegate, std::vector<std::string> columns);

    std::string m_sFileName;                       ///< Not read: the table's name gives the file.
    Delegate<Ref<ConfigBase>()> m_createDelegate;  ///< Makes an empty table; see `TableFactory`.
    std::vector<std::string> m_strList;            ///< The JSON keys of the cells, in the row class's order.
};

}  // namespace OrvixStatic
