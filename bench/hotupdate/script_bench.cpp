/*
 * Measures what it costs to call a script's method from C++ through the ITicker interface,
 * relative to calling the same Lua function directly. Both sides run the text in UPDATE with the
 * same arguments, so the ratio shows the forwarding and not the work of the function.
 */
#include <fmt/format.h>
#include <lua.hpp>

#include "hotupdate/hot_mgr.h"
#include "platform/script/module_compiler.h"
#include "support/figure.h"
#include "ticker/ticker.h"

namespace {

constexpr float STEP = 1.0f / 30, SPEED = 2;
constexpr std::string_view UPDATE =
    "function(self, deltaTime, gameSpeed) self.time = self.time + deltaTime * gameSpeed end";

double BareCall() {
    const std::unique_ptr<lua_State, void (*)(lua_State*)> owner(luaL_newstate(), &lua_close);
    lua_State* L = owner.get();
    // Leaves the function at stack index 1 and its `self` table at 2. Each iteration pushes copies
    // of both, which the call consumes, so the originals stay for the next.
    if (luaL_dostring(L, fmt::format("return {}, {{time = 0}}", UPDATE).c_str())) {
        throw std::runtime_error(lua_tostring(L, -1));
    }
    return NanosecondsPerIteration([L](benchmark::State& state) {
        for (auto _ : state) {
            lua_pushvalue(L, 1);
            lua_pushvalue(L, 2);
            lua_pushnumber(L, STEP);
            lua_pushnumber(L, SPEED);
            lua_pcall(L, 3, 0, 0);
        }
    });
}

double ForwardedCall() {
    const std::string text = fmt::format(R"(
        local App = class("OrvixHot.OrvixHotFixApp", ITicker)
        App.Update = {}
        function App:Init() self.time, ITicker.s_registered = 0, self end)",
                                         UPDATE);
    hotMgr::InitFrom([&] { return CompileModule({{"main.lua", text}}); });
    // Empties the slot while taking the listener, so that a later call cannot mistake this one for
    // its own.
    const Ref<ITicker> ticker = std::exchange(ITicker::s_registered, nullptr);
    if (!ticker) throw std::runtime_error("The module has not registered its listener");
    return NanosecondsPerIteration([&](benchmark::State& state) {
        for (auto _ : state) {
            ticker->Update(STEP, SPEED);
        }
    });
}

/// A call through an adaptor, over a bare protected call of the same function.
const Figure call("script.call", "x", [] { return ForwardedCall() / BareCall(); });

}  // namespace
