#pragma once

#include <string>

#include "config/tables/config_item.h"

/// A global value. Its table is keyed by the value's name, and `id` stays 0.
class ResGlobalCfgItem : public OrvixStatic::GenericClass<std::string> {
public:
    void Init(const OrvixStatic::RowCells& cells) override;

    std::string kname;  ///< The key.
    int value = Column(value);
};
