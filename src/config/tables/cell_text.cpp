/*
 * Turns the text of a cell into numbers, lists and groups. Lists go through `First`, which splits
 * the text and hands the pieces to `As`, so single numbers and list entries are parsed and
 * reported alike. Text that does not fit ends in a `CellError` with the column's name.
 */
#include "config/tables/cell_text.h"

#include <concepts>
#include <cstdint>

#include <fmt/format.h>

#include "platform/text/number_text.h"
#include "platform/text/strings.h"

namespace {

template <class Number>
constexpr std::string_view KindOf() {
    // Has to come first: a floating-point type is not a signed integral one and would be called
    // unsigned below.
    if (std::floating_point<Number>) return "a number";
    return std::signed_integral<Number> ? "a 32-bit integer" : "an unsigned 32-bit integer";
}

}  // namespace

CellError::CellError(std::string_view column, std::string_view problem)
    : std::runtime_error(fmt::format("column \"{}\": {}", column, problem)) {}

template <class Number>
Number CellText::As() const {
    if (const auto number = TryParseNumber<Number>(m_text)) return *number;
    throw CellError(m_column, fmt::format("\"{}\" is not {}", m_text, KindOf<Number>()));
}

template <class Number>
std::vector<Number> CellText::List() const {
    // Asks for as many numbers as there are pieces, so "3,5" asks for two. Empty text is answered
    // beforehand, because splitting keeps empty pieces.
    return m_text.empty() ? std::vector<Number>() : First<Number>(Split(m_text, ',').size());
}

std::vector<int> CellText::RequiredList() const {
    if (m_text.empty()) throw CellError(m_column, "the list is empty");
    return List();
}

template <class Number>
std::vector<Number> CellText::First(std::size_t count) const {
    const auto pieces = Split(m_text, ',');
    if (pieces.size() < count) throw CellError(m_column, fmt::format("\"{}\" needs {} numbers", m_text, count));
    std::vector<Number> numbers;
    numbers.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The piece carries the column along, so an error quotes the bad piece and not the whole
        // list.
        numbers.push_back(CellText(pieces[i], m_column).As<Number>());
    }
    return numbers;
}

std::vector<CellText> CellText::Groups() const {
    std::vector<CellText> groups;
    if (m_text.empty()) return groups;
    for (const std::string& group : Split(m_text, '|')) {
        groups.emplace_back(group, m_column);
    }
    return groups;
}

// The template bodies are in this source file, so a further number type needs its own lines here
// before other files can link to it.
template int CellText::As() const;
template std::uint32_t CellText::As() const;
template float CellText::As() const;
template std::vector<int> CellText::List() const;
template std::vector<std::uint32_t> CellText::List() const;
template std::vector<float> CellText::List() const;
template std::vector<int> CellText::First(std::size_t) const;
template std::vector<std::uint32_t> CellText::First(std::size_t) const;
template std::vector<float> CellText::First(std::size_t) const;
