#pragma once

#include <unordered_map>

#include "framework/comm_macro.h"
#include "framework/singleton_static.h"

/// The global-values table, by enumeration value.
class ValueConfig : public SingletonStatic<ValueConfig> {
public:
    /// The module calls this once the tables are loaded. A row's key is a value's name, with or without
    /// "GLOBAL_TYPE_"; any other throws, and the rows before it stay.
    void InitConfig();

    /// Throws for a value that the table does not set.
    int Get(CommMacro::GLOBAL_TYPE type) const;

    std::unordered_map<CommMacro::GLOBAL_TYPE, int> m_globalValues;
};

/// The short way to `ValueConfig`.
class GlobalValue {
public:
    static int Get(CommMacro::GLOBAL_TYPE type) { return ValueConfig::Instance().Get(type); }
};
