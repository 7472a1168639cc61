/*
 * Ties a button to a tick mark. A click runs just the added action and leaves the tick as it is;
 * SetActive changes the flag and the mark together.
 */
#include "presentation/ui/tick_box.h"

#include "platform/scene/scene_object.h"
#include "platform/ui/ui_button.h"

TickBox::TickBox(Ref<SceneObject> parentObj, Ref<Transform> tick, Ref<UiButton> btn)
    : m_parentObj(std::move(parentObj)), m_tick(std::move(tick)), m_btn(std::move(btn)) {}

void TickBox::InitBtn(Action action) {
    if (Exists(m_btn)) m_btn->Clicked().Add(std::move(action));
}

void TickBox::SetActive(bool active) {
    m_bActive = active;
    if (Exists(m_tick)) m_tick->Owner().SetActive(active);
}
