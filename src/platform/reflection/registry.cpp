#include "platform/reflection/registry.h"

#include <algorithm>
#include <string>
#include <typeindex>
#include <unordered_map>

#include <cxxabi.h>

namespace reflection {
namespace {

constexpr std::pair<const char*, Kind> SHORT_NAMES[] = {
    {"void", Kind::Void},     {"bool", Kind::Bool},     {"char", Kind::Char},     {"sbyte", Kind::Int8},
    {"byte", Kind::UInt8},    {"short", Kind::Int16},   {"ushort", Kind::UInt16}, {"int", Kind::Int32},
    {"uint", Kind::UInt32},   {"long", Kind::Int64},    {"ulong", Kind::UInt64},  {"float", Kind::Float},
    {"double", Kind::Double}, {"string", Kind::String}, {"object", Kind::Any},
};

std::vector<std::span<const Type* const>>& RegisteredTypes() {
    static std::vector<std::span<const Type* const>> tables;
    return tables;
}

/// Built at the first lookup, so that a process that makes none does not pay for it.
struct Index {
    Index() {
        for (const Type* type : AllTypes()) {
            byName.emplace(type->name, type);
            if (type->native) byNative.emplace(*type->native, type);
        }
        for (const auto& [name, kind] : SHORT_NAMES) {
            byName.emplace(name, &BuiltinType(kind));
        }
    }

    std::unordered_map<std::string_view, const Type*> byName;
    std::unordered_map<std::type_index, const Type*> byNative;
};

const Index& TheIndex() {
    static const Index index;
    return index;
}

const Class* AsClass(const Type* type) {
    return type && type->IsClassOrStruct() ? &type->As<Class>() : nullptr;
}

std::vector<const std::type_info*> DirectBases(const std::type_info& type) {
    if (const auto* single = dynamic_cast<const abi::__si_class_type_info*>(&type)) return {single->__base_type};
    std::vector<const std::type_info*> bases;
    if (const auto* several = dynamic_cast<const abi::__vmi_class_type_info*>(&type)) {
        for (const auto& base : std::span(&several->__base_info[0], several->__base_count)) {
            bases.push_back(base.__base_type);
        }
    }
    return bases;
}

/// The class itself, else the first of its bases that is described and says more than `Object` does.
const Class* NearestDescribed(const std::type_info& type) {
    if (const Class* described = FindClass(TypeId(type))) return described;
    const Class* nearest = nullptr;
    for (const std::type_info* base : DirectBases(type)) {
        const Class* described = NearestDescribed(*base);
        if (described && *described->native != typeid(Object)) return described;
        if (described) nearest = described;
    }
    return nearest;
}

}  // namespace

Registration::Registration(std::span<const Type* const> types) {
    RegisteredTypes().push_back(types);
}

std::vector<const Type*> AllTypes() {
    std::vector<const Type*> types = {&BYTES_TYPE};
    for (const Type& type : BUILTIN_TYPES) {
        types.push_back(&type);
    }
    for (const auto& table : RegisteredTypes()) {
        types.insert(types.end(), table.begin(), table.end());
    }
    return types;
}

const Type* FindType(std::string_view fullName) {
    std::string dotted(fullName);
    std::ranges::replace(dotted, '/', '.');
    std::ranges::replace(dotted, '+', '.');
    const auto found = TheIndex().byName.find(dotted);
    return found == TheIndex().byName.end() ? nullptr : found->second;
}

const Type* FindType(TypeId type) {
    if (!type.Native()) return nullptr;
    const auto found = TheIndex().byNative.find(*type.Native());
    return found == TheIndex().byNative.end() ? nullptr : found->second;
}

const Class* FindClass(std::string_view fullName) {
    return AsClass(FindType(fullName));
}

const Class* FindClass(TypeId type) {
    return AsClass(FindType(type));
}

Instance InstanceOf(Object& object) {
    const Class* type = NearestDescribed(typeid(object));
    void* address = type ? type->FromObject(&object) : nullptr;
    return address ? Instance{type, address} : Instance{};
}

Any ToAny(const Type& type, const void* value) {
    if (!value) return {};
    void* const address = const_cast<void*>(value);
    switch (type.kind) {
        case Kind::Void: return {};
        case Kind::Any: return *static_cast<const Any*>(value);
        case Kind::StringView: return *static_cast<const std::string_view*>(value);
        case Kind::Optional: return ToAny(*type.As<OptionalType>().element, type.As<OptionalType>().get(address));
        case Kind::Pointer:
        case Kind::Ref:
        case Kind::Weak: return ToAny(*type.As<PointerType>().target, type.As<PointerType>().get(value).get());
        default: break;
    }
    if (type.IsClassOrStruct() && type.As<Class>().toObject) {
        if (Object* object = type.As<Class>().toObject(address)) return Share(object);
    }
    Box copy = type.Copy(value);
    return Any(*type.native, std::move(copy));
}

}  // namespace reflection
