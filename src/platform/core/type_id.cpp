/*
 * Makes, names and compares type values that hold either a native `type_info` or a pointer to an
 * interned class name. Names are worked out on demand from whichever is set, while hashing and
 * equality build no text.
 */
#include "platform/core/type_id.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>

#include <cxxabi.h>

#include "platform/text/strings.h"

TypeId TypeId::OfModuleClass(std::string_view fullName) {
    static std::mutex mutex;
    static std::set<std::string> names;

    const std::scoped_lock lock(mutex);
    TypeId type;
    // Nodes of a set never move, so the pointer stays good as names are added.
    type.m_moduleClass = &*names.emplace(fullName).first;
    return type;
}

bool TypeId::IsEnumeration() const {
    return dynamic_cast<const abi::__enum_type_info*>(m_native) != nullptr;
}

std::string TypeId::FullName() const {
    if (m_moduleClass) return *m_moduleClass;
    if (!m_native) return {};

    const std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(m_native->name(), nullptr, nullptr, nullptr), std::free);
    return ReplaceAll(readable ? readable.get() : m_native->name(), "::", ".");
}

std::string TypeId::Name() const {
    const std::string name = FullName();
    // Searching back from the first "<" passes over dots in template arguments: "A.B<C.D>" gives
    // "B<C.D>".
    const std::size_t lastDot = name.rfind('.', name.find('<'));
    return lastDot == std::string::npos ? name : name.substr(lastDot + 1);
}

std::size_t TypeId::Hash() const {
    return m_native ? m_native->hash_code() : std::hash<const void*>()(m_moduleClass);
}

bool TypeId::operator==(const TypeId& other) const {
    if (m_native && other.m_native) return *m_native == *other.m_native;
    return m_native == other.m_native && m_moduleClass == other.m_moduleClass;
}
