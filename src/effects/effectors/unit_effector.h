#pragma once

#include <unordered_map>
#include <vector>

#include "battle/unit_component.h"
#include "effects/effectors/effector.h"
#include "effects/targets/effect_services.h"
#include "platform/core/ordered_map.h"

class EffectData;

namespace OrvixLogic {

/// A unit's effect component: decides whether a configured effect fires (its trigger), on whom (the unit, the target
/// of a hit, or every tower or monster within a radius), and keeps the one effect object that each effect has on this
/// unit. Towers, monsters and summons carry one.
///
/// Delayed effects wait on the battle's millisecond timers, which run on unpaused time and ignore the game speed; the
/// delay is divided by the speed when the effect is scheduled. A delayed effect is dropped when the unit that would
/// receive it is destroyed, and so at every logout.
class UnitEffector : public UnitComponent {
public:
    /// Called on the hitting unit's effector: fires the effect, by its trigger, on `target` or around it, with this
    /// unit as the source. Returns the units reached now; a delayed effect reaches its units later and returns none.
    std::vector<Ref<UnitEntity>> TryAttachEffectToTarget(const Ref<UnitEntity>& target, const Ref<EffectData>& effect,
                                                         EEffectSourceType sourceType);
    /// Called on the receiving unit's effector (or the centre of a range effect): fires the effect on this unit or
    /// around it, by the triggers `None`, `Chance` and `Delay`. `source` is whoever applies it.
    std::vector<Ref<UnitEntity>> TryAttachEffect(const Ref<EffectData>& effect, const Ref<UnitEntity>& source,
                                                 EEffectSourceType sourceType);

    /// Applies the effect once more to this unit, making its effect object on first use.
    virtual void Attach(const Ref<EffectData>& effect, const Ref<UnitEntity>& source, EEffectSourceType sourceType);
    /// Takes back every application of the effect; the effect object stays for the next one.
    virtual void Detach(const Ref<EffectData>& effect);
    /// Restarts the effect's hit count on this unit, then `Detach`.
    void DetachEffect(const Ref<EffectData>& effect);
    /// `DetachEffect` of every effect that has an effect object on this unit.
    void ClearEffect();

    /// Drops the delayed effects that would reach this unit.
    void OnDestroy() override;

    /// The number of completed applications, over all effectors: every unit reached by one application sees the
    /// same value, so that a damage effect may compute its damage once for all of them.
    static int Batch();

    /// Whether a range effect of `unit` reaches invisible monsters: a tower whose controller ignores invisibility,
    /// or a summon whose owner is one.
    static bool IgnoresInvisible(UnitEntity* unit);

private:
    struct EffectEntry {
        Ref<EffectData> effect;
        Ref<IEffector> effector;
    };

    /// Whether the trigger lets the effect fire now. `Delay` is answered by the caller.
    bool Fires(const EffectData& effect, EEffectSourceType sourceType, bool fromHit);
    void ApplyToTarget(const Ref<UnitEntity>& target, const Ref<EffectData>& effect, EEffectSourceType sourceType,
                       std::vector<Ref<UnitEntity>>& reached);
    void ApplyToSelf(const Ref<EffectData>& effect, const Ref<UnitEntity>& source, EEffectSourceType sourceType,
                     std::vector<Ref<UnitEntity>>& reached);
    /// Every unit of the effect's target type around `center`, each `Attach`ed; monsters only while visible unless
    /// `ignoreInvisible`.
    void ApplyAround(const UnitEntity& center, const Ref<EffectData>& effect, const Ref<UnitEntity>& source,
                     EEffectSourceType sourceType, bool ignoreInvisible, std::vector<Ref<UnitEntity>>& reached);
    /// Runs `apply` after the effect's delay, unless `receiver` is destroyed first.
    void Delay(const EffectData& effect, UnitEntity& receiver, const Delegate<void()>& apply);

    RangeQueryBuffer m_towerBehaviors;    ///< The tower range queries' results, reused.
    RangeQueryBuffer m_monsterBehaviors;  ///< The monster range queries' results, reused.
    bool m_bDelayPending = false;  ///< Delayed effects have been scheduled on this effector since it last dropped them.
    int m_iQueryDepth = 0;  ///< Range applications running on this effector; a nested one queries into its own buffer.
    /// The hit counts of the `Accumulate` effects that this unit applies, by effect.
    std::unordered_map<ObjectId, int> m_accumulateCountMap;
    /// The effect objects living on this unit, by effect, in the order they were made.
    OrderedMap<ObjectId, EffectEntry> m_effectMap;
};

/// The effect components of the unit kinds; each is what its unit carries.
class MonsterEffector : public UnitEffector {};
class TowerEffector : public UnitEffector {};
class SummonEffector : public UnitEffector {};

}  // namespace OrvixLogic
