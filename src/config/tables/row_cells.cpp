/*
 * Looks up a row's cells once, in the order of the column list, and converts them on request.
 * Conversions to numbers pass through text: a scalar cell is turned into a string whatever its
 * JSON type, and the number readers parse that string. Only pointers to the JSON values are held,
 * so the row and the column list must outlive the object.
 */
#include "config/tables/row_cells.h"

#include <array>
#include <charconv>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "config/tables/cell_text.h"

namespace OrvixStatic {
namespace {

/// Without an exponent, so that a whole number reads as an integer however the file writes it.
std::string DecimalText(double number) {
    std::array<char, 400> digits;  // The longest double takes 327.
    // Without a precision, to_chars writes the shortest digits that read back as the same double:
    // 1e3 gives 1000 and 2.50 gives 2.5.
    return {digits.data(), std::to_chars(digits.begin(), digits.end(), number, std::chars_format::fixed).ptr};
}

template <class Number>
Number ReadNumber(const RowCells& cells, const std::vector<std::string>& columns, std::size_t index) {
    std::string text = cells.Text(index);  // Checks the index.
    return CellText(std::move(text), columns[index]).As<Number>();
}

}  // namespace

RowCells::RowCells(const TableDocument& row, const std::vector<std::string>& columns) : m_columns(columns) {
    if (!row.is_object()) throw std::runtime_error("the row is not an object");
    m_cells.reserve(columns.size());
    for (const std::string& column : columns) {
        const auto cell = row.find(column);
        if (cell == row.end()) throw CellError(column, "the cell is missing");
        if (cell->is_null()) throw CellError(column, "the cell is null");
        m_cells.push_back(&*cell);
    }
}

std::string RowCells::Text(std::size_t index) const {
    if (index >= m_cells.size()) {
        throw std::runtime_error(
            fmt::format("the row class reads column {}, but only {} are registered", index + 1, m_cells.size()));
    }
    const TableDocument& cell = *m_cells[index];
    switch (cell.type()) {
        using enum TableDocument::value_t;
        case string: return cell.get<std::string>();
        case boolean: return cell.get<bool>() ? "True" : "False";
        // The parser stores -7 as signed, 7 as unsigned, and a whole number too big for 64 bits as
        // a double.
        case number_integer: return fmt::to_string(cell.get<std::int64_t>());
        case number_unsigned: return fmt::to_string(cell.get<std::uint64_t>());
        case number_float: return DecimalText(cell.get<double>());
        // Arrays and objects end up here; a null was turned away by the constructor.
        default: throw CellError(m_columns[index], fmt::format("the cell is an {}", cell.type_name()));
    }
}

std::uint32_t RowCells::Unsigned(std::size_t index) const {
    return ReadNumber<std::uint32_t>(*this, m_columns, index);
}

int RowCells::Integer(std::size_t index) const {
    return ReadNumber<int>(*this, m_columns, index);
}

float RowCells::Real(std::size_t index) const {
    return ReadNumber<float>(*this, m_columns, index);
}

}  // namespace OrvixStatic
