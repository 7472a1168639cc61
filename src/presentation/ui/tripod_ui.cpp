/*
 * Forwards placing, showing and icon changes to the transform given to Init and the image found
 * from it. Before Init, or once the target is gone, the setters do nothing and the getters return
 * a default vector.
 */
#include "presentation/ui/tripod_ui.h"

#include "framework/logging/odebug.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_image.h"

namespace {

const ComponentRegistration<TripodUI> registration;

}  // namespace

void TripodUI::Init(Ref<Transform> trans) {
    m_trans = std::move(trans);
    // A null transform gives a null icon too, so both cases end in the error line below and
    // SetIcon then has no effect.
    m_icon = Exists(m_trans) ? m_trans->Owner().FindComponentBelow<UiImage>() : nullptr;
    if (!m_icon) ODebug::LogError("The TripodUI of '" + Name() + "' has no image to show its icon");
}

void TripodUI::SetIcon(Ref<Sprite> sprite) {
    if (Exists(m_icon)) m_icon->SetSprite(std::move(sprite));
}

void TripodUI::SetActive(bool active) {
    if (Exists(m_trans)) m_trans->Owner().SetActive(active);
}

Vector3 TripodUI::localPosition() const {
    return Exists(m_trans) ? m_trans->LocalPosition() : Vector3();
}

void TripodUI::SetlocalPosition(Vector3 value) {
    if (Exists(m_trans)) m_trans->SetLocalPosition(value);
}

Vector3 TripodUI::localScale() const {
    return Exists(m_trans) ? m_trans->LocalScale() : Vector3();
}

void TripodUI::SetlocalScale(Vector3 value) {
    if (Exists(m_trans)) m_trans->SetLocalScale(value);
}

void TripodUI::DescribeFields(FieldVisitor& fields) {
    fields.Field("id", id);
}
