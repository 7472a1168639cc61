/*
 * Turns a lookup that failed into an exception whose text names both the panel's object and the
 * path that was asked for.
 */
#include "boot/panels/panel_parts.h"

#include <stdexcept>

#include <fmt/format.h>

namespace detail {

void ThrowMissingPanelPart(const Transform& root, std::string_view path) {
    throw std::runtime_error(fmt::format("The boot panel {} lacks its part {}", root.Owner().Name(), path));
}

}  // namespace detail
