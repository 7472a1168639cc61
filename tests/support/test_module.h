#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/any.h"
#include "platform/script/module_compiler.h"

/// Compiles the sources and starts them as the hot-update module, as the boot would. The reset after each test closes
/// it. A module that fails only logs, as it does in the game.
void StartModule(const ModuleSources& sources);

/// The sample's module with one file more, `name` of `text`, started as above. The file may `require "test.fire"`
/// for a function that fires a server event of plain values, converted as the module converts them.
void StartSampleModule(const std::string& name, std::string_view text);

/// One file, "main.lua", in which `App` is the entry class, declared already.
void StartModule(std::string_view text);

/// Calls a method of the entry object. An error of the module's is thrown, not logged.
void CallModule(std::string_view method, const std::vector<Any>& arguments = {});

/// Starts a module of `declarations`, and runs `body` once start-up is over. Lua's `assert` thus fails the test.
void RunInModule(std::string_view body, std::string_view declarations = "");
