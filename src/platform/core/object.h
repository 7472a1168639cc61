#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/core/type_id.h"

template <class T>
using Ref = std::shared_ptr<T>;

template <class T>
using Weak = std::weak_ptr<T>;

/// Names one object for the life of the process: never 0, never reused. Key maps by this, not by an address.
using ObjectId = std::uint64_t;

/// The base of everything that has identity. An object is made with `Make` and held by `Ref`; the last holder frees
/// it. Where a class has a `Destroy`, that only invalidates: the object stays readable for whoever still holds it.
///
/// Interfaces do not derive from `Object`. The classes that implement them do, exactly once, and `Share` and
/// `ObjectOf` find the object behind any of its interfaces.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    ObjectId InstanceId() const { return m_instanceId; }

    /// The object's exact class. An adaptor answers with the module class that it stands for.
    virtual TypeId DynamicType() const { return TypeId(typeid(*this)); }

    /// A module object with several of the game's interfaces is one object made of several adaptors. These two let
    /// `ObjectOf` and `As` find the others from any of them.
    virtual const Object* Whole() const { return this; }
    virtual void* FacetOfType(const std::type_info& /*type*/) const { return nullptr; }

    /// What keeps this object's memory alive. Expired while it is being freed, and for one that `Make` did not make.
    const Weak<void>& Lifetime() const { return m_lifetime; }

protected:
    Object();

private:
    Weak<void> m_lifetime;
    ObjectId m_instanceId;
};

namespace detail {

/// Tells the objects that are being constructed inside a block of memory who owns that block.
class Construction {
public:
    Construction(Weak<void> owner, const void* memory, std::size_t size);
    Construction(const Construction&) = delete;
    Construction& operator=(const Construction&) = delete;
    ~Construction();

    /// The owner of the innermost block under construction on this thread, if `object` lies inside it.
    static Weak<void> OwnerOf(const void* object);

private:
    Weak<void> m_owner;
    std::uintptr_t m_begin;
    std::uintptr_t m_end;
    const Construction* m_outer;
};

/// Memory for one object, which it destroys if construction got to its end.
template <std::size_t Size>
struct ObjectBlock {
    ObjectBlock() {}  // Leaves `memory` unwritten.
    ~ObjectBlock() {
        if (object) object->~Object();
    }

    Object* object = nullptr;
    alignas(std::max_align_t) std::byte memory[Size];
};

/// A share in the memory of `object`. Throws `std::logic_error` when nothing owns it.
Ref<void> LockOrThrow(const Object* object);

/// `dynamic_cast<To*>(pointer)` for a non-null `pointer`, remembered per vtable. The vtable that a `From` points at
/// belongs to one class, to one position of `From` inside it and to one stage of its construction or destruction, and
/// those alone decide the cast; so every later pointer with that vtable moves by the same offset, or fails alike. The
/// cast itself walks the class tree and compares type names, which costs more than all the rest of a lookup.
template <class To, class From>
To* RememberedCast(From* pointer) {
    static_assert(std::is_polymorphic_v<From>);
    struct Memo {
        const void* vtable = nullptr;
        std::intptr_t offset = 0;
        bool found = false;
    };
    thread_local Memo memos[64];
    const void* vtable = *reinterpret_cast<const void* const*>(pointer);
    Memo& memo = memos[(reinterpret_cast<std::uintptr_t>(vtable) >> 3) % std::size(memos)];
    const auto address = reinterpret_cast<std::uintptr_t>(pointer);
    if (memo.vtable != vtable) {
        To* cast = dynamic_cast<To*>(pointer);
        memo = {vtable, cast ? static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(cast) - address) : 0,
                cast != nullptr};
    }
    // The offset moves the pointer itself, byte by byte, so that the result keeps the pointer's provenance.
    using Byte = std::conditional_t<std::is_const_v<To>, const char, char>;
    return memo.found ? reinterpret_cast<To*>(reinterpret_cast<Byte*>(pointer) + memo.offset) : nullptr;
}

}  // namespace detail

/// Makes an object. Unlike with `std::make_shared`, `Share(this)` and delegates to `this` already work inside the
/// constructor, and also for objects that it holds by value, which share its lifetime.
template <class T, class... Args>
Ref<T> Make(Args&&... args) {
    static_assert(std::derived_from<T, Object> && alignof(T) <= alignof(std::max_align_t));
    auto block = std::make_shared<detail::ObjectBlock<sizeof(T)>>();
    const detail::Construction construction(block, block->memory, sizeof(T));
    T* object = ::new (static_cast<void*>(block->memory)) T(std::forward<Args>(args)...);
    block->object = object;
    return Ref<T>(std::move(block), object);
}

/// The object behind a pointer to any of its bases or interfaces: the same for all of them. Null for null.
template <class T>
const Object* ObjectOf(const T* pointer) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return pointer;
    } else {
        const Object* object = pointer ? detail::RememberedCast<const Object>(pointer) : nullptr;
        return object ? object->Whole() : nullptr;
    }
}

/// One more holder of an object or of one of its interfaces; null for null. Throws `std::logic_error` for an object
/// that `Make` did not make or that is being freed.
template <class T>
Ref<T> Share(T* pointer) {
    return pointer ? Ref<T>(detail::LockOrThrow(ObjectOf(pointer)), pointer) : nullptr;
}

/// The object as a `T`, or null when it is none. Unlike `dynamic_cast`, this finds every interface of a module object.
template <class T, class From>
T* As(From* pointer) {
    if constexpr (std::is_convertible_v<From*, T*> && !std::is_void_v<T>) {
        if (pointer) return pointer;
    } else if (pointer) {
        if (T* direct = detail::RememberedCast<T>(pointer)) return direct;
    }
    const Object* object = ObjectOf(pointer);
    return object ? static_cast<T*>(object->FacetOfType(typeid(T))) : nullptr;
}

template <class T, class From>
Ref<T> As(const Ref<From>& object) {
    T* part = As<T>(object.get());
    return part ? Ref<T>(object, part) : nullptr;
}
