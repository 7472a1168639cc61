#pragma once

#include "platform/core/object.h"

/// For an object that `Make` is constructing on this thread: a flag that is set if a constructor throws, after which
/// a share in the object keeps only its memory. Null for any other object.
Ref<const bool> WatchConstruction(const Object& object);
