#pragma once

#include <cstddef>

#include "battle/enhance_unit.h"
#include "effects/targets/effect_services.h"
#include "platform/core/log_sink.h"

namespace OrvixLogic {

class SummonBehavior;

/// Raises an event on a summon's or its trigger's listeners, the last registered first. A listener's exception is
/// logged and the walk goes on: a failing listener of the module would otherwise cut a blast or the end of a lifetime
/// short, before the trigger's wait or the destruction, and the summon would fail again at every step.
template <class CB, class Method, class... Args>
void NotifyBackwardGuarded(const ListenerRegistry<CB>& listeners, Method method, Args&&... args) {
    WalkBackward(listeners.m_allRegistedCB, [&](CB& listener) { RunGuarded([&] { (listener.*method)(args...); }); });
}

/// Hears that monsters came within a summon's trigger range: the summon itself, and the module.
class ISummonControllerCallback {
public:
    virtual ~ISummonControllerCallback() = default;

    virtual void OnBlast() = 0;
};

/// A summon's trigger: every 0.5 s of game time it looks for monsters within the row's trigger range and, when one
/// that it may see is there, tells its listeners, the last registered first. The first look is in the summon's first
/// step; since the wait is only counted down while above 0, each later look comes one step after the step that ended
/// the wait, also when a listener failed. A destroyed summon looks no more, also in the step that destroyed it.
class SummonController : public EnhanceUnitComponent<ISummonControllerCallback> {
public:
    /// Monsters that one look considers, the first ones of the query.
    static constexpr std::size_t OVERLAP_SIZE = 10;

    void Awake() override;
    void Start() override;
    void Update(float deltaTime, float gameSpeed) override;

    /// Whether invisible monsters set it off: while its owner is a tower whose targeting ignores invisibility.
    bool IgnoreInvisible() const;

    float CooldownTimer() const { return m_fCooldownTimer; }
    float TriggerRange() const { return m_fTriggerRange; }

private:
    /// A valid, alive monster in range that it may see.
    bool AnyTarget();

    float m_fCooldownTimer = 0;           ///< Seconds of game time to the next look.
    float m_fTriggerRange = 0;            ///< World units, from the row at `Start`.
    SummonBehavior* m_summon = nullptr;   ///< Its unit, which holds it.
    RangeQueryBuffer m_monsterBehaviors;  ///< The query's results, reused; only the first `OVERLAP_SIZE` count.
};

}  // namespace OrvixLogic
