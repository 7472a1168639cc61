/*
 * Turns the replacement attributes of a module class into filled slots of game types. FillSlots
 * reads the class-wide target and platform, then gives each method to FillSlot, which reads the
 * attribute, finds the slot by name and fills it with a DelegateBridge. HandOutPassThrough then
 * stores a jov::Hotfix for that slot in a static field of the module class, if there is one for
 * it. A method that is turned down yields null, and the loop goes on with the next.
 */
#include "hotupdate/slot_filling.h"

#include <fmt/format.h>

#include "hotupdate/attributes.h"
#include "hotupdate/delegate_bridge.h"
#include "hotupdate/hotfix.h"
#include "hotupdate/type_lookup.h"
#include "platform/core/log_sink.h"
#include "platform/reflection/class.h"

namespace detail {
namespace {

using reflection::Operation;
using reflection::Slot;

// It serves twice: it marks a lone attribute argument as a slot name, and it builds the default
// slot name from the method's name.
constexpr std::string_view SLOT_PREFIX = "__Hotfix_";
constexpr std::size_t MAX_REPLACE_ARGUMENTS = 3;

/// The arguments of a "jov.ReplaceFunction". Each may be missing.
struct Replacement {
    ScriptType target;
    std::string slotName;
    std::string passThroughField;
};

template <class... Args>
void LogError(fmt::format_string<Args...> pattern, Args&&... args) {
    LogSink::Error(fmt::format(pattern, std::forward<Args>(args)...));
}

// An argument that is missing and one that holds no text both give an empty string, which the
// callers take as "not given".
std::string TextArgument(const ScriptAttribute& attribute, std::size_t index) {
    const std::string* text =
        index < attribute.arguments.size() ? attribute.arguments[index].Get<std::string>() : nullptr;
    return text ? *text : std::string();
}

/// The first argument: a type, or its full name.
ScriptType TypeArgument(const ScriptAttribute& attribute, const TypeLookup& types) {
    const ScriptType* type = attribute.arguments.empty() ? nullptr : attribute.arguments[0].Get<ScriptType>();
    return type ? *type : types.Find(TextArgument(attribute, 0));
}

Replacement ReadReplacement(const ScriptAttribute& attribute, const TypeLookup& types) {
    // A lone text argument can mean two things: "__Hotfix_Open" is a slot on the class-wide
    // target, while "Game.Shop" is a target type whose slot name comes from the method.
    if (attribute.arguments.size() == 1 && TextArgument(attribute, 0).starts_with(SLOT_PREFIX)) {
        return {{}, TextArgument(attribute, 0), {}};
    }
    return {TypeArgument(attribute, types), TextArgument(attribute, 1), TextArgument(attribute, 2)};
}

// A target found among the module's own classes has no game type, so it has no slot here, and
// FillSlot logs it as not found.
Slot* FindSlot(const ScriptType& target, const std::string& name) {
    return target.game && target.game->IsClassOrStruct() ? target.game->As<reflection::Class>().FindSlot(name)
                                                         : nullptr;
}

/// A constructor's own body has run before its replacement, and a generic operation has none without its types.
bool CanPassThrough(const Operation& operation) {
    return operation.role != Operation::Role::Constructor && operation.thunk;
}

void HandOutPassThrough(const ScriptClass& type, const ScriptMethod& method, const Replacement& replacement,
                        Slot& slot) {
    // A field that the attribute names must exist. Without a name, a field called like the slot is
    // used if there is one, and its absence is no error.
    const bool isNamed = !replacement.passThroughField.empty();
    const ScriptField* field = type.FindField(isNamed ? replacement.passThroughField : replacement.slotName);
    if (!field) {
        if (!isNamed) return;
        LogError("hotType:{} fieldName:{} set_hot_field_name:{} not find!", type.Name(), replacement.slotName,
                 replacement.passThroughField);
    } else if (field->typeName != TypeId::Of<jov::Hotfix>().FullName()) {
        LogError("hotType:{} fieldName:{} type:{} is not jov.Hotfix!", type.Name(), field->name, field->typeName);
    } else if (!CanPassThrough(slot.GetOperation())) {
        LogError("type:{} method:{} not find by Field!", type.Name(), method.name);
    } else {
        type.SetStaticField(field->name, Make<jov::Hotfix>(slot));
    }
}

/// The slot that the method has filled; null when it is no replacement, or is turned down.
Slot* FillSlot(const ScriptClass& type, const Ref<ScriptMethod>& method, ScriptType defaultTarget,
               const TypeLookup& types) {
    const ScriptAttribute* attribute = jov::FindAttribute(method->attributes, jov::REPLACE_FUNCTION);
    // An attribute with too many arguments is passed over without a log line.
    if (!attribute || attribute->arguments.size() > MAX_REPLACE_ARGUMENTS) return nullptr;
    // This already looks the target type up, so an unknown name is logged even if the method is
    // turned down further on.
    Replacement replacement = ReadReplacement(*attribute, types);
    if (!method->isStatic) {
        LogError("type:{} method:{} is not static fun!", type.Name(), method->name);
        return nullptr;
    }
    if (!jov::AppliesToCurrentPlatform(method->attributes)) {
        LogSink::Warning(
            fmt::format("platorms:{} type:{}.{} not hotfix!", jov::CurrentPlatformName(), type.Name(), method->name));
        return nullptr;
    }

    // The method's own target goes before that of the class, which also steps in when the method's
    // could not be found.
    const ScriptType target = replacement.target ? replacement.target : defaultTarget;
    if (!target) {
        LogError("type:{} method:{} not set srcType!", type.Name(), method->name);
        return nullptr;
    }
    // A method "Open" without a slot name of its own fills "__Hotfix_Open".
    if (replacement.slotName.empty()) replacement.slotName = fmt::format("{}{}", SLOT_PREFIX, method->name);
    Slot* slot = FindSlot(target, replacement.slotName);
    if (!slot) {
        LogError("hotType:{} method:{} not find srcType:{}.{} hot field!", type.Name(), method->name, target.FullName(),
                 replacement.slotName);
        return nullptr;
    }

    slot->Fill(std::make_shared<DelegateBridge>(method, slot->Form()));
    LogSink::Info(fmt::format("type:{} method:{} Replace {}.{}!", type.Name(), method->name, target.FullName(),
                              replacement.slotName));
    // The slot is filled by now, and trouble with the field does not undo that: the slot is still
    // returned and counted as filled.
    HandOutPassThrough(type, *method, replacement, *slot);
    return slot;
}

}  // namespace

void FillSlots(const ScriptClass& type, const TypeLookup& types, std::unordered_set<Slot*>& filled) {
    const ScriptAttribute* replaceType = jov::FindAttribute(type.attributes, jov::REPLACE_TYPE);
    const ScriptType defaultTarget = replaceType ? TypeArgument(*replaceType, types) : ScriptType();
    // A class for another platform drops out with all its methods, whatever their own attributes
    // say.
    if (!jov::AppliesToCurrentPlatform(type.attributes)) {
        LogSink::Warning(fmt::format("platorms:{} type:{} not hotfix!", jov::CurrentPlatformName(), type.Name()));
        return;
    }
    for (const Ref<ScriptMethod>& method : type.methods) {
        // Two methods that name the same slot leave one entry in the set.
        if (Slot* slot = FillSlot(type, method, defaultTarget, types)) filled.insert(slot);
    }
}

}  // namespace detail
