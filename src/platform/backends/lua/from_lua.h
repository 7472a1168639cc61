#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/backends/lua/handle.h"
#include "platform/core/any.h"

// Values of the module on their way into the game.

namespace lua {

/// How well a value suits a type: the lower the better, nothing when it does not. It chooses among overloads, and does
/// not look inside tables.
using Cost = std::optional<int>;
Cost CostOf(lua_State* L, int index, const Type& type);

/// Converts values, and holds what it had to make for them.
class Reader {
public:
    explicit Reader(lua_State* state) : L(state) {}
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    /// The value as exactly a `type`: the handle's own where it is one, else a temporary. Fails when it does not suit.
    void* Read(int index, const Type& type);
    /// Never the handle's own.
    void* ReadCopy(int index, const Type& type);
    /// As `ReadCopy`, for a value that the game will store, which must not be a view.
    void* ReadToStore(int index, const Type& type);
    /// As `ReadToStore`, but it outlasts the reader.
    Box ReadBoxed(int index, const Type& type);

    /// A temporary with the type's default value.
    void* Default(const Type& type) { return Keep(type.New()); }

private:
    static constexpr std::size_t INLINE_SCALARS = 8;

    void* Keep(Box temporary);
    void* ReadScalar(int index, const Type& type);
    void* ReadText(int index, const Type& type);
    void* ReadPointer(int index, const reflection::PointerType& type);
    void* ReadOptional(int index, const reflection::OptionalType& type);
    void* ReadList(int index, const reflection::ListType& type);
    void* ReadSpan(int index, const reflection::SpanType& type);
    void* ReadMap(int index, const reflection::MapType& type);
    void* ReadDelegate(int index, const reflection::DelegateType& type);
    void* ReadStruct(int index, const Class& type);
    void FillFields(int index, const Class& type, void* value);
    /// The value on top of the stack, which it pops. An error names it as `what`.
    void* ReadPart(const Type& type, const std::string& what);

    lua_State* L;
    std::array<std::uint64_t, INLINE_SCALARS> m_scalars;
    std::size_t m_scalarCount = 0;
    std::vector<Box> m_temporaries;
};

/// A whole number is an `int`, or an `int64_t` where it does not fit; any other a `double`. A table or function is an
/// object that comes back as itself.
Any AnyAt(lua_State* L, int index);

}  // namespace lua
