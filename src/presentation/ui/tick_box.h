#pragma once

#include "platform/core/delegate.h"

class SceneObject;
class Transform;
class UiButton;

/// A tick box of a screen: a button and the tick mark that shows whether it is ticked.
class TickBox : public Object {
public:
    TickBox(Ref<SceneObject> parentObj, Ref<Transform> tick, Ref<UiButton> btn);

    /// Adds a click listener that calls `action`.
    void InitBtn(Action action);
    /// Shows or hides the tick mark.
    void SetActive(bool active);
    bool active() const { return m_bActive; }

private:
    Ref<SceneObject> m_parentObj;
    Ref<Transform> m_tick;
    Ref<UiButton> m_btn;
    bool m_bActive = false;
};
