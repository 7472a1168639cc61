/*
 * Copies the cells of a row into its fields, following the order in which the field initializers
 * registered them.
 */
#include "config/tables/config_item.h"

namespace OrvixStatic {

void ConfigItem::Init(const RowCells& cells) {
    objectName = cells.Text(0);
    name = cells.Text(1);
}

void ConfigItem::ReadColumns(const RowCells& cells) {
    // Cell 0 holds the key, so the first declared column reads cell 1 and the third reads cell 3.
    std::size_t cell = 1;
    for (const auto& column : m_columns) {
        if (int* const* integer = std::get_if<int*>(&column)) {
            **integer = cells.Integer(cell);
        } else if (float* const* real = std::get_if<float*>(&column)) {
            **real = cells.Real(cell);
        } else {
            *std::get<std::string*>(column) = cells.Text(cell);
        }
        ++cell;
    }
}

}  // namespace OrvixStatic
