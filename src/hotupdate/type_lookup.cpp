/*
 * Indexes the module's classes by full name and asks the game's registry only for names not among
 * them.
 */
#include "hotupdate/type_lookup.h"

#include <fmt/format.h>

#include "platform/core/log_sink.h"
#include "platform/reflection/registry.h"
#include "platform/text/strings.h"

namespace detail {

TypeLookup::TypeLookup(const std::vector<const ScriptClass*>& moduleClasses) {
    for (const ScriptClass* type : moduleClasses) {
        m_moduleClasses.emplace(type->fullName, type);
        // "Shop/Item" is also entered as "Shop+Item". For a name without "/", the key is already
        // taken and emplace changes nothing.
        m_moduleClasses.emplace(ReplaceAll(type->fullName, "/", "+"), type);
    }
}

ScriptType TypeLookup::Find(const std::string& fullName) const {
    if (fullName.empty()) return {};
    if (const auto own = m_moduleClasses.find(fullName); own != m_moduleClasses.end()) return {.module = own->second};
    const reflection::Type* ofGame = reflection::FindType(fullName);
    if (!ofGame) LogSink::Error(fmt::format("type:{} not find!", fullName));
    return {.game = ofGame};
}

}  // namespace detail
