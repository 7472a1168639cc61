#pragma once

#include <vector>

#include "config/tables/config_data.h"

/// Makes the empty tables that a registration's factory hands to the loader. It is the one place that knows every
/// row class, so a new one is added to its list.
class TableFactory {
public:
    template <class Row>
    static Ref<OrvixStatic::ConfigBase> Create() {
        return Make<OrvixStatic::ConfigData<Row>>();
    }

    /// Throws for a type that is no row class.
    static Ref<OrvixStatic::ConfigBase> CreateOfType(TypeId rowClass);

    static std::vector<TypeId> RowClasses();
};
