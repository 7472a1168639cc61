#include "platform/scene/platform_object.h"

#include <map>
#include <typeinfo>

#include "platform/core/process_state.h"
#include "platform/core/scope_exit.h"
#include "platform/frame/frame_clock.h"
#include "platform/frame/frame_loop.h"

namespace {

std::multimap<double, Weak<PlatformObject>> doomed;  ///< By the scaled time at which each is due.

void DestroyDue() {
    while (!doomed.empty() && doomed.begin()->first <= FrameClock::ExactTime()) {
        const Ref<PlatformObject> object = doomed.extract(doomed.begin()).mapped().lock();
        if (object) FrameLoop::Guard([&] { object->DestroyNow(); });
    }
}

const FrameHook destroyBeforeDrawing(FramePhase::Destruction, &DestroyDue);
const FrameHook destroyAfterDrawing(FramePhase::Cleanup, &DestroyDue);
const ResetHook forgetDoomed(ResetStage::Platform, [] { doomed.clear(); });

}  // namespace

bool PlatformObject::IsA(TypeId type) const {
    if (!type.Native()) return type == DynamicType();
    // Standard C++ cannot cast to a type that is a value, so this asks what a catch clause of that type would.
    void* whole = const_cast<void*>(dynamic_cast<const void*>(this));
    return type.Native()->__do_catch(&typeid(*this), &whole, 1);
}

void PlatformObject::DestroyAfter(float seconds) {
    if (!HasBegunDestruction()) doomed.emplace(FrameClock::ExactTime() + (seconds > 0 ? seconds : 0), Share(this));
}

void PlatformObject::DestroyNow() {
    if (HasBegunDestruction()) return;
    const Ref<void> self = Lifetime().lock();
    m_stage = Stage::Dismantling;
    const ScopeExit finish([this] { m_stage = Stage::Destroyed; });
    Dismantle();
}
