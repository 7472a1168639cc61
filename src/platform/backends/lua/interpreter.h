#pragma once

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/backends/lua/stack.h"
#include "platform/core/object.h"
#include "platform/script/script_class.h"

namespace lua {

class ModuleClass;
class ModuleFunction;

/// What the game has registered with an interpreter, and what its module has declared.
struct Declarations {
    std::set<std::string, std::less<>> attributeNames;
    std::vector<const reflection::AdaptorFactory*> adaptors;
    std::unordered_set<TypeId> delegateTypes;
    bool routinesAllowed = false;

    std::set<std::string, std::less<>> namespaces;
    std::vector<Ref<ModuleClass>> classes;
    bool loading = false;                            ///< While it is, assignments to a class are declarations.
    std::vector<ScriptAttribute> pendingAttributes;  ///< They go to the next class or method.
};

/// A Lua state and the rules for entering it. Whatever refers into the state shares this object, which outlives the
/// state and then refuses entry.
///
/// One lock, shared by all interpreters, is held while Lua runs. It is let go for every call into the game, so that a
/// game operation may wait for a worker thread that needs the module.
class Interpreter : public std::enable_shared_from_this<Interpreter> {
public:
    Interpreter();
    ~Interpreter();

    static Interpreter& Of(lua_State* L) { return **static_cast<Interpreter**>(lua_getextraspace(L)); }

    /// Runs `body(L)` with the lock and an empty stack, from any thread. An error of either language throws
    /// `ScriptError`. Once closed, it runs nothing and gives false. The caller keeps a share in the interpreter.
    template <class Body>
    bool Enter(Body body) {
        return Run([](lua_State* L, void* erased) { (*static_cast<Body*>(erased))(L); }, &body);
    }

    /// Calls that are under way run to their end first.
    void Close();

    /// Takes over a share from the collector, in the middle of which no destructor of the game may run.
    void ReleaseLater(Ref<void> share);
    /// Lets those shares go. For where nothing points into the game's memory.
    void ReleaseCollected();

    /// A flag that is set by the next `NoteChange`.
    const Ref<bool>& UntilNextChange();
    /// Tells that the game's memory may be about to change.
    void NoteChange();

    /// Keeps a share for the next many calls, for a game caller that takes a plain pointer as a result.
    void KeepForAWhile(Ref<void> share);

    Declarations declared;
    /// By the address of the Lua function, which each entry keeps alive.
    std::unordered_map<const void*, Weak<ModuleFunction>> functions;
    /// Whether the values of a type hold plain pointers.
    std::unordered_map<const reflection::Type*, bool> holdsPointers;

private:
    friend class Anchor;
    class Entry;

    bool Run(void (*body)(lua_State*, void*), void* context);
    void CloseIfIdle();

    lua_State* m_main;
    lua_State* m_spare = nullptr;  ///< Runs nothing, so that its stack is always free for housekeeping.
    std::thread::id m_mainThread = std::this_thread::get_id();
    int m_entries = 0;
    bool m_closed = false;
    std::vector<Ref<void>> m_collected;
    std::deque<Ref<void>> m_kept;
    Ref<bool> m_untilNextChange;
};

/// Holds the interpreters' lock for a scope. The thread may have it already.
class Locked {
public:
    Locked();
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    ~Locked();

private:
    bool m_taken;
};

/// Lets the lock go for a scope, in which nothing may touch Lua.
class Unlocked {
public:
    Unlocked();
    Unlocked(const Unlocked&) = delete;
    Unlocked& operator=(const Unlocked&) = delete;
    ~Unlocked();
};

/// Keeps a Lua value alive from C++. It may be freed on any thread, also after the interpreter has closed.
class Anchor {
public:
    Anchor(lua_State* L, int index);
    Anchor(const Anchor&) = delete;
    Anchor& operator=(const Anchor&) = delete;
    ~Anchor();

    Interpreter& Owner() const { return *m_owner; }
    void Push(lua_State* L) const { lua_rawgeti(L, LUA_REGISTRYINDEX, m_reference); }

private:
    Ref<Interpreter> m_owner;
    int m_reference;
};

}  // namespace lua
