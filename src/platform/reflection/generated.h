#pragma once

#include <stdexcept>
#include <type_traits>

#include "platform/core/any.h"
#include "platform/core/bytes.h"
#include "platform/core/ordered_map.h"
#include "platform/core/signal.h"
#include "platform/reflection/adaptor.h"
#include "platform/reflection/describe.h"
#include "platform/reflection/registry.h"
#include "platform/reflection/slot.h"

/// All that the generated tables include, and what the generated adaptors are built from.
namespace reflection::describe {

template <class Interface>
class ObjectWith : public Object, public Interface {};

/// The base of the adaptor for an interface or a class.
template <class Adapted>
class AdaptorOf : public std::conditional_t<std::is_base_of_v<Object, Adapted>, Adapted, ObjectWith<Adapted>>,
                  public Adaptor {
public:
    explicit AdaptorOf(const AdaptorFactory& factory) : Adaptor(*this, factory) {}

    TypeId DynamicType() const override { return ModuleOrAdaptorType(); }
    const Object* Whole() const override { return &WholeObject(); }
    void* FacetOfType(const std::type_info& type) const override { return PartOfNativeType(type); }
};

template <class Generated, class Adapted>
constexpr AdaptorFactory FactoryOf(const char* name, const Type* adapted) {
    return {name, adapted, &typeid(Generated), []() -> Ref<Adaptor> { return Make<Generated>(); },
            [](Adaptor& adaptor) -> void* { return static_cast<Adapted*>(static_cast<Generated*>(&adaptor)); }};
}

/// What an adaptor gives for an operation that has no body of its own and that the module class lacks.
template <class Result>
Result MissingResult() {
    if constexpr (std::is_default_constructible_v<Result>) {
        return Result();
    } else {
        throw std::logic_error("The module class lacks an operation whose result has no default");
    }
}

}  // namespace reflection::describe
