#include "support/test_module.h"

#include <fmt/format.h>

#include "hotupdate/hot_mgr.h"
#include "hotupdate/ref_type.h"
#include "platform/script/script_class.h"
#include "platform/script/script_error.h"
#include "support/paths.h"

void StartModule(const ModuleSources& sources) {
    Bytes module = CompileModule(sources);
    hotMgr::InitFrom([&] { return module; });
}

namespace {

/// `require "test.fire"`: fires a server event of the plain values that the sample server sends, converted as the
/// module converts them; a value that does not convert fails the test.
constexpr char FIRE[] = R"(
local ServerValues = require "game.server_values"

return function(name, ...)
    local typed = ServerValues.Convert(name, {...}, select("#", ...))
    assert(typed, name .. " converts")
    Drovik.Event.fireOut(name, typed)
end
)";

}  // namespace

void StartSampleModule(const std::string& name, std::string_view text) {
    ModuleSources sources = ReadModuleSources(SourcePath("sample/module"));
    sources["test/fire.lua"] = FIRE;
    sources[name] = text;
    StartModule(sources);
}

// The declaration shares the first line, so that errors give the lines of `text`.
void StartModule(std::string_view text) {
    StartModule(ModuleSources{{"main.lua", fmt::format("local App = class 'OrvixHot.OrvixHotFixApp' {}", text)}});
}

void CallModule(std::string_view method, const std::vector<Any>& arguments) {
    const ScriptClass* type = hotMgr::refType ? hotMgr::refType->GetClass() : nullptr;
    const Ref<ScriptMethod> found = type ? type->FindMethod(method) : nullptr;
    if (!found) throw ScriptError(fmt::format("The module has not loaded, or has no {}", method));
    found->Invoke(hotMgr::refType->GetInstance().get(), arguments);
}

void RunInModule(std::string_view body, std::string_view declarations) {
    StartModule(fmt::format("{} function App:RunTest() {}\nend", declarations, body));
    CallModule("RunTest");
}
