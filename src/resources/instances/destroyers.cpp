#include "resources/instances/destroyers.h"

#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"
#include "resources/resource_mgr.h"

namespace {

const ComponentRegistration<ResInstDestroy> plainRegistration;
const ComponentRegistration<ResInstDelayDestroy> delayRegistration;

}  // namespace

void ResInstDestroy::CheckVisible() {
    WakeOnce(Owner(), m_IsCheckedVisible);
}

void ResInstDestroy::OnDestroy() {
    ResourceMgr::Instance().OnDestroyInstObject(Share(&Owner()));
}

void ResInstDelayDestroy::CheckVisible() {
    WakeOnce(Owner(), m_IsCheckedVisible);
}

void ResInstDelayDestroy::DescribeFields(FieldVisitor& fields) {
    fields.Field("DelayDestroyTime", DelayDestroyTime);
}

void ResInstDelayDestroy::OnStart() {
    Owner().DestroyAfter(DelayDestroyTime);
}

void ResInstDelayDestroy::OnDestroy() {
    ResourceMgr::Instance().OnDestroyInstObject(Owner().InstanceId());
}

void WakeOnce(SceneObject& object, bool& done) {
    if (std::exchange(done, true) || !Exists(&object) || object.IsActive()) return;
    const Ref<SceneObject> kept = Share(&object);
    object.SetActive(true);
    object.SetActive(false);
}
