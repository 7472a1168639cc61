/*
 * Splits comma-separated text into a grid of strings, and trims and converts a cell only when it
 * is read. Each load replaces the previous grid.
 */
#include "framework/csv_reader.h"

#include <algorithm>

#include "framework/text_resources.h"
#include "platform/text/number_text.h"
#include "platform/text/strings.h"

bool CsvReader::LoadFromString(std::string_view text) {
    // Empty lines are dropped, so row indices count only the remaining ones.
    const std::vector<std::string> rows = SplitNonEmpty(text, _cLineDims);
    Clear();
    for (const std::string& row : rows) {
        m_Datas.push_back(Split(row, ','));
        m_Col = std::max(m_Col, static_cast<int>(m_Datas.back().size()));
    }
    return !text.empty();
}

bool CsvReader::LoadFromFile(std::string_view fileName) {
    const std::optional<std::string> text = TextResources::Load(fileName);
    // When the resource cannot be loaded, the old grid stays.
    return text && LoadFromString(*text);
}

void CsvReader::Clear() {
    m_Datas.clear();
    m_Col = 0;
}

std::string CsvReader::GetData(int r, int c) const {
    // Rows may be shorter than the widest one, so the column is checked against its own row.
    if (r < 0 || r >= RowCount() || c < 0 || c >= std::ssize(m_Datas[r])) return "";
    return Trim(m_Datas[r][c]);
}

int CsvReader::GetIntData(int r, int c) const {
    return TryParseNumber<int>(GetData(r, c)).value_or(0);
}

float CsvReader::GetFloatData(int r, int c) const {
    return TryParseNumber<float>(GetData(r, c)).value_or(0);
}
