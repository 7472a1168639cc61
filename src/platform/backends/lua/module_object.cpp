#include "platform/backends/lua/module_object.h"

#include "platform/backends/lua/module_class.h"
#include "platform/backends/lua/module_function.h"

namespace lua {
namespace {

using reflection::Adaptor;
using reflection::AdaptorFactory;
using reflection::ModuleObject;

constinit const PrivateTable PEERS("k");   ///< From a table to its `Peer`.
constinit const PrivateTable TABLES("v");  ///< From the id of a `TableObject` to its table.
constinit const PrivateTable HELD;         ///< The tables that the game holds, as keys.

class TableObject final : public ModuleObject {
public:
    /// `type` is null for a plain table, which has no methods.
    TableObject(lua_State* L, const ModuleClass* type) : m_id(type ? type->id : TypeId::OfModuleClass("table")) {
        for (const Ref<ModuleClass>& declared : Interpreter::Of(L).declared.classes) {
            if (declared.get() == type) m_class = declared;
        }
    }

    TypeId DynamicType() const override { return m_id; }

    Ref<reflection::ModuleMethod> FindMethod(std::string_view name,
                                             std::optional<std::size_t> parameterCount) override {
        const Ref<const ModuleClass> type = m_class.lock();
        return type ? type->FindMethod(name, parameterCount) : nullptr;
    }

    Box Invoke(reflection::ModuleMethod& method, const reflection::Signature& signature,
               reflection::Arguments arguments) override {
        return static_cast<ModuleMethod&>(method).CallOn(this, signature, arguments);
    }

private:
    TypeId m_id;
    Weak<const ModuleClass> m_class;
};

/// A table's side of the game. Its user value is the handle of the game's base class, once that was needed.
struct Peer {
    Ref<TableObject> object;
    Ref<Adaptor> adaptor;
    Ref<bool> collected;

