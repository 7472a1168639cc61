#include "platform/backends/lua/interpreter.h"
#include "platform/backends/lua/library.h"
#include "platform/backends/lua/module_class.h"
#include "platform/backends/lua/names.h"
#include "platform/core/scope_exit.h"
#include "platform/script/module_container.h"
#include "platform/script/script_domain.h"
#include "platform/text/strings.h"

namespace lua {
namespace {

/// By path: the function of a file that has not run, or false while it runs.
constinit const PrivateTable FILES;
/// By path: what a file that has run returned.
constinit const PrivateTable RESULTS;

/// Pushes what the file returns, and runs it if that has not happened yet.
void RunFile(lua_State* L, const std::string& path) {
    PushText(L, path);
    if (RESULTS.Get(L)) return;
    PushText(L, path);
    if (!FILES.Get(L)) Fail("the module has no file {}", path);
    if (!lua_toboolean(L, -1)) Fail("{} requires itself, through other files or directly", path);
    PushText(L, path);
    lua_pushboolean(L, false);
    FILES.Set(L);

    std::vector<ScriptAttribute>& pending = Interpreter::Of(L).declared.pendingAttributes;
    std::vector<ScriptAttribute> ofRequiringFile = std::exchange(pending, {});
    lua_call(L, 0, 1);
    if (!pending.empty()) Fail("{}: no class or method follows {}", path, pending.front().fullName);
    pending = std::move(ofRequiringFile);

    if (lua_isnil(L, -1)) lua_pushboolean(L, true);
    PushText(L, path);
    lua_pushvalue(L, -2);
    RESULTS.Set(L);
}

int Require(lua_State* L) {
    RunFile(L, ReplaceAll(luaL_checkstring(L, 1), ".", "/") + ".lua");
    return 1;
}

void LoadChunks(lua_State* L, const std::vector<ModuleChunk>& chunks) {
    for (const ModuleChunk& chunk : chunks) {
        const std::string_view bytecode = AsText(chunk.bytecode);
        PushText(L, chunk.path);
        if (luaL_loadbufferx(L, bytecode.data(), bytecode.size(), chunk.path.c_str(), "b") != LUA_OK) lua_error(L);
        FILES.Set(L);
    }
    Declarations& declared = Interpreter::Of(L).declared;
    declared.loading = true;
    const ScopeExit endLoading([&declared] { declared.loading = false; });
    for (const ModuleChunk& chunk : chunks) {
        RunFile(L, chunk.path);
        lua_settop(L, 0);
    }
}

class LuaDomain final : public ScriptDomain {
public:
    LuaDomain() {
        m_interpreter->Enter([](lua_State* L) {
            OpenLibrary(L);
            lua_register(L, "require", &Guarded<Require>);
            OpenNames(L);
        });
    }

    ~LuaDomain() override { m_interpreter->Close(); }

    void RegisterAttribute(std::string fullName) override {
        m_interpreter->Enter([&](lua_State* L) { DeclareNamespaces(L, fullName); });
        Declared().attributeNames.insert(std::move(fullName));
    }

    void RegisterAdaptor(const reflection::AdaptorFactory& factory) override {
        Declared().adaptors.push_back(&factory);
    }
    void RegisterRoutineAdaptor() override { Declared().routinesAllowed = true; }
    void RegisterDelegateType(TypeId delegateType) override { Declared().delegateTypes.insert(delegateType); }

    void LoadModule(ByteView module) override {
        if (m_hasRunFiles) throw ScriptError("A script domain holds only one module");
        const std::vector<ModuleChunk> chunks = UnpackModule(module);
        m_hasRunFiles = true;
        m_interpreter->Enter([&](lua_State* L) { LoadChunks(L, chunks); });
        for (const Ref<ModuleClass>& type : Declared().classes) {
            m_classes.push_back(type.get());
        }
    }

    std::vector<const ScriptClass*> Classes() const override { return m_classes; }

private:
    Declarations& Declared() const { return m_interpreter->declared; }

    Ref<Interpreter> m_interpreter = std::make_shared<Interpreter>();
    bool m_hasRunFiles = false;
    std::vector<const ScriptClass*> m_classes;
};

}  // namespace
}  // namespace lua

std::unique_ptr<ScriptDomain> ScriptDomain::Create() {
    return std::make_unique<lua::LuaDomain>();
}
