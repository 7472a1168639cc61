#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"

/// A small text table. Despite the name, ";" ends a row and "," a cell; there is no quoting and no header, and a line
/// break is only white space. A cell that is missing or does not parse reads as "", 0 or false.
class CsvReader : public Object {
public:
    /// Replaces the content. False for an empty text.
    bool LoadFromString(std::string_view text);
    /// Reads the text resource of this name. When there is none, the answer is false and the content stays.
    bool LoadFromFile(std::string_view fileName);
    void Clear();

    /// The rows, their cells untrimmed.
    const std::vector<std::vector<std::string>>& Datas() const { return m_Datas; }
    int RowCount() const { return static_cast<int>(m_Datas.size()); }
    /// The cells of the longest row.
    int ColCount() const { return m_Col; }

    /// Trimmed.
    std::string GetData(int r, int c) const;
    int GetIntData(int r, int c) const;
    float GetFloatData(int r, int c) const;
    bool GetBoolData(int r, int c) const { return GetIntData(r, c) != 0; }

private:
    static constexpr char _cLineDims = ';';

    std::vector<std::vector<std::string>> m_Datas;
    int m_Col = 0;
};
