#include "platform/ui/ui_clip.h"

#include <algorithm>

#include "platform/scene/scene_object.h"
#include "platform/ui/ui_rect.h"

namespace {

const ComponentRegistration<UiClip> registration;

}  // namespace

Rect UiClip::ScreenBox() const {
    const UiRect& rect = GetRect();
    const Vector2 min = rect.Area().Min(), max = rect.Area().Max();
    const Vector2 a = rect.LocalToScreen(min), b = rect.LocalToScreen({min.x, max.y});
    const Vector2 c = rect.LocalToScreen(max), d = rect.LocalToScreen({max.x, min.y});
    const auto [left, right] = std::minmax({a.x, b.x, c.x, d.x});
    const auto [bottom, top] = std::minmax({a.y, b.y, c.y, d.y});
    return Rect::FromCorners({left, bottom}, {right, top});
}
