/*
 * Compiles a module's Lua sources to bytecode, in their given order and in one shared Lua state,
 * and packs the chunks together; the first source that fails ends it with a `ScriptError`.
 */
#include <memory>

#include <lua.hpp>

#include "platform/script/module_compiler.h"
#include "platform/script/module_container.h"
#include "platform/script/script_error.h"

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// `lua_dump` calls this for piece after piece, so it appends; 0 tells it to go on.
int AppendBytecode(lua_State*, const void* piece, std::size_t size, void* bytecode) {
    const auto* first = static_cast<const std::uint8_t*>(piece);
    Bytes& bytes = *static_cast<Bytes*>(bytecode);
    bytes.insert(bytes.end(), first, first + size);
    return 0;
}

/// Debug information stays in: errors need its lines, and the class system the name of a method's first parameter.
ModuleChunk Compile(lua_State* L, const std::string& path, std::string_view text) {
    if (text.starts_with(BYTE_ORDER_MARK)) text.remove_prefix(BYTE_ORDER_MARK.size());
    // The `@` makes Lua treat the name as a file's in its messages, and "t" refuses input that is
    // bytecode already.
    if (luaL_loadbufferx(L, text.data(), text.size(), ("@" + path).c_str(), "t") != LUA_OK) {
        throw ScriptError(lua_tostring(L, -1));
    }
    ModuleChunk chunk = {path, {}};
    lua_dump(L, &AppendBytecode, &chunk.bytecode, /*strip=*/0);
    // `lua_dump` leaves the function on the stack, which the next source uses too.
    lua_pop(L, 1);
    return chunk;
}

}  // namespace

Bytes CompileModule(const ModuleSources& sources) {
    const std::unique_ptr<lua_State, void (*)(lua_State*)> state(luaL_newstate(), &lua_close);
    if (!state) throw std::bad_alloc();
    std::vector<ModuleChunk> chunks;
    for (const auto& [path, text] : sources) {
        chunks.push_back(Compile(state.get(), path, text));
    }
    return PackModule(chunks);
}
