/*
 * Turns a rectangle's path into a screen point and taps there through the shared pointer.
 */
#include "support/touches.h"

#include <stdexcept>

#include "platform/scene/scenes.h"
#include "platform/ui/pointer.h"
#include "platform/ui/ui_rect.h"
#include "support/frames.h"

Vector2 ScreenCenterOf(std::string_view path) {
    const Ref<SceneObject> object = Scenes::FindObject(path);
    // A missing object and an object without a rectangle both end in the same exception, before
    // any tap is sent.
    const UiRect* rect = object ? UiRect::Of(*object) : nullptr;
    if (!rect) throw std::invalid_argument("No rectangle is shown at " + std::string(path));
    return rect->LocalToScreen(rect->Area().Center());
}

void TapOn(std::string_view path) {
    Pointer::Tap(ScreenCenterOf(path));
    RunFrames();
}
