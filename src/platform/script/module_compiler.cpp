#include "platform/script/module_compiler.h"

#include "platform/script/script_error.h"
#include "platform/storage/files.h"

ModuleSources ReadModuleSources(const std::filesystem::path& folder) {
    ModuleSources sources;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".lua") continue;
        sources[entry.path().lexically_relative(folder).generic_string()] = ReadTextFile(entry.path());
    }
    if (sources.empty()) throw ScriptError("There is no .lua file below " + folder.string());
    return sources;
}
