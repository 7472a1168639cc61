/*
 * Implements lookup and invocation over the static descriptions of classes. Calls check the
 * argument count and then run a thunk through the signature, while Construct runs the thunk on
 * fresh memory that the returned Box shares. Lookups by name try the class itself before its
 * bases, except FindSlot, which stays within the class. Instance pointers must be adjusted to the
 * declaring class before a field's offset is applied.
 */
#include "platform/reflection/class.h"

#include <algorithm>
#include <stdexcept>

#include "platform/reflection/slot.h"

namespace reflection {
namespace {

constexpr std::string_view GETTER_SLOT = "__Hotfix_get_";
constexpr std::string_view SETTER_SLOT = "__Hotfix_set_";

// `count` includes the instance where there is one. With three parameters of which one is
// required, 1 to 3 are accepted.
void CheckCall(const Operation& operation, std::size_t count) {
    if (!operation.thunk) throw std::logic_error(operation.FullName() + " cannot be called");
    if (count < operation.required || count > operation.signature.parameters.size()) {
        throw std::logic_error(operation.FullName() + " was called with the wrong number of arguments");
    }
}

/// Memory for one instance, which it destroys if construction got to its end.
struct InstanceBlock {
    explicit InstanceBlock(const Class& ofType)
        : type(ofType), memory(std::make_unique_for_overwrite<std::byte[]>(ofType.value.size)) {}

    ~InstanceBlock() {
        // When the constructor throws there is no finished instance to destroy, and only the bytes
        // are released.
        if (!constructed) return;
        if (type.isObject) {
            // The `Object` part need not lie at the start of the instance, so its address is asked
            // for.
            type.toObject(memory.get())->~Object();
        } else {
            type.value.destroy(memory.get());
        }
    }

    const Class& type;
    std::unique_ptr<std::byte[]> memory;
    bool constructed = false;
};

// The first overload with this parameter count decides, even if its slot is null.
Slot* AccessorSlot(const Class& type, const std::string& name, std::size_t parameterCount) {
    for (const Operation& operation : type.OwnOperations(name)) {
        if (operation.Parameters().size() == parameterCount) return operation.slot;
    }
    return nullptr;
}

}  // namespace

std::span<const Parameter> Operation::Parameters() const {
    // A constructor's signature also starts with the instance, so only static operations keep
    // their first parameter.
    return signature.parameters.subspan(role == Role::Static ? 0 : 1);
}

std::string Operation::FullName() const {
    return std::string(owner->name) + "." + name;
}

Box Operation::Call(Arguments arguments, std::size_t count) const {
    CheckCall(*this, count);
    return signature.Run(thunk, arguments, count);
}

Box Operation::CallOwn(Arguments arguments, std::size_t count) const {
    CheckCall(*this, count);
    // A non-virtual operation has no `ownThunk`; its ordinary thunk already runs the owner's body.
    return signature.Run(ownThunk ? ownThunk : thunk, arguments, count);
}

Box Operation::Construct(Arguments arguments, std::size_t count) const {
    // Callers leave out the instance, but the signature counts it: two arguments are checked as
    // three.
    CheckCall(*this, count + 1);
    const auto block = std::make_shared<InstanceBlock>(*owner);
    std::vector<void*> all = {block->memory.get()};
    all.insert(all.end(), arguments, arguments + count);

    const detail::Construction construction(block, block->memory.get(), owner->value.size);
    thunk(all.data(), all.size(), nullptr);
    // Set only after the thunk returns, so that a throwing constructor leaves the block marked as
    // unfinished.
    block->constructed = true;
    return Box(block, block->memory.get());
}

void* Field::Address(void* instance) const {
    // The constness is dropped for read-only statics as well, so whoever writes through the
    // address must look at `readOnly` first.
    return IsStatic() ? const_cast<void*>(staticAddress) : static_cast<std::byte*>(instance) + offset;
}

std::span<const Operation> Class::OwnOperations(std::string_view wanted) const {
    const auto isNamed = [wanted](const Operation& operation) { return operation.name == wanted; };
    const auto first = std::find_if(operations.begin(), operations.end(), isNamed);
    // Relies on overloads being neighbours: the span ends at the first other name. An unknown name
    // gives an empty span.
    return {first, std::find_if_not(first, operations.end(), isNamed)};
}

std::vector<const Operation*> Class::FindOperations(std::string_view wanted) const {
    std::vector<const Operation*> found;
    for (const Operation& operation : OwnOperations(wanted)) {
        found.push_back(&operation);
    }
    // Overridden operations of a base are listed as well, and a base reached along two paths adds
    // its operations twice.
    for (const BaseClass& base : bases) {
        const std::vector<const Operation*> inherited = base.type->FindOperations(wanted);
        found.insert(found.end(), inherited.begin(), inherited.end());
    }
    return found;
}

Class::FoundField Class::FindField(std::string_view wanted) const {
    for (const Field& field : fields) {
        // A field here hides one of the same name in a base. The declaring class is returned with
        // it, as `Field::Address` needs an instance pointer upcast to that class.
        if (field.name == wanted) return {this, &field};
    }
    for (const BaseClass& base : bases) {
        if (const FoundField found = base.type->FindField(wanted); found.field) return found;
    }
    return {};
}

Slot* Class::FindSlot(std::string_view slotName) const {
    for (const Operation& operation : operations) {
        if (operation.slot && operation.slot->Name() == slotName) return operation.slot;
    }
    // Reached only when no slot has the exact name. "__Hotfix_get_Speed" leaves "Speed", tried
    // bare and then as "GetSpeed", both without parameters.
    if (slotName.starts_with(GETTER_SLOT)) {
        const std::string property(slotName.substr(GETTER_SLOT.size()));
        Slot* bare = AccessorSlot(*this, property, 0);
        return bare ? bare : AccessorSlot(*this, "Get" + property, 0);
    }
    if (slotName.starts_with(SETTER_SLOT)) {
        return AccessorSlot(*this, "Set" + std::string(slotName.substr(SETTER_SLOT.size())), 1);
    }
    return nullptr;
}

bool Class::Is(const Class& base) const {
    return this == &base || std::ranges::any_of(bases, [&](const BaseClass& own) { return own.type->Is(base); });
}

void* Class::Upcast(void* instance, const Class& base) const {
    if (this == &base || !instance) return instance;
    for (const BaseClass& own : bases) {
        // Each level moves the pointer to its direct base and recurses from there, so offsets add
        // up along the path; the first path to reach `base` wins.
        if (void* part = own.type->Upcast(own.upcast(instance), base)) return part;
    }
    return nullptr;
}

void* Class::FromObject(Object* object) const {
    if (!object || !castObject) return nullptr;
    // The object's own C++ type is tried first; only when that cast fails is it asked for a facet
    // of this type.
    void* direct = castObject(object);
    return direct ? direct : object->FacetOfType(*native);
}

}  // namespace reflection
