#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

/// A type as a value: a C++ type, a class of the hot-update module, or none. Cheap to copy and usable as a map key.
struct TypeId {
    TypeId() = default;
    explicit TypeId(const std::type_info& native) : m_native(&native) {}

    template <class T>
    static TypeId Of() {
        return TypeId(typeid(T));
    }
    static TypeId OfModuleClass(std::string_view fullName);

    /// Null for a module class.
    const std::type_info* Native() const { return m_native; }
    bool IsModuleClass() const { return m_moduleClass != nullptr; }
    bool IsEnumeration() const;
    explicit operator bool() const { return m_native || m_moduleClass; }

    /// With its namespaces, joined by ".": "OrvixLogic.TowerManager". Empty for none.
    std::string FullName() const;
    /// Without its namespaces: "TowerManager".
    std::string Name() const;

    std::size_t Hash() const;
    bool operator==(const TypeId& other) const;

private:
    const std::type_info* m_native = nullptr;
    const std::string* m_moduleClass = nullptr;  ///< Interned, so equal names are one pointer for good.
};

template <>
struct std::hash<TypeId> {
    std::size_t operator()(const TypeId& type) const { return type.Hash(); }
};
