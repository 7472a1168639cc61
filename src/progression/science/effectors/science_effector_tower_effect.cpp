/*
 * Changes tower attacks from inside their callbacks, according to one science row. Attaching
 * registers with the tower manager and with the attacker of each matching tower, and later spawns
 * go through the same intake. From then on the start of an attack updates a number kept per
 * attacker, firing copies what matters onto the projectile, and the damage phases read it back
 * from there to alter the hit or add another. The end of an attack can shorten the wait for the
 * next. Detaching unregisters from both sides, and has to come before a new level is attached.
 */
#include "progression/science/effectors/science_effector_tower_effect.h"

#include <algorithm>

#include <fmt/format.h>

#include "battle/game_manager.h"
#include "combat/damage_detail.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_health.h"
#include "combat/projectiles/projectile_behavior.h"
#include "combat/summons/summon_behavior.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_manager.h"
#include "config/indexer_static.h"
#include "config/records/effect_data.h"
#include "config/records/science_data.h"
#include "config/records/tower_data.h"
#include "effects/effectors/unit_effector.h"
#include "framework/logging/odebug.h"
#include "platform/frame/random.h"

namespace OrvixLogic {

namespace {

constexpr int CHANCE_UNITS = 10000;  ///< Chances and factors are in ten-thousandths.

// The test relies on the enum running without gaps from All to Summon. A class added after Summon
// is rejected until the upper bound moves.
bool IsTowerClass(int value) {
    return value >= static_cast<int>(ETowerType::All) && value <= static_cast<int>(ETowerType::Summon);
}

}  // namespace

// The row must not be null, because the initializers already read it. An unknown class number is
// replaced by 0 before the cast, so that the enum never holds a stray value, and the body then
// overwrites it with Count.
ScienceEffector_TowerEffect::ScienceEffector_TowerEffect(const Ref<ScienceData>& data)
    : ScienceEffectorBase(data),
      m_towerType(static_cast<ETowerType>(IsTowerClass(data->m_iEffectParams1) ? data->m_iEffectParams1 : 0)),
      m_eEffectType(data->m_eEffectType) {
    // Without a game manager the weak reference stays empty, and attaching then records the level
    // but listens to nothing.
    if (GameManager::HasInstance()) {
        if (TowerManager* towers = GameManager::Instance().Get<TowerManager>()) m_towerManager = Share(towers);
    }
    if (!IsTowerClass(data->m_iEffectParams1)) {
        ODebug::LogError(fmt::format("Science {} works on towers of class {}, which is none: it works on none",
                                     data->ID(), data->m_iEffectParams1));
        // Count is the marker that CanCarry refuses outright. Leaving the 0 from the initializer
        // would make the effect work on every tower instead.
        m_towerType = ETowerType::Count;
    }
}

void ScienceEffector_TowerEffect::Attach(int level) {
    const int held = HeldLevel(level);
    if (held <= 0) return;
    // Counts restart with each attachment. An attacker without an entry is read as 0, so clearing
    // is enough.
    m_statusMap.clear();
    m_iCurrentLevel = held;
    const Ref<TowerManager> towers = m_towerManager.lock();
    if (!towers) return;
    // The flag changes only once a manager is at hand, so Detach deregisters only what was really
    // registered, and a repeated Attach does not register twice.
    if (!std::exchange(m_bRegistered, true)) towers->Regist(this);
    for (const Ref<TowerBehavior>& tower : towers->GetAllTowers(true)) {
        if (tower) Take(*tower);
    }
}

void ScienceEffector_TowerEffect::Detach() {
    if (std::exchange(m_bRegistered, false)) {
        if (const Ref<TowerManager> towers = m_towerManager.lock()) towers->Deregist(this);
    }
    // The list of strong references keeps each attacker alive while it is being deregistered. The
    // lookup skips an attacker that no longer lists this listener.
    for (const Ref<TowerAttacker>& attacker : RegisteredAttackers()) {
        if (FindListener(attacker->m_allRegistedCB, this) != attacker->m_allRegistedCB.end()) {
            attacker->Deregist(this);
        }
    }
    m_registerAttackList.clear();
    m_iCurrentLevel = 0;
}

void ScienceEffector_TowerEffect::OnSpawnTower(TowerBehavior& tower, [[maybe_unused]] SpawnTowerType spawnTowerType) {
    Take(tower);
}

std::vector<Ref<TowerAttacker>> ScienceEffector_TowerEffect::RegisteredAttackers() const {
    std::vector<Ref<TowerAttacker>> live;
    for (const Registered& entry : m_registerAttackList) {
        if (Ref<TowerAttacker> attacker = entry.attacker.lock()) live.push_back(std::move(attacker));
    }
    return live;
}

// Reads without adding an entry, unlike State, which inserts 0 for an attacker it has not met.
int ScienceEffector_TowerEffect::StateOf(const TowerAttacker& attacker) const {
    const int* state = FindValue(m_statusMap, attacker.InstanceId());
    return state ? *state : 0;
}

bool ScienceEffector_TowerEffect::CanCarry(const TowerBehavior& tower) const {
    const Ref<TowerData> data = tower.Data();
    if (!data || !tower.m_attacker || m_towerType == ETowerType::Count) return false;
    return m_towerType == ETowerType::All || data->m_iClass == static_cast<int>(m_towerType);
}

void ScienceEffector_TowerEffect::Take(TowerBehavior& tower) {
    if (!CanCarry(tower)) return;
    TowerAttacker& attacker = *tower.m_attacker;
    const ObjectId id = attacker.InstanceId();
    // Compares ids rather than pointers, so entries whose attacker has gone need no locking. A
    // tower met both in the walk of Attach and through a spawn callback is registered once, and
    // its running count is not reset.
    const bool known = std::any_of(m_registerAttackList.begin(), m_registerAttackList.end(),
                                   [id](const Registered& entry) { return entry.id == id; });
    if (known) return;
    attacker.Regist(this);
    m_registerAttackList.push_back({id, Share(&attacker)});
    m_statusMap.insert_or_assign(id, 0);
}

int& ScienceEffector_TowerEffect::State(const TowerAttacker& attacker) {
    return m_statusMap[attacker.InstanceId()];
}

int ScienceEffector_TowerEffect::SecondParam() const {
    return Data()->m_iEffectParams2;
}

// The attacks.

void ScienceEffector_TowerEffect::OnBeginAttack(TowerAttacker& attacker) {
    int& state = State(attacker);
    if (m_eEffectType == EScienceEffectType::Marked) {
        // With a second parameter of 3 the attacks count 1, 2, 3, 0, 1, 2, 3: the third attack
        // marks, and after it every fourth.
        state = state < SecondParam() ? state + 1 : 0;
    } else if (m_eEffectType == EScienceEffectType::ChanceFireRepeat && state == IDLE) {
        // Only an idle attacker draws. One that is PENDING keeps its state through the start of
        // the follow-up attack, so that OnFire can recognise it.
        if (Random::Range(0, CHANCE_UNITS) < SecondParam()) state = ARMED;
    }
}

void ScienceEffector_TowerEffect::OnFire(TowerAttacker& attacker, UnitEntity& projectile,
                                         [[maybe_unused]] ValueWarpper& value) {
    auto* shot = As<ProjectileBehavior>(&projectile);
    if (!shot) return;
    int& state = State(attacker);
    if (m_eEffectType == EScienceEffectType::Marked) {
        // The count travels with the shot because the tower may begin another attack, and change
        // its count, before this shot lands.
        shot->SetItem(DAMAGE_COUNT_KEY, state);
    } else if (m_eEffectType == EScienceEffectType::ChanceFireRepeat) {
        // The first shot of the follow-up attack records its batch and settles the debt. Later
        // shots of that attack find the state idle but still match the batch, so they get the
        // factor too. If the attack fires no projectile, the debt stays for the next one.
        if (state == PENDING) {
            m_iIntData = shot->Item(TOWER_BULLET_BATCH);
            state = IDLE;
        }
        if (shot->Item(TOWER_BULLET_BATCH) == m_iIntData) shot->SetItem(DAMAGE_COEF_KEY, Param(m_iCurrentLevel));
    }
}

void ScienceEffector_TowerEffect::OnPreDamagePhase1([[maybe_unused]] TowerAttacker& attacker,
                                                    [[maybe_unused]] UnitEntity& source, MonsterBehavior& target,
                                                    DamageDetail& detail) {
    if (m_eEffectType != EScienceEffectType::HighHealthHighCrit || !target.m_health) return;
    const MonsterHealth& health = *target.m_health;
    // In whole ten-thousandths, so that a share of exactly the second parameter counts.
    if (health.Health() >= health.MaxHealth() * static_cast<double>(SecondParam()) / CHANCE_UNITS) {
        detail.m_fCriticalChance += Ratio(Param(m_iCurrentLevel));
    }
}

void ScienceEffector_TowerEffect::OnPreDamagePhase2(TowerAttacker& attacker, UnitEntity& source,
                                                    MonsterBehavior& target, DamageDetail& detail) {
    auto* shot = As<ProjectileBehavior>(&source);
    switch (m_eEffectType) {
        case EScienceEffectType::Marked:
            if (shot) Mark(attacker, *shot, target);
            break;
        case EScienceEffectType::ChanceFireRepeat:
            // A factor of 0 or less counts as no factor and leaves the damage as it is. With 5000,
            // a hit of 80 becomes 40.
            if (shot && shot->Item(DAMAGE_COEF_KEY) > 0) {
                detail.m_damage = detail.m_damage * Ratio(shot->Item(DAMAGE_COEF_KEY));
            }
            break;
        case EScienceEffectType::CritExtraDamage:
            if (shot && detail.m_bIsCritical) ExtraCriticalHit(attacker, target, detail);
            break;
        case EScienceEffectType::DamageCount: RepeatSummonHit(source, target, detail); break;
        default: break;
    }
}

void ScienceEffector_TowerEffect::OnEndAttack(TowerAttacker& attacker) {
    if (m_eEffectType != EScienceEffectType::ChanceFireRepeat) return;
    int& state = State(attacker);
    // The follow-up attack has usually returned to idle by its first shot, so its own end does not
    // shorten the wait again.
    if (state != ARMED) return;
    state = PENDING;
    attacker.SetCooldown(TowerAttacker::REPEAT_COOLDOWN_FACTOR * attacker.Cooldown());
}

void ScienceEffector_TowerEffect::Mark(TowerAttacker& attacker, ProjectileBehavior& projectile,
                                       MonsterBehavior& target) {
    if (projectile.Item(DAMAGE_COUNT_KEY) < SecondParam()) return;
    if (!target.m_health || target.m_health->HealthStatus() != EHealthStatus::Alive || !target.m_effector) return;
    // For this type the level's parameter is the id of an effect row, not a share in
    // ten-thousandths.
    const int effectId = Param(m_iCurrentLevel);
    const Ref<EffectData> effect = IndexerStatic::GetEffect(effectId);
    if (!effect) {
        ODebug::LogError(fmt::format("Science {} marks with effect {}, which has no row", Data()->ID(), effectId));
        return;
    }
    target.m_effector->TryAttachEffect(effect, attacker.entity(), EEffectSourceType::Science);
}

void ScienceEffector_TowerEffect::ExtraCriticalHit(TowerAttacker& attacker, MonsterBehavior& target,
                                                   const DamageDetail& detail) {
    if (!target.m_health) return;
    // Built from the damage as it stands in this phase, and applied before the callback returns.
    // With 3000, a critical hit of 200 adds one of 60.
    DamageDetail extra(attacker.entity(), Share(&target), detail.m_damage * Ratio(Param(m_iCurrentLevel)),
                       detail.m_damageType, EDamageBy::ScienceEffector);
    target.m_health->ApplyDamage(extra, false);
}

void ScienceEffector_TowerEffect::RepeatSummonHit(UnitEntity& source, MonsterBehavior& target,
                                                  const DamageDetail& detail) {
    const auto* summon = As<SummonBehavior>(&source);
    const Ref<UnitEntity> owner = summon ? summon->Owner() : nullptr;
    // Summons without an owner, or owned by something other than a tower, repeat nothing.
    if (!owner || !As<TowerBehavior>(owner.get()) || !target.m_health) return;
    // Whole-number division drops the remainder: 25000 gives two repeats and 9999 gives none.
    const int repeats = Param(m_iCurrentLevel) / CHANCE_UNITS;
    // The local reference keeps the health object alive through the loop, even if a repeat makes
    // the monster let go of it.
    const Ref<MonsterHealth> health = target.m_health;
    for (int repeat = 0; repeat < repeats; ++repeat) {
        // Each repeat gets a fresh record with the full damage of the original hit, so nothing
        // written into one record carries over to the next. It names the owning tower, not the
        // summon, as the one dealing the damage.
        DamageDetail again(owner, Share(&target), detail.m_damage, detail.m_damageType, EDamageBy::ScienceEffector);
        if (!health->ApplyDamage(again, true)) break;
    }
}

}  // namespace OrvixLogic
