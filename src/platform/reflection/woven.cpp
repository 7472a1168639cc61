/*
 * Calls the replacement of a generic operation, whose types are known only at the call.
 * `CallGeneric` turns the type information of the result and of each argument into descriptors,
 * builds a signature and a matching list of addresses, and hands both to the slot. The signature's
 * parameters and the pointer descriptors made on the way are locals, valid only until the call
 * returns.
 */
#include "platform/reflection/woven.h"

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <vector>

#include <cxxabi.h>

#include "platform/reflection/describe.h"
#include "platform/reflection/registry.h"

namespace reflection {
namespace {

/// Finds the descriptors for one call. It makes those of pointers itself, since few `Ref<T>` are described for every
/// `T` that a generic operation is used with.
class GenericTypes {
public:
    // The cast is unchecked, so `pointerType` has to be that of a pointer. For a `Tower*` argument
    // the pointee is `Tower`, whose descriptor is looked up and then wrapped in one for the
    // pointer. Null when the target is not described.
    const Type* Find(const GenericValue& value) {
        const auto& pointer = static_cast<const abi::__pbase_type_info&>(*value.pointerType);
        const Type* target = FindType(TypeId(*pointer.__pointee));
        if (!target) return nullptr;
        switch (value.form) {
            case GenericValue::Form::Pointer:
                return &m_pointers.emplace_back(describe::Pointer<void*>(target->name, target));
            case GenericValue::Form::Ref:
                return &m_pointers.emplace_back(describe::Pointer<Ref<void>>(target->name, target));
            default: return target;
        }
    }

private:
    // A deque, since adding at its end leaves the earlier descriptors in place while the signature
    // points at them.
    std::deque<PointerType> m_pointers;
};

// The declaration cannot know the type of this call: a parameter declared `Out` becomes
// `Reference` for a list but stays `Out` for an `Int32`.
Passing PassingOf(const Type& type, Passing declared) {
    const bool isCallersOwn = type.kind == Kind::Class || type.kind == Kind::Opaque || type.kind == Kind::List ||
                              type.kind == Kind::Map || type.kind == Kind::Set;
    return declared == Passing::Out && isCallersOwn ? Passing::Reference : declared;
}

}  // namespace

Box CallGeneric(const Slot& slot, const GenericValue& result, std::span<const GenericValue> arguments) {
    const Operation& operation = slot.GetOperation();
    GenericTypes types;
    const Type* resultType = types.Find(result);
    if (!resultType) throw std::logic_error(operation.FullName() + " has a result that the module cannot give");

    Any nothing;
    std::vector<Parameter> parameters;
    std::vector<void*> addresses;
    const std::span<const Parameter> declared = operation.signature.parameters;
    for (const GenericValue& argument : arguments) {
        // The arguments of a parameter pack all go by the last declared parameter.
        const Parameter& parameter = declared[std::min(parameters.size(), declared.size() - 1)];
        // Each round adds one parameter, so the list is empty just for the first argument.
        const bool isInstance = parameters.empty() && operation.role != Operation::Role::Static;
        if (const Type* type = types.Find(argument)) {
            parameters.push_back(
                {parameter.name, type, isInstance ? Passing::Value : PassingOf(*type, parameter.passing)});
            addresses.push_back(const_cast<void*>(argument.address));
        } else {
            // One empty `Any` stands in for an argument without a descriptor, so that those after
            // it keep their positions.
            parameters.push_back({parameter.name, &BuiltinType(Kind::Any), Passing::Value});
            addresses.push_back(&nothing);
        }
    }
    const Passing passing = result.form == GenericValue::Form::Reference ? Passing::Reference : Passing::Value;
    return slot.Divert({{"", resultType, passing}, parameters}, addresses.data());
}

}  // namespace reflection
