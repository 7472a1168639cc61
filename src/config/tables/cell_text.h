#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// A cell that cannot be used. Whoever walks the table adds the table and the row to the message.
struct CellError : std::runtime_error {
    CellError(std::string_view column, std::string_view problem);
};

/// A cell's text, or a piece of it, that knows its column and so can throw a `CellError` for it.
/// Splitting keeps empty pieces and trims nothing.
struct CellText {
    /// Refers to `column`, which must outlive it.
    CellText(std::string text, std::string_view column) : m_text(std::move(text)), m_column(column) {}

    /// For `int`, `std::uint32_t` and `float`, as are the lists.
    template <class Number>
    Number As() const;

    /// A "," list; empty for an empty text.
    template <class Number = int>
    std::vector<Number> List() const;

    /// A "," list that must not be empty.
    std::vector<int> RequiredList() const;

    /// The first `count` numbers of a "," list. What follows them is not looked at.
    template <class Number = int>
    std::vector<Number> First(std::size_t count) const;

    /// The pieces between the "|"s; none for an empty text.
    std::vector<CellText> Groups() const;

private:
    std::string m_text;
    std::string_view m_column;
};

/// Tables hold ranges, speeds, chances and coefficients in ten-thousandths.
constexpr float FromTenThousandths(int value) {
    return static_cast<float>(value) / 10000.0f;
}

/// Tables hold durations in milliseconds; the battle counts seconds.
constexpr float FromMilliseconds(int value) {
    return static_cast<float>(value) / 1000.0f;
}
