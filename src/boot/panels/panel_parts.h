#pragma once

#include <string_view>
#include <type_traits>

#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace detail {

/// Throws `std::runtime_error`: a boot panel without its parts is content that is wrong.
[[noreturn]] void ThrowMissingPanelPart(const Transform& root, std::string_view path);

}  // namespace detail

/// A boot panel's part at `path` below `root`, active or not: its component of type `T`, or the object itself.
template <class T>
Ref<T> FindPanelPart(Transform& root, std::string_view path) {
    const Ref<Transform> found = root.FindChild(path);
    if (!found) detail::ThrowMissingPanelPart(root, path);
    if constexpr (std::is_same_v<T, SceneObject>) {
        return Share(&found->Owner());
    } else {
        Ref<T> part = found->Owner().template FindComponent<T>();
        if (!part) detail::ThrowMissingPanelPart(root, path);
        return part;
    }
}
