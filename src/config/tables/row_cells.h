#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace OrvixStatic {

/// A parsed table file. Cells are found by key, so the order of members is not kept; that also lets a file nest as
/// deep as it likes, which overflows the stack in the order-keeping parser.
using TableDocument = nlohmann::json;

/// The cells of one row, by their position in the table's column list. A cell is read as its text, whatever JSON
/// type it has. There are no defaults: one that does not convert throws an error that names its column.
class RowCells {
public:
    /// Keeps both by reference. Throws unless `row` is an object with a value for every column.
    RowCells(const TableDocument& row, const std::vector<std::string>& columns);

    std::string Text(std::size_t index) const;
    std::uint32_t Unsigned(std::size_t index) const;
    int Integer(std::size_t index) const;
    float Real(std::size_t index) const;

private:
    const std::vector<std::string>& m_columns;
    std::vector<const TableDocument*> m_cells;
};

}  // namespace OrvixStatic
