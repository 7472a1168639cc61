#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "config/tables/row_cells.h"
#include "platform/core/object.h"

namespace OrvixStatic {

/// The base of every row of a configuration table. Rows are made at load and then shared, read-only, by all readers.
///
/// A row class derives from `GenericClass` and declares a field for each cell after the key, in the cells' order:
/// `int damage = Column(damage);`. That is all it takes to parse them.
class ConfigItem : public Object {
public:
    /// Here, `objectName` and `name` from the first two cells.
    virtual void Init(const RowCells& cells);

    std::uint32_t id = 0;
    std::string objectName;  ///< Empty unless the row class sets it, as is `name`.
    std::string name;

protected:
    /// Makes `field` the next column, and returns its first value.
    template <class T>
    T Column(T& field) {
        m_columns.emplace_back(&field);
        return T();
    }

    /// Fills the declared columns, from cell 1 on.
    void ReadColumns(const RowCells& cells);

private:
    std::vector<std::variant<int*, float*, std::string*>> m_columns;
};

/// A row that its table files under cell 0: an unsigned number, which is also its `id`, or a text.
template <class KeyType>
class GenericClass : public ConfigItem {
public:
    using Key = KeyType;

    void Init(const RowCells& cells) override {
        if constexpr (std::is_same_v<Key, std::string>) {
            key = cells.Text(0);
        } else {
            key = id = cells.Unsigned(0);
        }
        ReadColumns(cells);
    }

    KeyType key = {};
};

using GenericClassInt = GenericClass<std::uint32_t>;

}  // namespace OrvixStatic
