#pragma once

#include <optional>
#include <string>
#include <string_view>

/// How the framework reads a text resource by name. Resource management, which comes later, supplies the loader.
class TextResources {
public:
    using Loader = std::optional<std::string> (*)(std::string_view name);

    /// Returns the last loader. May be called during static initialisation, and outlasts a reset.
    static Loader SetLoader(Loader loader);

    /// A one-off load, which keeps nothing cached. Nothing when there is no such text, or no loader.
    static std::optional<std::string> Load(std::string_view name);
};
