#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/script/script_class.h"

namespace detail {

/// Finds types by full name. A class of the module wins over a type of the game.
class TypeLookup {
public:
    explicit TypeLookup(const std::vector<const ScriptClass*>& moduleClasses);

    /// A nested type goes behind "/" or "+". Logs a name that it does not know; an empty one is no type.
    ScriptType Find(const std::string& fullName) const;

private:
    std::map<std::string, const ScriptClass*> m_moduleClasses;
};

}  // namespace detail
