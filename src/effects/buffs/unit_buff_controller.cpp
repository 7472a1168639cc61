/*
 * Keeps the buffs of one unit in a map by group id, for lookups, and in a list, for walking; an
 * instance is entered in both and removed from both. An attach goes through `AttachByRule` and,
 * unless it is told to wait, on to `Trigger`, while `Tick` repeats or expires what is held. Hooks,
 * effects and listeners may call back into the controller at nearly every step, so the code asks
 * `IsHeld` again after such calls before it removes or triggers an instance.
 */
#include "effects/buffs/unit_buff_controller.h"

#include <algorithm>

#include "config/indexer_static.h"
#include "config/records/buff_data.h"
#include "config/records/effect_data.h"
#include "effects/effectors/unit_effector.h"
#include "framework/logging/odebug.h"

namespace OrvixLogic {

namespace {

// The shift is one more than the kind's value, so a kind of value 2 has the bit 1 << 3 = 8.
// Whoever tests `CurrentDebuffMask` has to shift in the same way.
constexpr int BitOf(EMonsterDebuffType kind) {
    return 1 << (static_cast<int>(kind) + 1);
}

/// Whether a clear may take the instance off its unit.
bool IsRemovedByClear(const UBuffDataStore& data, bool ignoreResident) {
    // With `ignoreResident` true the resident ones go as well; with false only `OneOff` instances
    // leave the unit.
    return data.m_eBuffStatus == EBuffStatus::OneOff || ignoreResident;
}

}  // namespace

void UnitBuffController::Awake() {}

void UnitBuffController::Start() {}

void UnitBuffController::OnDestroy() {
    ClearAllBuff(true);
}

void UnitBuffController::Update(float deltaTime, float gameSpeed) {
    // The mask fills up during the walk, so code called from a hook in the middle of it sees only
    // the bits of the instances ticked so far.
    m_currentDebuffMask = 0;
    // The walk uses a copy because ticks can add and remove list entries. A buff attached during
    // the walk is first ticked, and first shows in the mask, at the next update.
    m_tmpBuffDataList.assign(m_buffDataList.begin(), m_buffDataList.end());
    for (std::size_t index = 0; index < m_tmpBuffDataList.size(); ++index) {
        const Ref<UBuffDataStore> data = m_tmpBuffDataList[index];
        // An instance that an earlier call of this walk removed is gone, also when its group has a newer one.
        if (IsHeld(*data)) Tick(*data, deltaTime, gameSpeed);
    }
    m_tmpBuffDataList.clear();
}

void UnitBuffController::Tick(UBuffDataStore& data, float deltaTime, float gameSpeed) {
    // Tested before the countdown, so a buff that runs out in this step goes only in the next one:
    // 0.05 seconds left and a step of 0.1 leave -0.05, and the following tick detaches it without
    // adding its mask bits.
    if (data.m_fDurationTime > 0 && data.m_fRemainTime <= 0) {
        data.m_bIsAttached = false;
        Detach(data);
        // The hook or effect called by `Detach` may have removed the instance already, and
        // `Remove` needs one that is held.
        if (IsHeld(data)) Remove(data);
        OnBuffDetach(data, EBuffDetachType::Expired);
        return;
    }
    m_currentDebuffMask |= DebuffBits(data);
    const BuffData& buff = *data.m_buffData;
    // With a `deltaTime` of 0.02 and a game speed of 2, a scaled buff counts 0.04 and the others
    // 0.02. The interval timer runs on the same step as the remaining time.
    const bool scaled = buff.m_eGameSpeed == EGameSpeed::Speed || buff.m_eBuffType == EBuffType::Debuff;
    const float step = scaled ? deltaTime * gameSpeed : deltaTime;
    if (data.m_fDurationTime > 0) data.m_fRemainTime -= step;
    if (buff.m_fInterval > 0) {
        data.m_fIntervalTimer -= step;
        if (data.m_fIntervalTimer <= 0) {
            // A `ResidentOneOff` buff is applied here only while it is not attached: after an
            // attach that was told to wait, or after a clear that kept it.
            const bool repeats = data.m_eBuffStatus != EBuffStatus::ResidentOneOff || !data.m_bIsAttached;
            if (repeats) Trigger(data, data.m_source);
            // Adding the interval, not setting it, carries the overshoot over: with an interval of
            // 1, a timer at -0.03 becomes 0.97. One tick triggers once at most, however large the
            // step.
            data.m_fIntervalTimer += buff.m_fInterval;
        }
    }
}

// Looks at the effect's type and the sign or value of its first parameter, not at `m_bIsAttached`,
// so a held buff counts even before its effect is applied. A speed parameter of -20 gives the slow
// bit, 20 gives none.
int UnitBuffController::DebuffBits(const UBuffDataStore& data) {
    if (!data.m_effectData || !data.m_buffData) return 0;
    const EffectData& effect = *data.m_effectData;
    const int p1 = effect.m_iEffectParams1;
    switch (effect.m_eEffectType) {
        case EEffectType::SpeedAdjust: return p1 < 0 ? BitOf(EMonsterDebuffType::Slow) : 0;
        case EEffectType::Stun:
            if (data.m_buffData->m_eDebuffType == EDebuffType::Slut) return BitOf(EMonsterDebuffType::Stun);
            if (data.m_buffData->m_eDebuffType == EDebuffType::Freeze) return BitOf(EMonsterDebuffType::Freeze);
            return 0;
        case EEffectType::Visible: return p1 == 1 ? BitOf(EMonsterDebuffType::Visible) : 0;
        case EEffectType::NoHeal: return BitOf(EMonsterDebuffType::NoHeal);
        case EEffectType::Vulnerable: return p1 > 0 ? BitOf(EMonsterDebuffType::Vulnerable) : 0;
        default: return 0;
    }
}

void UnitBuffController::AttachBuff(const Ref<BuffData>& buff, const Ref<UnitEntity>& source, float duration) {
    AttachBuff(buff, source, duration, true, nullptr);
}

void UnitBuffController::AttachBuff(const Ref<BuffData>& buff, const Ref<UnitEntity>& source, float duration,
                                    bool attachIfFirstly) {
    AttachBuff(buff, source, duration, attachIfFirstly, nullptr);
}

void UnitBuffController::AttachBuff(const Ref<BuffData>& buff, const Ref<UnitEntity>& source, float duration,
                                    bool attachIfFirstly, const Ref<IBuffEffectCallback>& callback) {
    AttachByRule(buff, source, duration, attachIfFirstly, callback);
}

void UnitBuffController::AttachByRule(const Ref<BuffData>& buff, const Ref<UnitEntity>& source, float duration,
                                      bool attachIfFirstly, const Ref<IBuffEffectCallback>& callback) {
    if (!buff) {
        ODebug::LogError("a buff that the configuration does not have cannot be attached");
        return;
    }
    // The group is found by `m_iId`, so the held instance may come from another row with the same
    // id. If it has priority 2, a new buff of priority 3 replaces it and one of priority 1 changes
    // nothing.
    if (const Ref<UBuffDataStore> held = GetBuff(buff)) {
        const BuffData& old = *held->m_buffData;
        if (buff->m_iPriority > old.m_iPriority) {
            DetachBuff(held->m_buffData, EBuffDetachType::HighPriorityReplaced);
            // The group is normally free by now and the second pass makes the instance. If a
            // detach hook has filled it meanwhile, the rule is applied against that newcomer.
            AttachByRule(buff, source, duration, attachIfFirstly, callback);
        } else if (buff->m_iPriority == old.m_iPriority && buff->m_eCoverType == EBuffCoverType::Refresh) {
            held->m_source = source;
            held->m_callback = callback;
            // The new duration counts even when it is shorter: 5 seconds left and a refresh of 3
            // give 3. `m_fIntervalTimer` is left alone, so a refresh does not put off the next
            // repeat.
            held->m_fRemainTime = duration;
            held->m_fDurationTime = duration;
            OnBuffRefresh(*held, source);
        } else if (buff->m_iPriority == old.m_iPriority && buff->m_eCoverType == EBuffCoverType::DetachOld) {
            DetachBuff(held->m_buffData, EBuffDetachType::SamePriorityReplaced);
            AttachByRule(buff, source, duration, attachIfFirstly, callback);
        }
        return;
    }
    const Ref<UBuffDataStore> data = Make<UBuffDataStore>();
    data->m_eBuffStatus = buff->m_eBuffStatus;
    data->m_source = source;
    data->m_buffData = buff;
    data->m_effectData = buff->m_iEffectId != 0 ? IndexerStatic::GetEffect(buff->m_iEffectId) : nullptr;
    data->m_callback = callback;
    data->m_fRemainTime = duration;
    data->m_fDurationTime = duration;
    // A full interval, so the first repeat comes one interval after the attach and not at once.
    data->m_fIntervalTimer = buff->m_fInterval;
    // Entered in both containers before the listeners are told, so that they can already find or
    // detach the buff.
    m_buffDataStoreMap[buff->m_iId] = data;
    m_buffDataList.push_back(data);
    OnBuffAttach(*data, source);
    // A listener may have detached it meanwhile.
    if (attachIfFirstly && IsHeld(*data)) Trigger(*data, source);
}

void UnitBuffController::Trigger(UBuffDataStore& data, const Ref<UnitEntity>& source) {
    // Set before the hook and the effect run, so they see the instance as attached; the listeners
    // are told last.
    data.m_bIsAttached = true;
    Attach(data, source);
    OnBuffTrigger(data, source);
}

void UnitBuffController::DetachBuff(const Ref<BuffData>& buff) {
    DetachBuff(buff, EBuffDetachType::Manual);
}

void UnitBuffController::DetachBuff(const Ref<BuffData>& buff, EBuffDetachType type) {
    // This reference keeps the instance alive after `Remove`, for the listeners that are told
    // afterwards.
    const Ref<UBuffDataStore> data = GetBuff(buff);
    if (!data) return;
    data->m_bIsAttached = false;
    Detach(*data);
    if (IsHeld(*data)) Remove(*data);
    OnBuffDetach(*data, type);
}

Ref<UBuffDataStore> UnitBuffController::GetBuff(const Ref<BuffData>& buff) const {
    if (!buff) return nullptr;
    const auto found = m_buffDataStoreMap.find(buff->m_iId);
    return found == m_buffDataStoreMap.end() ? nullptr : found->second;
}

bool UnitBuffController::HasBuff(const Ref<BuffData>& buff) const {
    return buff && m_buffDataStoreMap.contains(buff->m_iId);
}

void UnitBuffController::ClearBuffByType(EBuffType buffType, bool ignoreResident) {
    Clear(ignoreResident, false, buffType);
}

void UnitBuffController::ClearAllBuff(bool ignoreResident) {
    // `EBuffType::All` is not compared with anything here, because `everyType` skips the type
    // test.
    Clear(ignoreResident, true, EBuffType::All);
}

void UnitBuffController::Clear(bool ignoreResident, bool everyType, EBuffType buffType) {
    // A copy, so that the hooks and effects that the detaches call may change the list.
    const std::vector<Ref<UBuffDataStore>> listed = m_buffDataList;
    for (const Ref<UBuffDataStore>& data : listed) {
        if (!IsHeld(*data)) continue;
        if (!everyType && data->m_buffData->m_eBuffType != buffType) continue;
        data->m_bIsAttached = false;
        // A resident that is kept also loses its effect and is reported as detached, but stays in
        // the list and goes on being ticked.
        Detach(*data);
        if (IsRemovedByClear(*data, ignoreResident) && IsHeld(*data)) Remove(*data);
        OnBuffDetach(*data, EBuffDetachType::Manual);
    }
}

bool UnitBuffController::IsHeld(const UBuffDataStore& data) const {
    const auto found = m_buffDataStoreMap.find(data.m_buffData->m_iId);
    // Compares the instance and not just the id: once a newer instance has taken the group, the
    // old one no longer counts as held.
    return found != m_buffDataStoreMap.end() && found->second.get() == &data;
}

void UnitBuffController::Remove(const UBuffDataStore& data) {
    // The instance must be held, as `at` throws otherwise. The copy keeps it alive while both
    // containers drop it, since `data` may refer to an object that only they own.
    const Ref<UBuffDataStore> kept = m_buffDataStoreMap.at(data.m_buffData->m_iId);
    m_buffDataStoreMap.erase(data.m_buffData->m_iId);
    std::erase(m_buffDataList, kept);
}

void UnitBuffController::Attach(UBuffDataStore& data, [[maybe_unused]] const Ref<UnitEntity>& source) {
    const Ref<UnitEntity> self = entity();
    if (data.m_callback && self) data.m_callback->OnAttach(*self, data);
}

void UnitBuffController::Detach(UBuffDataStore& data) {
    const Ref<UnitEntity> self = entity();
    if (data.m_callback && self) data.m_callback->OnDetach(*self, data);
}

void UnitBuffController::AttachEffect(UBuffDataStore& data, const Ref<UnitEntity>& source) {
    const Ref<UnitEntity> self = entity();
    if (!data.m_effectData || !self) return;
    // A unit without an effector keeps the buff, its hook and its timing; just the effect is left
    // out.
    if (const Ref<UnitEffector> effector = self->GetComponent<UnitEffector>()) {
        effector->TryAttachEffect(data.m_effectData, source, EEffectSourceType::Buff);
    }
}

void UnitBuffController::DetachEffect(UBuffDataStore& data) {
    const Ref<UnitEntity> self = entity();
    if (!data.m_effectData || !self) return;
    if (const Ref<UnitEffector> effector = self->GetComponent<UnitEffector>()) {
        effector->DetachEffect(data.m_effectData);
    }
}

void UnitBuffController::OnBuffAttach(UBuffDataStore& data, const Ref<UnitEntity>& source) {
    const Ref<UnitEntity> target = entity();
    // The listeners take the target by reference, so without a unit none of them is called.
    if (target) NotifyBackward(&IUnitBuffCallback::OnBuffAttached, source, data, *target);
}

void UnitBuffController::OnBuffRefresh(UBuffDataStore& data, const Ref<UnitEntity>& source) {
    const Ref<UnitEntity> target = entity();
    if (target) NotifyBackward(&IUnitBuffCallback::OnBuffRefresh, source, data, *target);
}

void UnitBuffController::OnBuffTrigger(UBuffDataStore& data, const Ref<UnitEntity>& source) {
    const Ref<UnitEntity> target = entity();
    if (target) NotifyBackward(&IUnitBuffCallback::OnBuffTrigger, source, data, *target);
}

void UnitBuffController::OnBuffDetach(UBuffDataStore& data, EBuffDetachType type) {
    const Ref<UnitEntity> target = entity();
    if (target) NotifyBackward(&IUnitBuffCallback::OnBuffDetached, data, *target, type);
}

}  // namespace OrvixLogic
