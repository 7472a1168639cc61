#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/any.h"
#include "platform/core/delegate.h"

/// A property that `FilePathMgr` can write and read: its declared type, and how to set it on an object.
struct StoredProperty {
    /// From its setter: `StoredProperty::Of(&Tower::SetLevel)`.
    template <class Class, class Parameter>
    static StoredProperty Of(void (Class::*setter)(Parameter)) {
        using Bare = std::remove_cvref_t<Parameter>;
        using Declared = std::conditional_t<std::is_same_v<Bare, std::string_view>, std::string, Bare>;
        using Boxed = std::conditional_t<std::is_enum_v<Declared>, int, Declared>;
        return {TypeId::Of<Declared>(), [setter](Object& parent, const Any& value) {
                    (dynamic_cast<Class&>(parent).*setter)(static_cast<Declared>(*value.Get<Boxed>()));
                }};
    }

    TypeId type;
    Delegate<void(Object&, const Any&)> set;  ///< Takes what `FilePathMgr::ReadObject` gives for `type`.
};
