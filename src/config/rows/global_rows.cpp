/*
 * Runs the base initialisation first, then copies `key` into `kname`.
 */
#include "config/rows/global_rows.h"

void ResGlobalCfgItem::Init(const OrvixStatic::RowCells& cells) {
    GenericClass::Init(cells);
    kname = key;
}
