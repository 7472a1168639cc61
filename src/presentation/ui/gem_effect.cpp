/*
 * Pulls the particles of a burst towards a target and reports their dwindling number. Init starts
 * the routine Fly, which waits, notes the particle count and sets isFly; from then on OnFrame
 * reads the particles, moves those near the end of their life, writes them back and raises the two
 * actions until none is left.
 */
#include "presentation/ui/gem_effect.h"

#include <algorithm>

#include "framework/logging/odebug.h"
#include "platform/frame/frame_clock.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"

namespace {

const ComponentRegistration<GemEffect> registration;

}  // namespace

void GemEffect::Init(Ref<Transform> target, int count, float flyTime) {
    targetPos = std::move(target);
    m_fFlyTime = flyTime;
    isFly = false;
    if (!Exists(lizi)) return ODebug::LogError("The GemEffect of '" + Name() + "' has no particle system");
    // Without a target the gems gather at the burst's own origin, and the screen still hears them go.
    if (!Exists(targetPos)) ODebug::LogError("The GemEffect of '" + Name() + "' has no target to fly to");
    lizi->SetMaxParticles(count);
    StartRoutine(Fly());
}

void GemEffect::DescribeFields(FieldVisitor& fields) {
    fields.Field("lizi", lizi);
}

void GemEffect::OnFrame() {
    if (!isFly) return;
    if (!Exists(lizi)) {
        isFly = false;
        return;
    }
    ps = lizi->GetParticles();
    parNumber = static_cast<int>(ps.size());
    const Vector3 target = TargetInSpace();
    // The cap keeps a long frame from carrying a particle past the target: 1/60 s gives a share of
    // about 0.17, and 0.1 s or more gives 1.
    const float share = std::min(FrameClock::Delta() * PULL_RATE, 1.0f);
    for (Particle& particle : ps) {
        if (particle.lifetime - particle.age < PULLED_LIFE) particle.position = Lerp(particle.position, target, share);
    }
    lizi->SetParticles(ps);
    if (parNumber != m_iLastParticleCount) {
        if (particleChangedAction) particleChangedAction();
        m_iLastParticleCount = parNumber;
    }
    if (parNumber == 0) {
        // The flag is cleared before the call, so the end is announced once for each flight. The
        // change action has already run by then.
        isFly = false;
        if (endAction) endAction();
    }
}

Routine GemEffect::Fly() {
    co_await Wait::Seconds(m_fFlyTime);
    if (!Exists(lizi)) co_return;
    m_iLastParticleCount = lizi->ParticleCount();
    isFly = true;
}

Vector3 GemEffect::TargetInSpace() const {
    // Particles simulated in world space take the target's position as it is; otherwise it has to
    // be converted to the particle system's local space.
    const Vector3 world = Exists(targetPos) ? targetPos->Position() : lizi->GetTransform().Position();
    if (lizi->GetSimulationSpace() == SimulationSpace::World) return world;
    return lizi->GetTransform().PointToLocal(world);
}
