#pragma once

#include <vector>

#include "platform/frame/routine.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene_component.h"

/// The reward burst of the interface: particles such as gems or coins that, after a short pause, fly into a target
/// control such as a currency counter. The screen hears each change of the number in flight, and once that none is
/// left. Which particles vanish at the target, and when, is the effect's own affair.
class GemEffect : public SceneComponent {
public:
    /// Seconds of life below which a particle is drawn to the target.
    static constexpr float PULLED_LIFE = 0.5f;
    /// Each frame a pulled particle goes this many times the frame's length of its way to the target.
    static constexpr float PULL_RATE = 10;

    Ref<ParticleSystem> lizi;
    Ref<Transform> targetPos;
    bool isFly = false;
    int parNumber = 0;
    std::vector<Particle> ps;
    /// Once in each frame in which the number of particles changed.
    Action particleChangedAction;
    /// Once, in the frame the last particle is gone.
    Action endAction;

    /// Allows `count` particles and starts the pause of `flyTime` scaled seconds before they fly.
    void Init(Ref<Transform> target, int count, float flyTime);

    void DescribeFields(FieldVisitor& fields) override;

private:
    void OnFrame() override;
    Routine Fly();
    /// The target's origin, in the particles' space.
    Vector3 TargetInSpace() const;

    float m_fFlyTime = 0.5f;
    int m_iLastParticleCount = 0;
};
