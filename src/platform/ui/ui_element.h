#pragma once

#include "platform/scene/scene_component.h"

class UiRect;

/// The base of the components that need their object to be a rectangle.
class UiElement : public SceneComponent {
public:
    /// Throws `std::logic_error`, naming the object, when its transform is a plain one.
    UiRect& GetRect() const;
};
