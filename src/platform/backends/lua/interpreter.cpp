#include "platform/backends/lua/interpreter.h"

#include <mutex>

namespace lua {
namespace {

/// How deep calls from the game into the module may nest on one thread.
constexpr int MAX_NESTING = 100;
constexpr std::size_t KEPT_SHARES = 256;

constinit std::mutex interpreterLock;
constinit thread_local bool holdsLock = false;
constinit thread_local int nesting = 0;

void TakeLock() {
    interpreterLock.lock();
    holdsLock = true;
}

void DropLock() {
    holdsLock = false;
    interpreterLock.unlock();
}

struct Body {
    void (*run)(lua_State*, void*);
    void* context;
};

int RunBody(lua_State* L) {
    const Body body = *static_cast<const Body*>(lua_touserdata(L, 1));
    lua_pop(L, 1);
    body.run(L, body.context);
    return 0;
}

/// An error that has come back through the game has its traceback already.
int AddTraceback(lua_State* L) {
    const char* message = luaL_tolstring(L, 1, nullptr);
    if (std::string_view(message).find("stack traceback:") == std::string_view::npos) luaL_traceback(L, L, message, 1);
    return 1;
}

int NewAnchoredThread(lua_State* L) {
    lua_newthread(L);
    lua_pushvalue(L, -1);
    lua_pushinteger(L, luaL_ref(L, LUA_REGISTRYINDEX));
    return 2;
}

}  // namespace

Locked::Locked() : m_taken(!holdsLock) {
    if (m_taken) TakeLock();
}

Locked::~Locked() {
    if (m_taken) DropLock();
}

Unlocked::Unlocked() {
    DropLock();
}

Unlocked::~Unlocked() {
    TakeLock();
}

/// One call into Lua. A worker thread gets a stack of its own, since the main thread's may be in the middle of a call.
class Interpreter::Entry {
public:
    explicit Entry(Interpreter& owner) : m_owner(owner), m_state(owner.m_main) {
        if (nesting == MAX_NESTING) Fail("stack overflow: the game and the module call each other without end");
        if (std::this_thread::get_id() != owner.m_mainThread) MakeOwnStack();
        ReserveStack(m_state);
        m_top = lua_gettop(m_state);
        ++nesting;
        ++owner.m_entries;
        owner.NoteChange();
    }

    ~Entry() {
        lua_settop(m_state, m_top);
        if (m_ownStack != LUA_NOREF) luaL_unref(m_owner.m_spare, LUA_REGISTRYINDEX, m_ownStack);
        --nesting;
        --m_owner.m_entries;
        m_owner.NoteChange();
        m_owner.CloseIfIdle();
        m_owner.ReleaseCollected();
    }

    lua_State* State() const { return m_state; }

private:
    void MakeOwnStack() {
        lua_State* spare = m_owner.m_spare;
        lua_pushcfunction(spare, &NewAnchoredThread);
        const bool made = lua_pcall(spare, 0, 2, 0) == LUA_OK;
        if (made) {
            m_state = lua_tothread(spare, 1);
            m_ownStack = static_cast<int>(lua_tointeger(spare, 2));
        }
        lua_settop(spare, 0);
        if (!made) throw std::bad_alloc();
    }

    Interpreter& m_owner;
    lua_State* m_state;
    int m_ownStack = LUA_NOREF;
    int m_top = 0;
};

Interpreter::Interpreter() : m_main(luaL_newstate()) {
    if (!m_main) throw std::bad_alloc();
    // A handle that the game gives the script is a small userdata that keeps a game object alive, and most of them
    // are dropped within the frame that made them. The generational collector frees those at its next minor cycle;
    // the incremental one counts only their own few bytes and lets them, and the objects that they hold, pile up to
    // several times what is in use.
    lua_gc(m_main, LUA_GCGEN, 0, 0);
    *static_cast<Interpreter**>(lua_getextraspace(m_main)) = this;
    m_spare = lua_newthread(m_main);
    luaL_ref(m_main, LUA_REGISTRYINDEX);
}

Interpreter::~Interpreter() {
    Close();
}

bool Interpreter::Run(void (*body)(lua_State*, void*), void* context) {
    const Locked lock;
    if (m_closed) return false;

    const Entry entry(*this);
    lua_State* L = entry.State();
    Body call = {body, context};
    lua_pushcfunction(L, &AddTraceback);
    lua_pushcfunction(L, &Guarded<RunBody>);
    lua_pushlightuserdata(L, &call);
    if (lua_pcall(L, 1, 0, -3) != LUA_OK) throw ScriptError(std::string(TextAt(L, -1)));
    return true;
}

void Interpreter::Close() {
    const Locked lock;
    m_closed = true;
    CloseIfIdle();
    ReleaseCollected();
}

void Interpreter::CloseIfIdle() {
    if (!m_closed || m_entries > 0 || !m_main) return;
    m_spare = nullptr;
    lua_close(std::exchange(m_main, nullptr));
    ReleaseLater(std::make_shared<Declarations>(std::exchange(declared, {})));
    ReleaseLater(std::make_shared<std::deque<Ref<void>>>(std::exchange(m_kept, {})));
}

void Interpreter::ReleaseLater(Ref<void> share) {
    if (share.use_count() > 0) m_collected.push_back(std::move(share));
}

void Interpreter::ReleaseCollected() {
    if (m_collected.empty()) return;
    NoteChange();
    std::vector<Ref<void>> collected = std::exchange(m_collected, {});
    const Unlocked unlocked;
    collected.clear();
}

const Ref<bool>& Interpreter::UntilNextChange() {
    if (!m_untilNextChange) m_untilNextChange = std::make_shared<bool>(false);
    return m_untilNextChange;
}

void Interpreter::NoteChange() {
    if (m_untilNextChange) *std::exchange(m_untilNextChange, nullptr) = true;
}

void Interpreter::KeepForAWhile(Ref<void> share) {
    m_kept.push_back(std::move(share));
    if (m_kept.size() <= KEPT_SHARES) return;
    ReleaseLater(std::move(m_kept.front()));
    m_kept.pop_front();
}

Anchor::Anchor(lua_State* L, int index) : m_owner(Interpreter::Of(L).shared_from_this()) {
    lua_pushvalue(L, index);
    m_reference = luaL_ref(L, LUA_REGISTRYINDEX);
}

Anchor::~Anchor() {
    const Locked lock;
    if (m_owner->m_spare) luaL_unref(m_owner->m_spare, LUA_REGISTRYINDEX, m_reference);
}

}  // namespace lua
