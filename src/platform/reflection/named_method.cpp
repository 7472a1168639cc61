#include "platform/reflection/named_method.h"

#include <stdexcept>

#include "platform/core/bytes.h"
#include "platform/reflection/adaptor.h"
#include "platform/reflection/registry.h"

namespace reflection {
namespace {

ModuleObject* ModuleObjectOf(Object& object) {
    const Adaptor* adaptor = Adaptor::Of(&object);
    return adaptor && adaptor->GetModuleObject() ? adaptor->GetModuleObject().get()
                                                 : dynamic_cast<ModuleObject*>(&object);
}

Box Fit(const Any& argument, const Type& type);

Box FitPointer(const Any& argument, const PointerType& type) {
    const Box target = argument.HasValue() ? Fit(argument, *type.target) : nullptr;
    if (argument.HasValue() && !target) return nullptr;
    Box pointer = type.New();
    type.set(pointer.get(), target);
    return pointer;
}

Box FitOptional(const Any& argument, const OptionalType& type) {
    const Box element = argument.HasValue() ? Fit(argument, *type.element) : nullptr;
    if (!type.set || (argument.HasValue() && !element)) return nullptr;
    Box optional = type.New();
    type.set(optional.get(), element.get());
    return optional;
}

template <class View, class Owner>
Box FitView(const Any& argument) {
    const Owner* owner = argument.Get<Owner>();
    return owner ? std::make_shared<View>(*owner) : nullptr;
}

/// The argument as a value of `type`, good while the argument lasts; null when it is of another type.
Box Fit(const Any& argument, const Type& type) {
    switch (type.kind) {
        case Kind::Any: return std::make_shared<Any>(argument);
        case Kind::StringView: return FitView<std::string_view, std::string>(argument);
        case Kind::ByteView: return FitView<ByteView, Bytes>(argument);
        case Kind::Optional: return FitOptional(argument, type.As<OptionalType>());
        case Kind::Pointer:
        case Kind::Ref:
        case Kind::Weak: return FitPointer(argument, type.As<PointerType>());
        default: break;
    }
    if (argument.IsObject()) {
        void* part = type.IsClassOrStruct() ? type.As<Class>().FromObject(argument.Get<Object>()) : nullptr;
        return Box(argument.Box(), part);
    }
    return type.native && argument.Type() == TypeId(*type.native) ? argument.Box() : nullptr;
}

/// The operation's arguments, with the instance; nothing when they do not fit.
std::optional<std::vector<Box>> FitAll(const Operation& operation, Object& object, std::span<const Any> arguments) {
    std::vector<Box> values;
    if (operation.role == Operation::Role::Instance) values.emplace_back(Box(), operation.owner->FromObject(&object));
    const std::size_t count = values.size() + arguments.size();
    if (count < operation.required || count > operation.signature.parameters.size()) return std::nullopt;

    for (const Any& argument : arguments) {
        values.push_back(Fit(argument, *operation.signature.parameters[values.size()].type));
    }
    for (const Box& value : values) {
        if (!value) return std::nullopt;
    }
    return values;
}

Any InvokeNative(const Operation& operation, const std::vector<Box>& values) {
    std::vector<void*> pointers;
    pointers.reserve(values.size());
    for (const Box& value : values) {
        pointers.push_back(value.get());
    }
    const Box result = operation.Call(pointers.data(), pointers.size());
    const Type& type = *operation.signature.result.type;
    const bool isObject = type.IsClassOrStruct() && type.As<Class>().isObject;
    return type.value.copy || isObject ? ToAny(type, result.get()) : Any();
}

Any InvokeInModule(ModuleObject& object, ModuleMethod& method, std::span<const Any> arguments) {
    const Parameter any = {"", &BuiltinType(Kind::Any), Passing::Value};
    const std::vector<Parameter> parameters(arguments.size(), any);
    std::vector<void*> pointers;
    for (const Any& argument : arguments) {
        pointers.push_back(const_cast<Any*>(&argument));
    }
    return ToAny(*any.type, object.Invoke(method, {any, parameters}, pointers.data()).get());
}

std::string TypeNames(std::span<const Any> arguments) {
    std::string names;
    for (const Any& argument : arguments) {
        const Type* type = FindType(argument.Type());
        if (!names.empty()) names += ", ";
        names += type ? type->name : argument.HasValue() ? argument.Type().FullName() : "null";
    }
    return names;
}

}  // namespace

Ref<Object> Unwrap(const Ref<Object>& object) {
    const Adaptor* adaptor = Adaptor::Of(object.get());
    return adaptor && adaptor->GetModuleObject() ? adaptor->GetModuleObject() : object;
}

std::optional<NamedMethod> NamedMethod::Find(Object& object, std::string_view name) {
    NamedMethod method;
    if (ModuleObject* moduleObject = ModuleObjectOf(object)) {
        method.m_moduleMethod = moduleObject->FindMethod(name, std::nullopt);
        method.m_declaringType = moduleObject->DynamicType().FullName();
        return method.m_moduleMethod ? std::optional(method) : std::nullopt;
    }
    if (const Class* type = InstanceOf(object).type) method.m_overloads = type->FindOperations(name);
    std::erase_if(method.m_overloads, [](const Operation* operation) {
        return !operation->thunk || operation->role == Operation::Role::Constructor;
    });
    if (method.m_overloads.empty()) return std::nullopt;
    method.m_declaringType = method.m_overloads.front()->owner->name;
    return method;
}

Any NamedMethod::Invoke(Object& object, std::span<const Any> arguments) const {
    if (m_moduleMethod) {
        ModuleObject* moduleObject = ModuleObjectOf(object);
        if (!moduleObject) throw std::invalid_argument("The object is no " + m_declaringType);
        return InvokeInModule(*moduleObject, *m_moduleMethod, arguments);
    }
    for (const Operation* operation : m_overloads) {
        if (const auto values = FitAll(*operation, object, arguments)) return InvokeNative(*operation, *values);
    }
    throw std::invalid_argument(m_overloads.front()->FullName() + " does not take (" + TypeNames(arguments) + ")");
}

}  // namespace reflection
