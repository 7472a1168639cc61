/*
 * Raises the damage of hits on monsters through three suits: each suit holds the level tables and
 * settings, and the part it makes for a monster handles that monster's hits. A part's OnPreDamage
 * scales `detail.m_damage` in place, and OnPostDamage, in the two suits that roll a chance, may
 * then put a buff on. In the alternation and broken-force suits that buff tells later hits whether
 * a stack or an exposure is running, while the stack and the damage type themselves stay in the
 * part.
 */
#include "runestones/suits/damage_type_suits.h"

#include "combat/monsters/monster_behavior.h"
#include "config/records/monster_data.h"
#include "effects/buffs/ubuff_data_store.h"
#include "platform/frame/random.h"

namespace OrvixLogic {

namespace {

constexpr float PERCENT = 100;
constexpr int DAMAGE_TYPE_COUNT = 3;  ///< `Sharp`, `Blast` and `Magic`.

}  // namespace

// Alternation.

RuneStoneEffector_AlternateForce::RuneStoneEffector_AlternateForce(const SuitRow& row)
    : MonsterBoundSuit(row, NoDelegates), m_buffData(FetchBuff(MARK_BUFF)), m_rates(ParamColumn(0)) {
    // Turns percents into factors once, so that a switch needs just one multiplication: 15 becomes
    // 1.15.
    for (float& rate : m_rates)
        rate = rate / PERCENT + 1;
}

float RuneStoneEffector_AlternateForce::EachRate() const {
    return AtLevel(m_rates, HighestLevel());
}

Ref<MonsterSubEffector> RuneStoneEffector_AlternateForce::MakeSubEffector(MonsterBehavior& monster) {
    return Make<SubEffector>(*this, monster);
}

RuneStoneEffector_AlternateForce::SubEffector::SubEffector(RuneStoneEffector_AlternateForce& main,
                                                           MonsterBehavior& self)
    : MonsterSubEffector(main, self, PreDamage, main.m_buffData) {}

// With a rate of 1.1, an owner's Sharp hit on a fresh monster deals × 1, a Blast hit after it
// still × 1 but lifts the stack to 1.1, and the next Sharp hit deals × 1.1 and lifts it to 1.21.
void RuneStoneEffector_AlternateForce::SubEffector::OnPreDamage(DamageDetail& detail) {
    if (!AttackingTower(detail) || detail.IsRuneStoneHit()) return;
    auto& main = MainAs<RuneStoneEffector_AlternateForce>();
    if (main.FindOwnerHit(detail)) {
        // Must be tested before the attach below, which would make a new mark look like an old one
        // and carry the former stack over. Taking this hit's type as the last one keeps the
        // starting hit from counting as a switch.
        if (!HasBuff(*m_self, main.m_buffData)) {
            m_count = 0;
            m_value = Value(1.0);
            m_lastDamageType = detail.m_damageType;
        }
        AttachBuff(*m_self, main.m_buffData, detail.m_attacker, main.m_duration);
    }
    // Any tower's hit on a marked monster is raised, and may switch.
    detail.m_damage = detail.m_damage * m_value;
    // The count runs from 0, so the hundredth switch still passes and the next does not; from then
    // on the stack stays at its height and goes on multiplying.
    if (main.m_maxCount > static_cast<float>(m_count) && HasBuff(*m_self, main.m_buffData) &&
        detail.m_damageType != m_lastDamageType) {
        ++m_count;
        // The rate is looked up at the moment of the switch, so a change of the highest level
        // affects later switches and leaves the stack built so far as it is.
        m_value = m_value * main.EachRate();
        m_lastDamageType = detail.m_damageType;
    }
}

// Elite killer.

RuneStoneEffector_EliteKiller::RuneStoneEffector_EliteKiller(const SuitRow& row)
    : MonsterBoundSuit(row, NoDelegates), m_buffData(FetchBuff(BOSS_BUFF)), m_rates(ParamColumn(0)) {}

Ref<MonsterSubEffector> RuneStoneEffector_EliteKiller::MakeSubEffector(MonsterBehavior& monster) {
    return Make<SubEffector>(*this, monster);
}

bool RuneStoneEffector_EliteKiller::Accepts(const MonsterBehavior& monster) const {
    // A monster without a data row is refused, and so is one of type Strong itself, since the
    // comparison is strict.
    return monster.Data() && monster.Data()->m_iType > EMonsterType::Strong;
}

RuneStoneEffector_EliteKiller::SubEffector::SubEffector(RuneStoneEffector_EliteKiller& main, MonsterBehavior& self)
    : MonsterSubEffector(main, self, PreDamage | PostDamage, main.m_buffData) {}

void RuneStoneEffector_EliteKiller::SubEffector::OnPreDamage(DamageDetail& detail) {
    auto& main = MainAs<RuneStoneEffector_EliteKiller>();
    const OwnerHit owner = main.FindOwnerHit(detail);
    // The rate is used as a plain factor, not a percent: 1.5 gives half as much damage again.
    if (owner) detail.m_damage = detail.m_damage * AtLevel(main.m_rates, owner.level);
}

void RuneStoneEffector_EliteKiller::SubEffector::OnPostDamage(DamageDetail& detail, Value /*realDamage*/,
                                                              Value /*overflowDamage*/) {
    auto& main = MainAs<RuneStoneEffector_EliteKiller>();
    // Narrower than the test in OnPreDamage: a hit can gain the rate there and still get no roll
    // for the buff here.
    if (!main.FindOwnerHit(detail, EHitOrigins::TowerProjectileOnly)) return;
    if (Random::Unit() <= main.m_chance) AttachBuff(*m_self, main.m_buffData, detail.m_attacker, main.m_duration);
}

// Broken force.

RuneStoneEffector_BrokenForce::RuneStoneEffector_BrokenForce(const SuitRow& row)
    : MonsterBoundSuit(row, NoDelegates),
      m_buffData(FetchBuff(EXPOSURE_BUFF)),
      m_chances(ParamColumn(0)),
      m_rates(ParamColumn(1)) {
    // Only the chances are percents; `m_rates` stays as read and is used directly as a factor.
    for (float& chance : m_chances)
        chance /= PERCENT;
}

Ref<MonsterSubEffector> RuneStoneEffector_BrokenForce::MakeSubEffector(MonsterBehavior& monster) {
    return Make<SubEffector>(*this, monster);
}

RuneStoneEffector_BrokenForce::SubEffector::SubEffector(RuneStoneEffector_BrokenForce& main, MonsterBehavior& self)
    : MonsterSubEffector(main, self, PreDamage | PostDamage, main.m_buffData) {}

// Rolls after the damage is dealt, so the hit that exposes the monster gains nothing from its own
// exposure.
void RuneStoneEffector_BrokenForce::SubEffector::OnPostDamage(DamageDetail& detail, Value /*realDamage*/,
                                                              Value /*overflowDamage*/) {
    auto& main = MainAs<RuneStoneEffector_BrokenForce>();
    const OwnerHit owner = main.FindOwnerHit(detail, EHitOrigins::Any);
    if (!owner) return;
    // A running exposure blocks a new one, which keeps its type, source and end unchanged until
    // the buff is gone.
    if (Random::Unit() > AtLevel(main.m_chances, owner.level) || HasBuff(*m_self, main.m_buffData)) return;
    AttachBuff(*m_self, main.m_buffData, detail.m_attacker, main.m_duration);
    m_damageType = static_cast<EDamageType>(Random::Range(0, DAMAGE_TYPE_COUNT));
}

void RuneStoneEffector_BrokenForce::SubEffector::OnPreDamage(DamageDetail& detail) {
    // The type starts as Sharp and outlives the buff, so a match here proves no exposure; the buff
    // lookup below decides that.
    if (!AttackingTower(detail) || detail.IsRuneStoneHit() || detail.m_damageType != m_damageType) return;
    auto& main = MainAs<RuneStoneEffector_BrokenForce>();
    const Ref<UBuffDataStore> exposure = GetBuff(*m_self, main.m_buffData);
    // The owner that exposed the monster sets the rate, whoever hits.
    const OwnerHit exposer = exposure ? main.FindOwner(exposure->m_source) : OwnerHit{};
    // With no buff, or with a source that is no longer found as an owner, `exposer` is empty and
    // the damage stays as it is.
    if (exposer) detail.m_damage = detail.m_damage * AtLevel(main.m_rates, exposer.level);
}

}  // namespace OrvixLogic
