/*
 * Walks a value along its reflected type and gathers a share in the objects that plain pointers
 * inside it reach. `WithPins` starts a `Pinner` on the boxed value, and `Pin` recurses through
 * optionals, lists, maps, sets and struct fields until it meets a pointer. The shares and the
 * original box then move into one vector, which the returned box owns while it still points at the
 * old address. Which structs hold pointers is remembered in the interpreter, so later walks reuse
 * those answers.
 */
#include "platform/backends/lua/pins.h"

#include <algorithm>

#include "platform/backends/lua/interpreter.h"

namespace lua {
namespace {

using namespace reflection;

/// Collects a share in each object that a value points at.
class Pinner {
public:
    explicit Pinner(Interpreter& interpreter) : m_known(interpreter.holdsPointers) {}

    bool HoldsPointers(const Type& type) {
        switch (type.kind) {
            case Kind::Pointer: return true;
            case Kind::Optional: return HoldsPointers(*type.As<OptionalType>().element);
            case Kind::List: return HoldsPointers(*type.As<ListType>().element);
            case Kind::Map:
            case Kind::Set: return MapHoldsPointers(type.As<MapType>());
            case Kind::Struct: return StructHoldsPointers(type.As<Class>());
            default: return false;
        }
    }

    void Pin(const Type& type, void* value) {
        // Stops early for a type without pointers, so a long list of numbers is not walked element
        // by element. It also leaves only maps and sets for the default case below. An empty
        // optional arrives here as null.
        if (!value || !HoldsPointers(type)) return;
        switch (type.kind) {
            case Kind::Pointer: return PinTarget(type.As<PointerType>(), value);
            case Kind::Optional: return Pin(*type.As<OptionalType>().element, type.As<OptionalType>().get(value));
            case Kind::List: return PinElements(type.As<ListType>(), value);
            case Kind::Struct: return PinFields(type.As<Class>(), value);
            default: return PinEntries(type.As<MapType>(), value);
        }
    }

    std::vector<Ref<void>> shares;

private:
    bool MapHoldsPointers(const MapType& type) {
        return HoldsPointers(*type.key) || (type.element && HoldsPointers(*type.element));
    }

    /// The first answer, false, ends the recursion for a struct that holds a list of its own kind.
    bool StructHoldsPointers(const Class& type) {
        if (const auto [known, isNew] = m_known.try_emplace(&type, false); !isNew) return known->second;
        const bool holds = std::ranges::any_of(
            type.fields, [this](const Field& field) { return !field.IsStatic() && HoldsPointers(*field.type); });
        // Looks the entry up again, because the recursion may have added other types and rehashed
        // the map, which invalidates iterators.
        return m_known[&type] = holds;
    }

    void PinTarget(const PointerType& type, void* pointer) {
        // A pointer to a part of an object pins the whole, whose lifetime is the one that counts.
        if (const Object* object = ObjectIn(*type.target, type.get(pointer).get())) {
            shares.push_back(object->Whole()->Lifetime().lock());
        }
    }

    void PinElements(const ListType& type, void* list) {
        for (std::size_t index = 0; index < type.count(list); ++index) {
            Pin(*type.element, type.at(list, index));
        }
    }

    void PinFields(const Class& type, void* value) {
        for (const Field& field : type.fields) {
            if (!field.IsStatic()) Pin(*field.type, field.Address(value));
        }
    }

    void PinEntries(const MapType& type, void* map) {
        auto visit = [&](const void* key, void* element) {
            Pin(*type.key, const_cast<void*>(key));
            if (type.element) Pin(*type.element, element);
        };
        // `forEach` takes a plain function and a context pointer, so the lambda without captures
        // casts the context back to `visit`, which lives on this stack frame.
        type.forEach(
            map,
            [](void* erased, const void* key, void* element) {
                (*static_cast<decltype(visit)*>(erased))(key, element);
            },
            &visit);
    }

    std::unordered_map<const Type*, bool>& m_known;
};

}  // namespace

Object* ObjectIn(const Type& type, void* value) {
    const bool mayBeObject = value && type.kind == Kind::Class && type.As<Class>().toObject;
    return mayBeObject ? type.As<Class>().toObject(value) : nullptr;
}

Box WithPins(lua_State* L, const Type& type, Box value) {
    if (type.kind == Kind::Pointer) return value;
    Pinner pinner(Interpreter::Of(L));
    pinner.Pin(type, value.get());
    if (pinner.shares.empty()) return value;
    // Read before the move below empties `value`. A list of three pointers to objects ends up as a
    // vector of four: three shares and the list's own box.
    void* const address = value.get();
    pinner.shares.push_back(std::move(value));
    return Box(std::make_shared<std::vector<Ref<void>>>(std::move(pinner.shares)), address);
}

}  // namespace lua
