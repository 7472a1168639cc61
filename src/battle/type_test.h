#pragma once

#include "platform/core/object.h"
#include "platform/core/type_id.h"

namespace detail {

/// Whether the object is of `type` or derives from it, as far as the described classes tell: a class that no
/// declaration of the game describes is recognised only as itself.
bool IsOfType(const Object& object, TypeId type);

}  // namespace detail
