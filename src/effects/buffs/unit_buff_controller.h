#pragma once

#include <unordered_map>
#include <vector>

#include "battle/enhance_unit.h"
#include "effects/buffs/buff_callbacks.h"

class EffectData;

namespace OrvixLogic {

/// The timed buffs and debuffs of one tower or monster. A buff group holds one instance at most; a buff of an
/// occupied group replaces it, refreshes it or is dropped by priority and cover type. Each fixed step counts down
/// every instance, repeats the effect of those with an interval, lets expired ones go, and rebuilds the debuff mask
/// that the monster's health and the skills read.
///
/// A buff's effect goes through the unit's effector and its owner hook is called, the hook first, whenever the buff
/// is attached (at once, or at an interval) and once when it is detached. The listeners hear of every attach, refresh,
/// trigger and detach, the last registered first.
class UnitBuffController : public EnhanceUnitComponent<IUnitBuffCallback>, public IUnitBuffController {
public:
    void Awake() override;
    void Start() override;
    /// A destroyed unit lets all its buffs go, residents too, as `ClearAllBuff` (true) would.
    void OnDestroy() override;
    /// Counts down, repeats and expires the buffs, and rebuilds the mask. Buffs that run with the game speed, and
    /// every debuff, count `deltaTime` × `gameSpeed`; the others `deltaTime` alone.
    void Update(float deltaTime, float gameSpeed) override;

    int CurrentDebuffMask() const override { return m_currentDebuffMask; }
    const std::vector<Ref<UBuffDataStore>>& BuffList() const override { return m_buffDataList; }
    void AttachBuff(const Ref<BuffData>& buff, const Ref<UnitEntity>& source, float duration) override;
    void AttachBuff(const Ref<BuffData>& buff, const Ref<UnitEntity>& source, float duration,
                    bool attachIfFirstly) override;
    /// A higher priority replaces the group's instance, a lower one is dropped; at the same priority the cover type
    /// decides: `Refresh` takes the new source, hook and duration and applies nothing again, `NonOverride` keeps the
    /// instance, `DetachOld` replaces it. A null buff is logged and ignored.
    void AttachBuff(const Ref<BuffData>& buff, const Ref<UnitEntity>& source, float duration, bool attachIfFirstly,
                    const Ref<IBuffEffectCallback>& callback) override;
    void DetachBuff(const Ref<BuffData>& buff) override;
    Ref<UBuffDataStore> GetBuff(const Ref<BuffData>& buff) const override;
    bool HasBuff(const Ref<BuffData>& buff) const override;
    void ClearBuffByType(EBuffType buffType, bool ignoreResident) override;
    void ClearAllBuff(bool ignoreResident) override;

    void DetachBuff(const Ref<BuffData>& buff, EBuffDetachType type);

    /// The debuff bits that one instance's effect gives.
    static int DebuffBits(const UBuffDataStore& data);

protected:
    /// The owner hook, when the instance has one. The unit kinds add the buff's effect.
    virtual void Attach(UBuffDataStore& data, const Ref<UnitEntity>& source);
    virtual void Detach(UBuffDataStore& data);

    /// The buff's effect through the unit's effector, when it has one; for the unit kinds' `Attach` and `Detach`.
    void AttachEffect(UBuffDataStore& data, const Ref<UnitEntity>& source);
    void DetachEffect(UBuffDataStore& data);

    /// The attach rule with a duration that the unit kind has already adjusted. A replacement goes through it again,
    /// not through `AttachBuff`, so that it is not adjusted twice.
    void AttachByRule(const Ref<BuffData>& buff, const Ref<UnitEntity>& source, float duration, bool attachIfFirstly,
                      const Ref<IBuffEffectCallback>& callback);

    void OnBuffAttach(UBuffDataStore& data, const Ref<UnitEntity>& source);
    void OnBuffRefresh(UBuffDataStore& data, const Ref<UnitEntity>& source);
    void OnBuffTrigger(UBuffDataStore& data, const Ref<UnitEntity>& source);
    void OnBuffDetach(UBuffDataStore& data, EBuffDetachType type);

    /// By the instance's group.
    std::unordered_map<int, Ref<UBuffDataStore>> m_buffDataStoreMap;
    std::vector<Ref<UBuffDataStore>> m_buffDataList;
    int m_currentDebuffMask = 0;
    std::vector<Ref<UBuffDataStore>> m_tmpBuffDataList;  ///< `Update`'s copy of the list, kept for its capacity.

private:
    /// Whether the instance is still its group's: one that a call has removed meanwhile is not.
    bool IsHeld(const UBuffDataStore& data) const;
    void Remove(const UBuffDataStore& data);
    void Trigger(UBuffDataStore& data, const Ref<UnitEntity>& source);
    void Tick(UBuffDataStore& data, float deltaTime, float gameSpeed);
    /// Detaches each listed instance of the type, or every one, and removes it unless it is resident and kept.
    void Clear(bool ignoreResident, bool everyType, EBuffType buffType);
};

}  // namespace OrvixLogic