    /// The adaptor has a share in the object.
    bool IsHeldByGame() const { return adaptor.use_count() > 1 || object.use_count() > (adaptor ? 2 : 1); }
};

int CollectPeer(lua_State* L) {
    Peer peer = std::exchange(*Userdata<Peer>::At(L, 1), {});
    if (peer.collected) *peer.collected = true;
    Interpreter::Of(L).ReleaseLater(std::move(peer.object));
    Interpreter::Of(L).ReleaseLater(std::move(peer.adaptor));
    return 0;
}

void SetHeld(lua_State* L, int table, bool held) {
    lua_pushvalue(L, table);
    held ? lua_pushboolean(L, true) : lua_pushnil(L);
    HELD.Set(L);
}

/// Pushes a new peer for the table. `adaptor` is an empty one of the game's making, or null.
Peer& PushNewPeer(lua_State* L, int table, Ref<Adaptor> adaptor) {
    static constexpr luaL_Reg METAMETHODS[] = {{"__gc", Guarded<CollectPeer>}};
    const ModuleClass* type = ClassOfObjectAt(L, table);
    const Ref<TableObject> object = Make<TableObject>(L, type);
    if (type && !type->adaptors.empty()) {
        if (!adaptor) {
            const Unlocked unlocked;  // The base class's constructor is the game's.
            adaptor = type->adaptors.front()->makeEmpty();
        }
        adaptor->SetModuleObject(object);
        for (const AdaptorFactory* factory : type->adaptors) {
            adaptor->AddFacet(*factory);
        }
    }
    Peer& peer = Userdata<Peer>::Push(L, {object, std::move(adaptor), nullptr}, METAMETHODS, "peer");
    lua_pushvalue(L, table);
    lua_pushvalue(L, -2);
    PEERS.Set(L);
    lua_pushinteger(L, static_cast<lua_Integer>(object->InstanceId()));
    lua_pushvalue(L, table);
    TABLES.Set(L);
    return peer;
}

Peer& PushPeer(lua_State* L, int table) {
    ReserveStack(L);
    lua_pushvalue(L, table);
    if (PEERS.Get(L) && Userdata<Peer>::At(L, -1)->object) return *Userdata<Peer>::At(L, -1);
    lua_pop(L, 1);
    return PushNewPeer(L, table, nullptr);
}

/// The peer of a table that is about to cross. The copy counts as the game's hold until the game has its own.
Peer Cross(lua_State* L, int index) {
    index = lua_absindex(L, index);
    const Peer peer = PushPeer(L, index);
    lua_pop(L, 1);
    SetHeld(L, index, true);
    return peer;
}

Ref<Object> WholeOf(const Peer& peer) {
    return peer.adaptor ? Ref<Object>(peer.adaptor, &peer.adaptor->WholeObject()) : peer.object;
}

void WatchCollections(lua_State* L);

int AfterCollection(lua_State* L) {
    PEERS.Push(L);
    for (lua_pushnil(L); lua_next(L, -2); lua_pop(L, 1)) {
        SetHeld(L, lua_gettop(L) - 1, Userdata<Peer>::At(L, -1)->IsHeldByGame());
    }
    WatchCollections(L);
    return 0;
}

/// Leaves a piece of garbage whose finaliser runs at the end of the next collection.
void WatchCollections(lua_State* L) {
    struct Bait {};
    static constexpr luaL_Reg METAMETHODS[] = {{"__gc", Guarded<AfterCollection>}};
    Userdata<Bait>::Push(L, {}, METAMETHODS, "bait");
    lua_pop(L, 1);
}

/// `attach(adaptor, Class, ...)`: a new instance whose game part is an adaptor that the game has made.
int Attach(lua_State* L) {
    const Handle* handle = HandleAt(L, 1);
    Adaptor* adaptor = handle && handle->Find() ? Adaptor::Of(handle->object) : nullptr;
    if (!adaptor || adaptor->GetModuleObject()) Fail("attach takes an empty adaptor, not {}", Describe(L, 1));
    const ModuleClass* type = ClassAt(L, 2);
    if (!type || type->adaptors.empty() || *type->adaptors.front()->adaptorType != typeid(*handle->object)) {
        Fail("{} cannot be attached to {}", Describe(L, 2), Describe(L, 1));
    }
    type->PushBlankInstance(L);
    lua_replace(L, 2);
    PushNewPeer(L, 2, Ref<Adaptor>(handle->place.owner, adaptor));
    lua_pop(L, 1);
    SetHeld(L, 2, true);
    type->RunConstructor(L, 2);
    return 1;
}

}  // namespace

Ref<ModuleObject> ModuleObjectAt(lua_State* L, int index) {
    return Cross(L, index).object;
}

Ref<Object> ShareModuleObject(lua_State* L, int index) {
    return WholeOf(Cross(L, index));
}

Ref<void> ModuleObjectAs(lua_State* L, int index, const Type& type) {
    if (type.native && *type.native == typeid(Object)) return ShareModuleObject(L, index);
    if (type.native && *type.native == typeid(ModuleObject)) return ModuleObjectAt(L, index);
    const ModuleClass* moduleClass = ClassOfObjectAt(L, index);
    if (!moduleClass || !moduleClass->Implements(type)) return nullptr;
    const Ref<Adaptor> adaptor = Cross(L, index).adaptor;
    return Ref<void>(adaptor, adaptor->PartOfType(type));
}

bool PushModuleObject(lua_State* L, const ModuleObject& object) {
    TABLES.Push(L);
    const bool found = lua_rawgeti(L, -1, static_cast<lua_Integer>(object.InstanceId())) != LUA_TNIL;
    lua_replace(L, -2);
    if (!found) lua_pop(L, 1);
    return found;
}

bool PushIfOfModule(lua_State* L, const Object& object) {
    if (typeid(object) == typeid(TableObject)) return PushModuleObject(L, static_cast<const TableObject&>(object));
    if (typeid(object) == typeid(ModuleFunction)) {
        const Anchor& function = static_cast<const ModuleFunction&>(object).Function();
        if (&function.Owner() != &Interpreter::Of(L)) return false;
        function.Push(L);
        return true;
    }
    if (!object.DynamicType().IsModuleClass()) return false;
    const Adaptor* adaptor = Adaptor::Of(&object);
    return adaptor && PushModuleObject(L, *adaptor->GetModuleObject());
}

/// The handle has no share in the adaptor, which would count as the game's. It keeps the table alive instead.
bool PushGamePart(lua_State* L, int index) {
    const ModuleClass* type = ClassOfObjectAt(L, index);
    if (!type || !type->hasGameBase) return false;
    Peer& peer = PushPeer(L, index);
    if (lua_getiuservalue(L, -1, 1) == LUA_TNIL) {
        lua_pop(L, 1);
        const Type& base = *type->adaptors.front()->adapted;
        peer.collected = std::make_shared<bool>(false);
        PushHandle(L, base, peer.adaptor->PartOfType(base), {.expired = peer.collected});
        lua_pushvalue(L, index);
        lua_setiuservalue(L, -2, 1);
        lua_pushvalue(L, -1);
        lua_setiuservalue(L, -3, 1);
    }
    lua_replace(L, -2);
    return true;
}

void OpenModuleObjects(lua_State* L) {
    lua_register(L, "attach", &Guarded<Attach>);
    WatchCollections(L);
}

}  // namespace lua
