#pragma once

#include "platform/math/rect.h"
#include "platform/ui/ui_element.h"

/// While it runs, the objects below it are neither seen nor touched outside its rectangle.
class UiClip : public UiElement {
public:
    /// The upright box around the rectangle, in screen points.
    Rect ScreenBox() const;
};
