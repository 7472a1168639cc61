#pragma once

#include <vector>

#include "battle/unit_entity.h"
#include "config/enums/buff_enums.h"
#include "effects/buffs/buff_types.h"
#include "effects/buffs/ubuff_data_store.h"

class BuffData;

namespace OrvixLogic {

/// Hears of the buffs of one unit: the buff views, the monster's controller, rune-stone and cycle-skill effects.
/// Listeners are called from the last registered to the first. `target` is the unit that carries the buff.
class IUnitBuffCallback {
public:
    virtual ~IUnitBuffCallback() = default;

    virtual void OnBuffAttached(const Ref<UnitEntity>& source, UBuffDataStore& data, UnitEntity& target) = 0;
    virtual void OnBuffRefresh(const Ref<UnitEntity>& source, UBuffDataStore& data, UnitEntity& target) = 0;
    /// Each time the buff's effect and hook are applied.
    virtual void OnBuffTrigger(const Ref<UnitEntity>& source, UBuffDataStore& data, UnitEntity& target) = 0;
    virtual void OnBuffDetached(UBuffDataStore& data, UnitEntity& target, EBuffDetachType type) = 0;
};

/// The hook that whoever attaches a buff may pass with it. `self` is the unit that carries the buff. The hook runs
/// before the buff's effect on an attach, and before its removal on a detach.
class IBuffEffectCallback {
public:
    virtual ~IBuffEffectCallback() = default;

    virtual void OnAttach(UnitEntity& self, UBuffDataStore& data) = 0;
    virtual void OnDetach(UnitEntity& self, UBuffDataStore& data) = 0;
};

/// A unit's buffs: at most one instance per buff group. A buff is matched by its group, whatever its priority, and
/// durations are seconds.
class IUnitBuffController {
public:
    virtual ~IUnitBuffController() = default;

    /// The debuff bits of the last tick: bit 1 << (`EMonsterDebuffType` + 1) for each kind a live buff carries.
    virtual int CurrentDebuffMask() const = 0;
    /// The live list in attach order.
    virtual const std::vector<Ref<UBuffDataStore>>& BuffList() const = 0;
    /// Attached at once, with no hook.
    virtual void AttachBuff(const Ref<BuffData>& buff, const Ref<UnitEntity>& source, float duration) = 0;
    virtual void AttachBuff(const Ref<BuffData>& buff, const Ref<UnitEntity>& source, float duration,
                            bool attachIfFirstly) = 0;
    virtual void AttachBuff(const Ref<BuffData>& buff, const Ref<UnitEntity>& source, float duration,
                            bool attachIfFirstly, const Ref<IBuffEffectCallback>& callback) = 0;
    /// A `Manual` detach; nothing, and nobody told, when the group is free.
    virtual void DetachBuff(const Ref<BuffData>& buff) = 0;
    virtual Ref<UBuffDataStore> GetBuff(const Ref<BuffData>& buff) const = 0;
    virtual bool HasBuff(const Ref<BuffData>& buff) const = 0;
    /// Detaches the buffs of exactly that type (`All` matches only buffs typed `All`); removes those that are
    /// `OneOff`, or all of them with `ignoreResident`, and keeps the other resident ones, detached.
    virtual void ClearBuffByType(EBuffType buffType, bool ignoreResident) = 0;
    /// The same for every buff.
    virtual void ClearAllBuff(bool ignoreResident) = 0;
};

}  // namespace OrvixLogic
