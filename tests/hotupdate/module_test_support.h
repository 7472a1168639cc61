#pragma once

#include <string>

#include "playground/playground.h"
#include "support/test_module.h"

/// Short names for the playground, and `fails(text, function)`, which asserts an error that contains the text.
inline const std::string PLAYGROUND =
    "local World, Unit = Play.World, Play.Unit "
    "local function fails(text, run) local ok, message = pcall(run) "
    "if ok or not message:find(text, 1, true) then error(('expected \"%s\", got: %s'):format(text, message), 2) end "
    "end "
    "local function collect() for _ = 1, 4 do collectgarbage() World.Twice(0) end end ";

inline void RunInPlayground(const std::string& body, const std::string& declarations = "") {
    RunInModule(body, PLAYGROUND + declarations);
}
