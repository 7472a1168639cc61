/*
 * Turns following an unset or expired `Link` into a `std::logic_error`.
 */
#include "platform/core/link.h"

#include <stdexcept>

void detail::ThrowBrokenLink() {
    throw std::logic_error("The object behind this link is not set, or has been freed");
}
