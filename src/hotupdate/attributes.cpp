/*
 * Looks up script attributes by full name and decides from them whether a class or method is meant
 * for the running platform. The platform's name is read from the reflected enumeration, so text
 * arguments must match its spelling exactly.
 */
#include "hotupdate/attributes.h"

#include <algorithm>

#include "platform/frame/application.h"
#include "platform/reflection/registry.h"
#include "platform/script/script_class.h"

namespace jov {
namespace {

/// By its name, or as a value of the enumeration.
bool NamesCurrentPlatform(const Any& argument) {
    if (const int* value = argument.Get<int>()) return *value == static_cast<int>(Application::Platform());
    const std::string* name = argument.Get<std::string>();
    return name && *name == CurrentPlatformName();
}

}  // namespace

const ScriptAttribute* FindAttribute(const std::vector<ScriptAttribute>& attributes, std::string_view fullName) {
    const auto found = std::ranges::find(attributes, fullName, &ScriptAttribute::fullName);
    // The pointer leads into the caller's vector and holds only as long as that is left unchanged.
    return found == attributes.end() ? nullptr : &*found;
}

std::string_view CurrentPlatformName() {
    const auto platforms = reflection::FindType(TypeId::Of<PlatformKind>())->As<reflection::EnumType>().enumerators;
    return std::ranges::find(platforms, static_cast<int>(Application::Platform()), &reflection::Enumerator::value)
        ->name;
}

bool AppliesToCurrentPlatform(const std::vector<ScriptAttribute>& attributes) {
    // Several platform attributes act as alternatives: one matching argument in one of them is
    // enough. A platform attribute without arguments matches nothing.
    return !FindAttribute(attributes, PLATFORM) ||
           std::ranges::any_of(attributes, [](const ScriptAttribute& attribute) {
               return attribute.fullName == PLATFORM && std::ranges::any_of(attribute.arguments, &NamesCurrentPlatform);
           });
}

}  // namespace jov
