#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <typeinfo>

#include "platform/core/object.h"

/// Types, classes and operations as run-time data, free of any script language. tools/weave writes the descriptors;
/// they are constants that last for the whole process, one for each type, so they compare by address.
namespace reflection {

/// What a type is: the C++ type that a `void*` to one of its values points at, or the descriptor that tells more.
enum class Kind : std::uint8_t {
    Void,
    Bool,
    Char,
    Int8,
    UInt8,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Float,
    Double,
    String,      ///< `std::string`
    StringView,  ///< `std::string_view`
    ByteView,    ///< `ByteView`. `Bytes` is a `List` of `UInt8`.
    Any,         ///< `Any`
    TypeId,      ///< `TypeId`
    Enum,        ///< `EnumType`
    Struct,      ///< `Class`: a value, copied.
    Class,       ///< `Class`: a reference type or an interface.
    Opaque,      ///< Any other class: it can only be handed on.
    Pointer,     ///< `PointerType`: `T*`
    Ref,         ///< `PointerType`: `Ref<T>`
    Weak,        ///< `PointerType`: `Weak<T>`
    Optional,    ///< `OptionalType`
    List,        ///< `ListType`: vector, deque, list, array
    Span,        ///< `SpanType`
    Map,         ///< `MapType`
    Set,         ///< `MapType` without an element
    Delegate,    ///< `DelegateType`
    Signal,      ///< `SignalType`
};

/// A value on the heap, of a type that is known from elsewhere.
using Box = Ref<void>;

/// The life of a value in raw memory. An operation that the type lacks is null.
struct ValueOperations {
    std::size_t size = 0;
    void (*construct)(void* memory) = nullptr;
    void (*copy)(void* memory, const void* from) = nullptr;
    void (*assign)(void* value, const void* from) = nullptr;
    void (*destroy)(void* value) = nullptr;
    bool (*equal)(const void* left, const void* right) = nullptr;  ///< Not for containers.
    bool (*less)(const void* left, const void* right) = nullptr;   ///< Only for structs.
};

struct Type {
    Kind kind;
    const char* name;              ///< "OrvixLogic.TowerManager.EMoveTowerResult", "Int32", "List<String>"
    const std::type_info* native;  ///< Null for a class template and for an opaque type never held by value.
    ValueOperations value;

    /// The descriptor that `kind` names.
    template <class Descriptor>
    const Descriptor& As() const {
        return static_cast<const Descriptor&>(*this);
    }

    bool IsClassOrStruct() const { return kind == Kind::Class || kind == Kind::Struct; }

    /// A default value. Throws `std::logic_error` when the type has none.
    Box New() const;
    /// Throws `std::logic_error` when the type cannot be copied.
    Box Copy(const void* from) const;
};

struct Enumerator {
    const char* name;
    std::int64_t value;
};

struct EnumType : Type {
    const Type* underlying;  ///< A value is read and written as this integer.
    std::span<const Enumerator> enumerators;
};

struct PointerType : Type {
    const Type* target;
    bool toConst;
    /// The target, null for none. It owns the target unless the pointer is a raw one.
    Ref<void> (*get)(const void* pointer);
    /// `target` points at exactly the target type, and owns it unless the pointer is a raw one.
    void (*set)(void* pointer, const Ref<void>& target);
};

struct OptionalType : Type {
    const Type* element;
    void* (*get)(void* optional);                      ///< Null when empty.
    void (*set)(void* optional, const void* element);  ///< Null empties it. Is null when elements cannot be copied.
};

/// Indices are not checked. Elements are copied in and out, or reached in place by `at` until the list changes.
struct ListType : Type {
    const Type* element;
    std::size_t (*count)(const void* list);
    /// For a list of bools, whose elements have no address, this points at a constant: write through `set`.
    void* (*at)(void* list, std::size_t index);
    /// Null when the elements cannot be copied.
    void (*set)(void* list, std::size_t index, const void* element);
    /// These three are also null for an array, whose length is fixed.
    void (*insert)(void* list, std::size_t index, const void* element);
    void (*erase)(void* list, std::size_t index);
    void (*clear)(void* list);
};

/// A view of elements that lie one after another, `element->value.size` apart.
struct SpanType : Type {
    const Type* element;
    std::size_t (*count)(const void* span);
    void* (*data)(const void* span);
    void (*set)(void* span, void* data, std::size_t count);
};

struct MapType : Type {
    using Visitor = void (*)(void* context, const void* key, void* element);

    const Type* key;
    const Type* element;  ///< Null for a set, where the key stands in for it.
    std::size_t (*count)(const void* map);
    void* (*find)(void* map, const void* key);                     ///< Null when missing.
    void (*set)(void* map, const void* key, const void* element);  ///< Null when the elements cannot be copied.
    bool (*erase)(void* map, const void* key);
    void (*clear)(void* map);
    void (*forEach)(void* map, Visitor visit, void* context);  ///< `visit` must not change the map.
};

enum class Passing : std::uint8_t {
    Value,           ///< A type that cannot be copied is moved from.
    ConstReference,  ///< Also the instance of a const operation.
    Reference,       ///< The caller's own object, list or map.
    Out,             ///< The caller's own number, text, struct, pointer or `Ref`, for the callee to write.
};

struct Parameter {
    const char* name;
    const Type* type;
    Passing passing;
};

/// One pointer for each parameter, to a value of exactly the parameter's type however it is passed: for `Tower&` to
/// the tower, for `Tower*` to the pointer, for `Ref<Tower>` to the `Ref`.
using Arguments = void* const*;

/// Calls one function with `count` arguments. It constructs the result in the raw memory `result`; of a result that
/// is a reference it stores the address there.
using Thunk = void (*)(Arguments arguments, std::size_t count, void* result);

struct Signature {
    Parameter result;
    std::span<const Parameter> parameters;

    /// Runs a thunk of this signature. Gives null for `Void`, a box that owns a result passed by value, and one that
    /// owns nothing and points at the referent for a reference.
    Box Run(Thunk thunk, Arguments arguments, std::size_t count) const;
};

/// A function of another language.
class Callable {
public:
    virtual ~Callable() = default;

    /// Gives a boxed value of the result type, or null for `Void`. The result that it is asked for is never a
    /// reference or a view. Any thread may call it.
    virtual Box Call(const Signature& signature, Arguments arguments) = 0;
};

struct DelegateType : Type {
    Signature signature;
    bool (*isSet)(const void* delegate);
    /// Delegates made from the same callable are equal. Null empties the delegate.
    void (*set)(void* delegate, const Ref<Callable>& callable);
    Thunk thunk;  ///< Its first argument is the delegate.

    /// Gives the result as `Signature::Run` does. Throws when the delegate is empty.
    Box Invoke(const void* delegate, Arguments arguments) const;
};

struct SignalType : Type {
    const DelegateType* handler;
    void (*add)(void* signal, const void* handler);
    void (*remove)(void* signal, const void* handler);
    void (*clear)(void* signal);
    std::size_t (*count)(const void* signal);
    void (*raise)(const void* signal, Arguments arguments);
};

/// The descriptor of one of the kinds up to `Kind::TypeId`.
extern const Type BUILTIN_TYPES[static_cast<std::size_t>(Kind::TypeId) + 1];

constexpr const Type& BuiltinType(Kind kind) {
    return BUILTIN_TYPES[static_cast<std::size_t>(kind)];
}

/// `Bytes`.
extern const ListType BYTES_TYPE;

}  // namespace reflection
