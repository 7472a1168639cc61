/*
 * Implements four suits that build on damage over time, each split into a suit object holding the
 * rates by level and one sub-effector per monster holding the running state. A hit reaches the
 * sub-effector's damage hook, which asks the suit whether the hit belongs to an owner, picks the
 * rate for that owner's level, and then changes the damage, stores it or deals an extra hit. The
 * curse and bloom parts also listen to the monster's buff controller, so buffs arriving or leaving
 * drive them as well as hits. The suits meet in the buff data itself: the curse zeroes a buff's
 * duration, and the detonation passes over buffs in that state.
 */
#include "runestones/suits/damage_over_time_suits.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "battle/economy/big_value_cache_manager.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/summons/summon_behavior.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_behavior.h"
#include "config/records/buff_data.h"
#include "config/records/effect_data.h"
#include "effects/buffs/monster_buff_controller.h"

namespace OrvixLogic {

namespace {

/// Whether the buff deals damage each time it triggers.
bool IsDamageOverTime(const UBuffDataStore& data) {
    // Relies on the enum's order: every effect type up to MagicDamage counts as damage, so a new
    // type placed before it would count too. A buff without effect data deals none.
    return data.m_effectData && data.m_effectData->m_eEffectType <= EEffectType::MagicDamage;
}

}  // namespace

BuffHearingSubEffector::BuffHearingSubEffector(MonsterBoundSuit& main, MonsterBehavior& self, unsigned hooks)
    : MonsterSubEffector(main, self, hooks) {
    if (m_self->m_buffController) m_self->m_buffController->Regist(this);
}

// The check at the top makes a second call harmless, so the registration made in the constructor
// is undone once.
void BuffHearingSubEffector::Destroy() {
    if (IsDestroyed()) return;
    MonsterSubEffector::Destroy();
    if (m_self->m_buffController) m_self->m_buffController->Deregist(this);
}

// Critical assault.

RuneStoneEffector_CriticalAssault::RuneStoneEffector_CriticalAssault(const SuitRow& row)
    : MonsterBoundSuit(row, NoDelegates), m_buffData(FetchBuff(CARRIER_BUFF)), m_rates(ParamColumn(0)) {}

Ref<MonsterSubEffector> RuneStoneEffector_CriticalAssault::MakeSubEffector(MonsterBehavior& monster) {
    return Make<SubEffector>(*this, monster);
}

RuneStoneEffector_CriticalAssault::SubEffector::SubEffector(RuneStoneEffector_CriticalAssault& main,
                                                            MonsterBehavior& self)
    : MonsterSubEffector(main, self, PostDamage, main.m_buffData) {}

void RuneStoneEffector_CriticalAssault::SubEffector::OnPostDamage(DamageDetail& detail, Value /*realDamage*/,
                                                                  Value /*overflowDamage*/) {
    auto& main = MainAs<RuneStoneEffector_CriticalAssault>();
    const OwnerHit owner = main.FindOwnerHit(detail);
    // The alive test keeps a killing critical from adding to the damage or attaching a buff to a
    // dead monster.
    if (!owner || !detail.m_bIsCritical || !m_self->IsAlive()) return;
    m_attacker = detail.m_attacker;
    // One tick's part of the hit. With a rate of 2, an interval of 1 and the duration of 10, the
    // share is 0.2, so a hit of 100 adds 20 to each tick before the cached pet factor, and ten
    // ticks repay 200.
    const float share = AtLevel(main.m_rates, owner.level) * (main.m_buffData->m_fInterval / main.m_duration);
    m_damageEach = m_damageEach + detail.m_damage * BigValueCacheManager::s_petLevelDamageCache * share;
    if (m_self->m_buffController) {
        // Passing this object as the buff's effect callback is what brings the ticks to OnAttach.
        // Each further critical attaches again with the full duration.
        m_self->m_buffController->AttachBuff(main.m_buffData, m_attacker, main.m_duration, false, Share(this));
    }
}

void RuneStoneEffector_CriticalAssault::SubEffector::OnAttach(UnitEntity& /*self*/, UBuffDataStore& /*data*/) {
    if (IsDestroyed()) return;
    const Ref<SubEffector> kept = Share(this);  // The tick may kill the monster, whose death destroys this.
    DealExtraHit(*m_self, m_attacker, m_damageEach, EDamageType::Sharp, EDamageBy::RuneStone_CriticalAssault);
}

// Curse.

RuneStoneEffector_CurseForce::RuneStoneEffector_CurseForce(const SuitRow& row)
    : MonsterBoundSuit(row, WithUpdate), m_rates(ParamColumn(0)), m_maxCounts(ParamIntColumn(1)) {}

Ref<MonsterSubEffector> RuneStoneEffector_CurseForce::MakeSubEffector(MonsterBehavior& monster) {
    return Make<SubEffector>(*this, monster);
}

void RuneStoneEffector_CurseForce::_OnUpdate(float deltaTime) {
    for (const Ref<MonsterSubEffector>& sub : SubEffectors())
        static_cast<SubEffector&>(*sub).Update(deltaTime);
}

RuneStoneEffector_CurseForce::SubEffector::SubEffector(RuneStoneEffector_CurseForce& main, MonsterBehavior& self)
    : BuffHearingSubEffector(main, self, PreDamage) {}

void RuneStoneEffector_CurseForce::SubEffector::OnBuffAttached(const Ref<UnitEntity>& source, UBuffDataStore& data,
                                                               UnitEntity& /*target*/) {
    Accumulate(source, data);
}

void RuneStoneEffector_CurseForce::SubEffector::OnBuffRefresh(const Ref<UnitEntity>& source, UBuffDataStore& data,
                                                              UnitEntity& /*target*/) {
    Accumulate(source, data);
}

void RuneStoneEffector_CurseForce::SubEffector::Accumulate(const Ref<UnitEntity>& source, UBuffDataStore& data) {
    // The cooldown is shared by all owners on this monster. A buff that arrives while it runs is
    // left as it is: it counts no stack and keeps its duration.
    if (IsDestroyed() || m_currentCooldown > 0 || !IsDamageOverTime(data)) return;
    auto& main = MainAs<RuneStoneEffector_CurseForce>();
    const OwnerHit owner = main.FindOwner(source);
    if (!owner) return;
    data.m_fDurationTime = 0;
    m_currentCooldown = main.m_cooldown;
    // The cooldown has restarted even when the limit stops the count. An owner with a lower limit
    // than the present count adds nothing, but does not reduce it either.
    if (m_accumulateCount < AtLevel(main.m_maxCounts, owner.level)) ++m_accumulateCount;
}

void RuneStoneEffector_CurseForce::SubEffector::OnPreDamage(DamageDetail& detail) {
    auto& main = MainAs<RuneStoneEffector_CurseForce>();
    const OwnerHit owner = main.FindOwnerHit(detail, EHitOrigins::BuffDamageOnly);
    if (!owner) return;
    const double rate = AtLevel(main.m_rates, owner.level);
    Value multiplier(1.0);
    // Starts at 1, so no stack or a single one leaves the tick unchanged. Three stacks at a rate
    // of 1.5 multiply twice, giving 2.25. The rate is that of the ticking owner, whoever counted
    // the stacks.
    for (int stack = 1; stack < m_accumulateCount; ++stack)
        multiplier = multiplier * rate;
    detail.m_damage = detail.m_damage * multiplier;
}

// Curse bloom.

RuneStoneEffector_CurseBloom::RuneStoneEffector_CurseBloom(const SuitRow& row)
    : MonsterBoundSuit(row, NoDelegates), m_damageRates(ParamColumn(0)) {}

// Deregistering does not clear this suit's sub-effectors, and they refer back to it, so they must
// go before its members do.
RuneStoneEffector_CurseBloom::~RuneStoneEffector_CurseBloom() {
    Clear();
}

Ref<MonsterSubEffector> RuneStoneEffector_CurseBloom::MakeSubEffector(MonsterBehavior& monster) {
    return Make<SubEffector>(*this, monster);
}

RuneStoneEffector_CurseBloom::SubEffector::SubEffector(RuneStoneEffector_CurseBloom& main, MonsterBehavior& self)
    : BuffHearingSubEffector(main, self, PreDamage | PostDamage) {}

void RuneStoneEffector_CurseBloom::SubEffector::OnPreDamage(DamageDetail& detail) {
    auto& main = MainAs<RuneStoneEffector_CurseBloom>();
    const OwnerHit owner = main.FindOwnerHit(detail, EHitOrigins::BuffDamageOnly);
    if (owner) detail.m_damage = detail.m_damage * AtLevel(main.m_damageRates, owner.level);
}

void RuneStoneEffector_CurseBloom::SubEffector::OnPostDamage(DamageDetail& detail, Value /*realDamage*/,
                                                             Value /*overflowDamage*/) {
    if (MainAs<RuneStoneEffector_CurseBloom>().FindOwnerHit(detail, EHitOrigins::BuffDamageOnly)) {
        // Sums the damage after OnPreDamage has raised it: a tick of 100 at a rate of 1.2 adds
        // 120. Using the hit's damage rather than realDamage leaves the sum independent of how
        // much health was actually lost.
        m_totalDamage = m_totalDamage + detail.m_damage;
    }
}

void RuneStoneEffector_CurseBloom::SubEffector::OnBuffDetached(UBuffDataStore& data, UnitEntity& /*target*/,
                                                               EBuffDetachType /*type*/) {
    if (IsDestroyed()) return;
    auto& main = MainAs<RuneStoneEffector_CurseBloom>();
    const Ref<UnitEntity> source = data.m_source;
    // Only the source is tested, not the kind of buff, so an owner's buff that deals no damage
    // also triggers the release.
    if (!main.FindOwner(source)) return;
    const Ref<SubEffector> kept = Share(this);  // A release may kill the monster.
    // The sum is emptied before the hits go out, because they may detach further buffs and
    // re-enter this method, which would otherwise release the same sum again.
    const Value release = std::exchange(m_totalDamage, Value::ZERO);
    DealExtraHitsAround(m_self->position, main.m_range, source, release, EDamageType::Magic,
                        EDamageBy::RuneStone_CurseBloom);
}

// Detonation.

RuneStoneEffector_DetonatePain::RuneStoneEffector_DetonatePain(const SuitRow& row)
    : MonsterBoundSuit(row, NoDelegates), m_rates(ParamColumn(0)) {}

Ref<MonsterSubEffector> RuneStoneEffector_DetonatePain::MakeSubEffector(MonsterBehavior& monster) {
    return Make<SubEffector>(*this, monster);
}

RuneStoneEffector_DetonatePain::SubEffector::SubEffector(RuneStoneEffector_DetonatePain& main, MonsterBehavior& self)
    : MonsterSubEffector(main, self, PostDamage) {}

void RuneStoneEffector_DetonatePain::SubEffector::OnPostDamage(DamageDetail& detail, Value /*realDamage*/,
                                                               Value /*overflowDamage*/) {
    auto& main = MainAs<RuneStoneEffector_DetonatePain>();
    const OwnerHit owner = main.FindOwnerHit(detail, EHitOrigins::TowerProjectileOnly);
    if (!owner || !m_self->m_buffController) return;
    const float rate = AtLevel(main.m_rates, owner.level);
    // A copy: each cash takes its buff off, and its hit may change the list further.
    const std::vector<Ref<UBuffDataStore>> buffs = m_self->m_buffController->BuffList();
    for (const Ref<UBuffDataStore>& data : buffs) {
        // An earlier cash may have killed the monster; the remaining buffs are then left uncashed.
        if (!m_self->IsAlive()) return;
        // One that an earlier cash's hit took off is no longer there to cash.
        if (m_self->m_buffController->GetBuff(data->m_buffData) != data) continue;
        Value amount;
        if (!Cash(*data, rate, amount)) continue;
        // The amount comes from the tower that placed the buff, but the hit is credited to the
        // attacker whose shot set it off.
        DealExtraHit(*m_self, detail.m_attacker, amount, EDamageType::Blast, EDamageBy::RuneStone_DetonatePain);
        m_self->m_buffController->DetachBuff(data->m_buffData);
    }
}

bool RuneStoneEffector_DetonatePain::SubEffector::Cash(const UBuffDataStore& data, float rate, Value& amount) {
    // Untimed buffs, the curse's among them, are never cashed.
    if (!IsDamageOverTime(data) || !(data.m_fDurationTime > 0)) return false;
    Ref<UnitEntity> tower = data.m_source;
    // A summon's buff is valued by the damage of the tower that owns it. A source that leads to no
    // tower with an attacker makes the buff uncashable, so it stays on.
    if (const auto* summon = As<SummonBehavior>(tower.get())) tower = summon->Owner();
    const auto* towerUnit = tower ? As<TowerBehavior>(tower.get()) : nullptr;
    if (!towerUnit || !towerUnit->m_attacker) return false;
    const float interval = data.m_buffData->m_fInterval;
    // A buff without an interval triggers once.
    const float triggers = interval > 0 ? std::max(1.0f, std::ceil(data.m_fRemainTime / interval)) : 1.0f;
    // With 2.3 seconds left and an interval of 0.5, the quotient 4.6 rounds up to 5 triggers; at a
    // rate of 0.5 the cash is 2.5 times one tick's damage.
    amount = towerUnit->m_attacker->GetDamage(static_cast<float>(data.m_effectData->m_iEffectParams1)) *
             BigValueCacheManager::s_petLevelDamageCache * (rate * triggers);
    return true;
}

}  // namespace OrvixLogic
