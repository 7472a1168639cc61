#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

/// What the command line asks for. `orvix --help` describes each.
struct Options {
    bool headless = false;
    bool fast = false;
    std::optional<std::filesystem::path> dataFolder;
    std::optional<std::filesystem::path> packageFolder;
    std::optional<std::filesystem::path> screenshot;
    std::string cdnRoot;
    std::string baseUrl;
    int gameId = 0;
    std::optional<std::int64_t> seed;
    std::optional<double> seconds;
    std::vector<std::string> preferences;  ///< Each is "KEY=VALUE".
};

/// The options; or the exit status, once help, the version or a mistake has been printed.
std::variant<Options, int> ParseOptions(int argc, const char* const* argv);
