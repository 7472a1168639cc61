/*
 * Maps component types to factories and full names to types, so that components can be made from
 * either. Registration fills both maps, lookups by name give a type, and `MakeOfType` turns a type
 * into a new component. Entries of module classes are removed from both maps at the script reset.
 */
#include "platform/scene/component_types.h"

#include <stdexcept>
#include <string>
#include <unordered_map>

#include "platform/core/ordered_map.h"
#include "platform/core/process_state.h"
#include "platform/scene/transform.h"

namespace {

struct Registry {
    std::unordered_map<TypeId, ComponentTypes::Factory> factories;
    std::unordered_map<std::string, TypeId> typesByName;
};

Registry& TheRegistry() {
    // Built on first use, so registrations from the static initialisers of other source files find
    // it ready, whatever their order.
    static Registry registry;
    return registry;
}

const ResetHook forgetModuleClasses(ResetStage::Script, [] {
    std::erase_if(TheRegistry().factories, [](const auto& entry) { return entry.first.IsModuleClass(); });
    std::erase_if(TheRegistry().typesByName, [](const auto& entry) { return entry.second.IsModuleClass(); });
});

}  // namespace

TypeId ComponentTypes::RegisterType(TypeId type, Factory factory) {
    TheRegistry().factories.insert_or_assign(type, std::move(factory));
    // Registering a type again replaces its factory, but a name stays with the type that took it
    // first.
    TheRegistry().typesByName.try_emplace(type.FullName(), type);
    return type;
}

TypeId ComponentTypes::Find(std::string_view fullName) {
    const TypeId* type = FindValue(TheRegistry().typesByName, std::string(fullName));
    return type ? *type : TypeId();
}

bool ComponentTypes::IsTransform(TypeId type) {
    // Makes a throwaway instance to test, so a native type that is not registered throws here
    // instead of giving false.
    return type.Native() && As<Transform>(MakeOfType(type));
}

Ref<SceneComponent> ComponentTypes::MakeOfType(TypeId type) {
    const Factory* factory = FindValue(TheRegistry().factories, type);
    Ref<SceneComponent> component = factory ? (*factory)() : nullptr;
    if (!component) throw std::invalid_argument("'" + type.FullName() + "' is not a registered component type");
    return component;
}
