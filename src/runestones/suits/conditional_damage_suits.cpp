/*
 * Changes, stores or spreads the damage of hits according to the state of the monster struck. Each
 * suit holds the rates and settings, and MakeSubEffector builds the per-monster part, which
 * receives the damage callbacks and asks the suit for the owner and its level. OnPreDamage
 * rewrites the damage before it is taken; OnPostDamage reacts to the outcome with a freeze or a
 * splash. Resonance keeps state between hits: the bank, its last contributor and the pause belong
 * to one monster's part, and the suit's _OnUpdate must run for the pause to end.
 */
#include "runestones/suits/conditional_damage_suits.h"

#include <algorithm>
#include <string>

#include "battle/economy/big_value_cache_manager.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_health.h"
#include "config/constants/common_config.h"
#include "effects/buffs/monster_buff_controller.h"
#include "framework/common_method_static.h"
#include "platform/core/ordered_map.h"
#include "platform/frame/random.h"
#include "platform/scene/scene_pool.h"

namespace OrvixLogic {

namespace {

// The mask keeps each type one bit above its enum value: a value of 2 would be tested as 1 << 3 =
// 8.
constexpr int SLOW_BIT = 1 << (static_cast<int>(EMonsterDebuffType::Slow) + 1);
constexpr float EFFECT_SECONDS = 2;  ///< How long a release or an execution shows.

/// The row's effect template; none for a row that names none.
Ref<SceneObject> EffectTemplate(const std::string& name) {
    return name.empty() ? nullptr : CommonMethodStatic::GetEffect(name);
}

// The copy is handed back to the pool after its seconds, so callers neither keep nor free it.
// Without a template nothing is shown.
void ShowEffect(const Ref<SceneObject>& prefab, Vector3 position) {
    if (!prefab) return;
    if (const Ref<SceneObject> copy = ScenePool::Spawn(prefab, position, Rotation::IDENTITY)) {
        ScenePool::Despawn(*copy, EFFECT_SECONDS);
    }
}

}  // namespace

// Frozen cemetery.

RuneStoneEffector_FrozenCemetery::RuneStoneEffector_FrozenCemetery(const SuitRow& row)
    : MonsterBoundSuit(row, NoDelegates), m_buffData(FetchBuff(FREEZE_BUFF)), m_rates(ParamColumn(0)) {}

Ref<MonsterSubEffector> RuneStoneEffector_FrozenCemetery::MakeSubEffector(MonsterBehavior& monster) {
    return Make<SubEffector>(*this, monster);
}

RuneStoneEffector_FrozenCemetery::SubEffector::SubEffector(RuneStoneEffector_FrozenCemetery& main,
                                                           MonsterBehavior& self)
    : MonsterSubEffector(main, self, PreDamage | PostDamage, main.m_buffData) {}

void RuneStoneEffector_FrozenCemetery::SubEffector::OnPreDamage(DamageDetail& detail) {
    auto& main = MainAs<RuneStoneEffector_FrozenCemetery>();
    const OwnerHit owner = main.FindOwnerHit(detail);
    // Only the slow bit counts; other debuffs in the mask do not raise the hit. The mask is read
    // before this hit lands, so a slow attached afterwards helps from the next hit on.
    if (!owner || !m_self->m_buffController || (m_self->m_buffController->CurrentDebuffMask() & SLOW_BIT) == 0) {
        return;
    }
    float rate = AtLevel(main.m_rates, owner.level);
    // Doubles the whole rate, not just the gain: at a rate of 1.5 a hit of 100 becomes 150, and
    // with the affix 300.
    if (HasDoublingAffix()) rate *= 2;
    detail.m_damage = detail.m_damage * rate;
}

// A manager that is gone and a monster without a list of affixes both count as not having it.
bool RuneStoneEffector_FrozenCemetery::SubEffector::HasDoublingAffix() const {
    const Ref<MonsterManager> monsters = MainAs<RuneStoneEffector_FrozenCemetery>().m_monsterManager.lock();
    if (!monsters) return false;
    const std::vector<int>* affixes = FindValue(monsters->CurrentMonsterToEffectListMap(), m_self->m_id);
    return affixes && std::find(affixes->begin(), affixes->end(), DOUBLING_AFFIX) != affixes->end();
}

void RuneStoneEffector_FrozenCemetery::SubEffector::OnPostDamage(DamageDetail& detail, Value /*realDamage*/,
                                                                 Value /*overflowDamage*/) {
    auto& main = MainAs<RuneStoneEffector_FrozenCemetery>();
    // Takes any origin, unlike the lookup in OnPreDamage, so the two callbacks need not agree on a
    // hit. The alive test keeps the buff off a monster that this hit killed.
    if (!main.FindOwnerHit(detail, EHitOrigins::Any) || !m_self->IsAlive()) return;
    if (Random::Unit() < main.m_freezeChance) {
        AttachBuff(*m_self, main.m_buffData, detail.m_attacker, main.m_freezeDuration);
    }
}

// Resonance.

RuneStoneEffector_Resonate::RuneStoneEffector_Resonate(EDamageType damageType, const SuitRow& row)
    : MonsterBoundSuit(row, WithUpdate),
      m_damageType(damageType),
      m_rates(ParamColumn(0)),
      m_effectPrefab(EffectTemplate(row.effect)) {}

Ref<MonsterSubEffector> RuneStoneEffector_Resonate::MakeSubEffector(MonsterBehavior& monster) {
    return Make<SubEffector>(*this, monster);
}

// The cast holds because MakeSubEffector builds no other type for this suit.
void RuneStoneEffector_Resonate::_OnUpdate(float deltaTime) {
    for (const Ref<MonsterSubEffector>& sub : SubEffectors())
        static_cast<SubEffector&>(*sub).Update(deltaTime);
}

RuneStoneEffector_Resonate::SubEffector::SubEffector(RuneStoneEffector_Resonate& main, MonsterBehavior& self)
    : MonsterSubEffector(main, self, PreDamage) {}

void RuneStoneEffector_Resonate::SubEffector::OnPreDamage(DamageDetail& detail) {
    // During the pause owner hits pass through and take health as usual. Rune stone hits are kept
    // out, so that a release can neither fill a bank nor set off another release.
    if (m_cooldown > 0 || detail.IsRuneStoneHit() || !AttackingTower(detail)) return;
    auto& main = MainAs<RuneStoneEffector_Resonate>();
    if (main.FindOwnerHit(detail)) {
        // Banked, whatever its type: the hit itself takes no health.
        m_saveValue = m_saveValue + detail.m_damage;
        detail.m_damage = Value::ZERO;
        // The latest contributor replaces the earlier one, and its level alone sets the rate for
        // the whole bank.
        m_lastAttacker = detail.m_attacker;
        return;
    }
    // m_lastAttacker also serves as the sign that something is banked; without it there is nothing
    // to release.
    if (detail.m_damageType != main.m_damageType || !m_lastAttacker) return;
    // Checked here because Release reads the owner's level without a test of its own.
    if (!main.FindOwner(m_lastAttacker)) return Empty();
    Release(detail);
}

void RuneStoneEffector_Resonate::SubEffector::Release(DamageDetail& detail) {
    auto& main = MainAs<RuneStoneEffector_Resonate>();
    // Must be worked out before Empty clears both inputs. Banked hits of 100 and 50 at a rate of
    // 1.2 release 180.
    const Value amount = m_saveValue * AtLevel(main.m_rates, main.FindOwner(m_lastAttacker).level);
    // The monster keeps its place for the effect even when the release kills it.
    const Vector3 center = m_self->position;
    // Bank and pause are settled before any damage goes out, since the splash can strike this
    // monster and bring control back to its OnPreDamage.
    Empty();
    m_cooldown = CommonConfig::RuneStone::s_runeStoneCooldown;
    DealExtraHitsAround(center, main.m_range, detail.m_attacker, amount, main.m_damageType,
                        EDamageBy::RuneStone_Resonate);
    ShowEffect(main.m_effectPrefab, center);
}

void RuneStoneEffector_Resonate::SubEffector::Empty() {
    m_saveValue = Value::ZERO;
    m_lastAttacker = nullptr;
}

// Execution.

RuneStoneEffector_ExecuteForce::RuneStoneEffector_ExecuteForce(const SuitRow& row)
    : MonsterBoundSuit(row, NoDelegates),
      m_rates(ParamColumn(0)),
      m_overflowRates(ParamColumn(1)),
      m_effectPrefab(EffectTemplate(row.effect)) {}

Ref<MonsterSubEffector> RuneStoneEffector_ExecuteForce::MakeSubEffector(MonsterBehavior& monster) {
    return Make<SubEffector>(*this, monster);
}

RuneStoneEffector_ExecuteForce::SubEffector::SubEffector(RuneStoneEffector_ExecuteForce& main, MonsterBehavior& self)
    : MonsterSubEffector(main, self, PreDamage | PostDamage) {}

void RuneStoneEffector_ExecuteForce::SubEffector::OnPreDamage(DamageDetail& detail) {
    auto& main = MainAs<RuneStoneEffector_ExecuteForce>();
    const OwnerHit owner = main.FindOwnerHit(detail);
    // Health is read before the hit lands and the comparison is strict: at 49 of 100 the hit is
    // raised, at 50 it is not, even if it takes the monster below the line.
    if (owner && m_self->m_health->Health() < m_self->m_health->MaxHealth() * main.m_healthLine) {
        detail.m_damage = detail.m_damage * AtLevel(main.m_rates, owner.level);
    }
}

void RuneStoneEffector_ExecuteForce::SubEffector::OnPostDamage(DamageDetail& detail, Value /*realDamage*/,
                                                               Value overflowDamage) {
    auto& main = MainAs<RuneStoneEffector_ExecuteForce>();
    const OwnerHit owner = main.FindOwnerHit(detail);
    if (!owner) return;
    const Vector3 center = m_self->position;
    // Only a kill spills. An overflow of 60 at a rate of 0.5 gives 30 before the cached factor,
    // dealt with the killing hit's own damage type.
    if (!m_self->IsAlive()) {
        // The killed monster is no longer among the live ones that the splash finds.
        const Value amount =
            overflowDamage * AtLevel(main.m_overflowRates, owner.level) * BigValueCacheManager::s_petLevelDamageCache;
        DealExtraHitsAround(center, main.m_range, detail.m_attacker, amount, detail.m_damageType,
                            EDamageBy::RuneStone_ExecuteForce);
    }
    ShowEffect(main.m_effectPrefab, center);
}

}  // namespace OrvixLogic
