/*
 * Keeps one process-wide loader. `constinit` makes it null before any dynamic initialiser runs, so
 * an early `SetLoader` is not overwritten.
 */
#include "framework/text_resources.h"

#include <utility>

namespace {

constinit TextResources::Loader currentLoader = nullptr;

}  // namespace

TextResources::Loader TextResources::SetLoader(Loader loader) {
    return std::exchange(currentLoader, loader);
}

std::optional<std::string> TextResources::Load(std::string_view name) {
    return currentLoader ? currentLoader(name) : std::nullopt;
}
