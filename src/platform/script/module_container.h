#pragma once

#include <string>
#include <vector>

#include "platform/core/bytes.h"

/// One compiled source file of a module.
struct ModuleChunk {
    std::string path;  ///< Below the module's folder, with "/": "ui/tips.lua".
    Bytes bytecode;
};

/// The bytes of a module: a signature with the format's version, the MD5 of the rest as 32 digits, then each chunk's
/// path and bytecode, each behind its length (32 bits, little-endian).
Bytes PackModule(const std::vector<ModuleChunk>& chunks);

/// Throws `ScriptError` for what is no module, or not a whole one. The interpreter trusts bytecode blindly, so all
/// that it loads comes through here.
std::vector<ModuleChunk> UnpackModule(ByteView module);
