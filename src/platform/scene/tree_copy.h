#pragma once

#include <vector>

#include "platform/core/object.h"

class SceneObject;

namespace detail {

/// Copies trees of objects, in the order given, as templates. References into any of them point at the copies.
std::vector<Ref<SceneObject>> CopyAsTemplates(const std::vector<Ref<SceneObject>>& originals);

}  // namespace detail
