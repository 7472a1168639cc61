#pragma once

#include <string_view>
#include <type_traits>

#include "platform/core/delegate.h"

class SceneComponent;
class Transform;

namespace detail {
template <class TransformType>
class ObjectWith;
}

/// The kinds of component that can be made by name or type, as content and instantiation need.
class ComponentTypes {
public:
    using Factory = Delegate<Ref<SceneComponent>()>;

    /// Registers `T` under its full name, unless that has been done, and gives its type.
    template <class T>
    static TypeId Register() {
        static const TypeId type = RegisterType(TypeId::Of<T>(), &MakeNative<T>);
        return type;
    }

    /// A class of the hot-update module is forgotten again when the script runtime closes.
    static TypeId RegisterType(TypeId type, Factory factory);

    /// By the name with its namespaces: "OrvixUI.Guide". None when there is no such component.
    static TypeId Find(std::string_view fullName);

    /// Whether a registered type is `Transform` or derives from it, and so is given to `SceneObject::Create`.
    static bool IsTransform(TypeId type);

private:
    friend class SceneObject;

    /// Throws `std::invalid_argument` for a type that is not registered.
    static Ref<SceneComponent> MakeOfType(TypeId type);

    template <class T>
    static Ref<SceneComponent> MakeNative() {
        if constexpr (std::is_base_of_v<Transform, T>) {
            return Share(&Make<detail::ObjectWith<T>>()->GetTransform());
        } else {
            return Make<T>();
        }
    }
};

/// Declared at namespace scope in the source of a component that content or the module may name.
template <class T>
class ComponentRegistration {
public:
    ComponentRegistration() { ComponentTypes::Register<T>(); }
};
