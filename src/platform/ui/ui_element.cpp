#include "platform/ui/ui_element.h"

#include <stdexcept>

#include "platform/ui/ui_rect.h"

UiRect& UiElement::GetRect() const {
    UiRect* rect = UiRect::Of(Owner());
    if (!rect) throw std::logic_error("The " + DynamicType().Name() + " of '" + Name() + "' needs a UiRect");
    return *rect;
}
