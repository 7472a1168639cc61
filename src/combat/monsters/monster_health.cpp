/*
 * Turns hits, healing and direct losses into changes of a monster's health, and ends in a single
 * death. A hit is scaled by resistances and coefficients, shown to listeners who may still change
 * it, then subtracted; healing and losses skip that scaling. Coefficient lists are written by
 * their sources at any time and read together when the hit factor is worked out. `Awake` and
 * `Start` fetch the unit, relics, bonus records and buffs that this factor draws on; whichever is
 * absent counts as neutral.
 */
#include "combat/monsters/monster_health.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include <fmt/format.h>

#include "battle/game_manager.h"
#include "battle/unit_entity.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_links.h"
#include "combat/towers/tower_behavior.h"
#include "config/records/monster_data.h"
#include "config/records/tower_data.h"
#include "effects/buffs/unit_buff_controller.h"
#include "framework/game_extensions.h"
#include "framework/logging/odebug.h"
#include "platform/frame/frame_clock.h"

namespace OrvixLogic {

namespace {

constexpr int FULL_RATE = 10000;        ///< Defences and penetrations are in ten-thousandths.
constexpr float MIN_RESISTANCE = 0.2f;  ///< However high the defence, a hit keeps this share.

/// The coefficient list at `index` of a family; null outside it.
template <class Lists>
auto ListAt(Lists& lists, int index) -> decltype(&lists[0]) {
    // Null makes a read give 0, a set log an error, and the hit factor skip the list.
    return index >= 0 && index < static_cast<int>(lists.size()) ? &lists[static_cast<std::size_t>(index)] : nullptr;
}

int DamageTypeIndex(EDamageType damageType) {
    return static_cast<int>(damageType) + 1;  // `All` is -1.
}

// A missing entry reads 0, which is neutral because the hit factor multiplies by 1 + coefficient.
float CoefAt(const std::vector<float>* list, int source) {
    if (!list || source < 0 || source >= static_cast<int>(list->size())) return 0;
    return (*list)[static_cast<std::size_t>(source)];
}

/// Logs an error, and sets nothing, outside the family or for a negative source.
void SetCoefAt(std::vector<float>* list, int source, float coef) {
    if (!list || source < 0) {
        ODebug::LogError(fmt::format("no damage coefficient for source {} of this kind", source));
        return;
    }
    // Only ever grows. Source 3 on an empty list gives four entries, the first three 0 and so
    // without effect.
    if (source >= static_cast<int>(list->size())) list->resize(static_cast<std::size_t>(source) + 1, 0.0f);
    (*list)[static_cast<std::size_t>(source)] = coef;
}

}  // namespace

MonsterHealth::MonsterHealth() : m_fHealth(1), m_fHealthMax(1) {}

void MonsterHealth::Awake() {
    const Ref<UnitEntity> unit = entity();
    // Null if the unit is no `MonsterBehavior`; `Heal` and `Lose` then still change the health but
    // skip their own events.
    m_monster = unit ? As<MonsterBehavior>(unit.get()) : nullptr;
    if (GameManager::HasInstance()) m_relictorManager = GameManager::Instance().FindManager<IMonsterRelics>();
}

void MonsterHealth::Start() {
    const Ref<UnitEntity> unit = entity();
    if (!unit) return;
    if (IEffectMonster* monster = As<IEffectMonster>(unit.get()))
        m_multiAdditiveList = &monster->MultiAdditive().m_list;
    m_buffController = unit->GetComponent<UnitBuffController>();
}

// Summed anew on each call, so a changed bonus shows at the next read; hits see it once the factor
// of the frame is worked out again.
int MonsterHealth::BonusDefence(EMonsterAdditiveStatus status) const {
    return m_multiAdditiveList ? GameExtensions::Sum_Int(*m_multiAdditiveList, status) : 0;
}

int MonsterHealth::AllDefence() const {
    return m_allDefence + BonusDefence(EMonsterAdditiveStatus::AllDefence);
}

// Leaves out the all-type defence, which `ResistanceRate` subtracts separately; adding it here
// would count it twice.
int MonsterHealth::SharpDefence() const {
    return m_sharpDefence + BonusDefence(EMonsterAdditiveStatus::SharpDefence);
}

int MonsterHealth::BlastDefence() const {
    return m_blastDefence + BonusDefence(EMonsterAdditiveStatus::BlastDefence);
}

int MonsterHealth::MagicDefence() const {
    return m_magicDefence + BonusDefence(EMonsterAdditiveStatus::MagicDefence);
}

// Caps the top only and leaves the status alone: setting 0 raises no `OnDead`. Death comes through
// `Lose` or a hit.
void MonsterHealth::SetHealth(Value health) {
    m_fHealth = health > m_fHealthMax ? m_fHealthMax : health;
}

// Refills as well: a monster at 40 of 100 given 200 stands at 200 of 200. The status stays, so a
// dead monster is not revived.
void MonsterHealth::SetMaxHealth(Value maxHealth) {
    m_fHealthMax = maxHealth;
    m_fHealth = maxHealth;
}

void MonsterHealth::SetDefence(const MonsterData& data) {
    m_sharpDefence = data.m_iSharpDefence;
    m_blastDefence = data.m_iBlastDefence;
    m_magicDefence = data.m_iMagicDefence;
}

// Counts overlapping effects: after two calls with true and one with false the block still holds.
// Each true needs exactly one false, since a surplus false makes the next true reach only 0, which
// blocks nothing.
void MonsterHealth::SetNoHeal(bool noHeal) {
    m_noHealStatusMask += noHeal ? 1 : -1;
}

void MonsterHealth::SetInvincible(bool invincible) {
    m_invincibleMask += invincible ? 1 : -1;
}

void MonsterHealth::Heal(Value point) {
    if (IsNoHeal() || point.IsZeroOrNegative() || !IsAlive()) return;
    m_fHealth = m_fHealth + point;
    // At 90 of 100, a heal of 30 shows listeners a health of 120 and the full 30; the cap then
    // brings it to 100.
    if (m_monster) OnHeal.Raise(*m_monster, point);
    if (m_fHealth > m_fHealthMax) m_fHealth = m_fHealthMax;
}

void MonsterHealth::Lose(Value point) {
    if (point.IsZeroOrNegative() || !IsAlive()) return;
    // Strictly greater, so losing exactly the health that is left kills.
    if (m_fHealth > point) {
        m_fHealth = m_fHealth - point;
        if (m_monster) OnLose.Raise(*m_monster, point);
        return;
    }
    m_fHealth = Value::ZERO;
    // Set before the events, so a listener that hits or drains the monster again is turned away
    // and `OnDead` is not raised twice.
    m_eHealthStatus = EHealthStatus::Dead;
    if (m_monster) OnLose.Raise(*m_monster, point);
    OnDead.Raise(nullptr);
}

Value MonsterHealth::GetCustomDamageCoef(int index) {
    if (index < 0 || index >= static_cast<int>(m_customDamageCoefList.size())) return Value::ZERO;
    return m_customDamageCoefList[static_cast<std::size_t>(index)];
}

void MonsterHealth::GetCustomDamageCoef(int index, Value coef) {
    if (index < 0) {
        ODebug::LogError(fmt::format("no custom damage factor at {}", index));
        return;
    }
    if (index >= static_cast<int>(m_customDamageCoefList.size())) {
        // New entries are 1 because `ApplyDamage` multiplies by every entry; a 0 would wipe out
        // the damage.
        m_customDamageCoefList.resize(static_cast<std::size_t>(index) + 1, Value(1));
    }
    m_customDamageCoefList[static_cast<std::size_t>(index)] = coef;
}

float MonsterHealth::GetDamageCoef(EMonsterDamageCoefSource source) {
    return CoefAt(&m_damageCoefList, static_cast<int>(source));
}

void MonsterHealth::SetDamageCoef(EMonsterDamageCoefSource source, float coef) {
    SetCoefAt(&m_damageCoefList, static_cast<int>(source), coef);
}

float MonsterHealth::GetDamageCoef(EMonsterDamageCoefOfDamageTypeSource source, EDamageType damageType) {
    return CoefAt(ListAt(m_damageCoefOfDamageTypeList, DamageTypeIndex(damageType)), static_cast<int>(source));
}

void MonsterHealth::SetDamageCoef(EMonsterDamageCoefOfDamageTypeSource source, EDamageType damageType, float coef) {
    SetCoefAt(ListAt(m_damageCoefOfDamageTypeList, DamageTypeIndex(damageType)), static_cast<int>(source), coef);
}

float MonsterHealth::GetDamageCoef(EMonsterDamageCoefOfTowerTypeSource source, ETowerType towerType) {
    return CoefAt(ListAt(m_damageCoefOfTowerTypeList, static_cast<int>(towerType)), static_cast<int>(source));
}

void MonsterHealth::SetDamageCoef(EMonsterDamageCoefOfTowerTypeSource source, ETowerType towerType, float coef) {
    SetCoefAt(ListAt(m_damageCoefOfTowerTypeList, static_cast<int>(towerType)), static_cast<int>(source), coef);
}

float MonsterHealth::GetDamageCoef(EMonsterDamageCoefOfDebuff source, EMonsterDebuffType debuffType) {
    return CoefAt(ListAt(m_damageCoefOfDebuffTypeList, static_cast<int>(debuffType)), static_cast<int>(source));
}

void MonsterHealth::SetDamageCoef(EMonsterDamageCoefOfDebuff source, EMonsterDebuffType debuffType, float coef) {
    SetCoefAt(ListAt(m_damageCoefOfDebuffTypeList, static_cast<int>(debuffType)), static_cast<int>(source), coef);
}

float MonsterHealth::EffectorDamageCoef() const {
    return CoefAt(&m_damageCoefList, static_cast<int>(EMonsterDamageCoefSource::Effector));
}

void MonsterHealth::SetEffectorDamageCoef(float value) {
    SetDamageCoef(EMonsterDamageCoefSource::Effector, value);
}

bool MonsterHealth::ApplyDamage(DamageDetail& damageDetail, bool hasAdditive) {
    if (!IsAlive() || IsInvincible()) return false;
    Value damage = damageDetail.m_damage;
    if (hasAdditive) {
        const int frame = FrameClock::FrameCount();
        // A coefficient changed after the first scaled hit of a frame counts from the next frame
        // on. The custom factors below stay outside the cache and act at once.
        if (frame != m_cacheFrame) {
            m_cacheRate = DamageFactor(damageDetail);
            m_cacheFrame = frame;
        }
        damage = damage * m_cacheRate;
        for (const Value& factor : m_customDamageCoefList) {
            damage = damage * factor;
        }
    }
    damageDetail.m_damage = damage;
    OnPreDamage.Raise(damageDetail);
    // Checked again because a listener may have killed the monster or reduced the damage to
    // nothing.
    if (!IsAlive() || damageDetail.m_damage.IsZeroOrNegative()) return false;
    _ApplyDamage(damageDetail);
    return true;
}

// Penetration 1000 against defences of 500 and 3500 gives 7000 / 10000 = 0.7. Penetration above
// the defences gives more than 1, as there is no upper limit; a damage type without a case keeps 0
// and gets the minimum.
float MonsterHealth::ResistanceRate(const DamageDetail& detail) const {
    // Wide enough for any penetration and defences that tables and bonuses add up to.
    std::int64_t numerator = 0;
    switch (detail.m_damageType) {
        case EDamageType::Sharp:
            numerator = std::int64_t{detail.m_iSharpPenetration} - AllDefence() - SharpDefence() + FULL_RATE;
            break;
        case EDamageType::Blast:
            numerator = std::int64_t{detail.m_iBlastPenetration} - AllDefence() - BlastDefence() + FULL_RATE;
            break;
        case EDamageType::Magic:
            numerator = std::int64_t{detail.m_iMagicPenetration} - AllDefence() - MagicDefence() + FULL_RATE;
            break;
        default: break;
    }
    return std::max(static_cast<float>(numerator) / static_cast<float>(FULL_RATE), MIN_RESISTANCE);
}

ETowerType MonsterHealth::AttackerTowerType(UnitEntity* attacker) const {
    if (!attacker) return ETowerType::Sharp;
    // Asked before the tower, so a unit that is both counts as a summon.
    if (As<IEffectSummon>(attacker)) return ETowerType::Summon;
    if (ITowerBehavior* tower = As<ITowerBehavior>(attacker)) {
        if (const Ref<TowerData> data = tower->Data()) return static_cast<ETowerType>(data->m_iClass);
    }
    return ETowerType::Sharp;
}

// Coefficients from the plain, damage-type and tower lists multiply: 0.2 and 0.5 give 1.2 * 1.5 =
// 1.8. Those of active debuffs are added first: the same two give 1 + 0.7 = 1.7.
double MonsterHealth::DamageFactor(const DamageDetail& detail) const {
    const Ref<IMonsterRelics> relics = m_relictorManager.lock();
    double factor = (relics ? relics->GetEnchantDamageByDamageType(detail.m_damageType) : 1.0) *
                    static_cast<double>(ResistanceRate(detail));
    const auto multiplyBy = [&factor](const std::vector<float>* list) {
        if (!list) return;
        for (const float coef : *list) {
            factor = factor * static_cast<double>(1 + coef);
        }
    };
    multiplyBy(&m_damageCoefList);
    multiplyBy(ListAt(m_damageCoefOfDamageTypeList, DamageTypeIndex(detail.m_damageType)));
    multiplyBy(ListAt(m_damageCoefOfDamageTypeList, DamageTypeIndex(EDamageType::All)));
    multiplyBy(ListAt(m_damageCoefOfTowerTypeList, static_cast<int>(AttackerTowerType(detail.m_attacker.get()))));
    multiplyBy(ListAt(m_damageCoefOfTowerTypeList, static_cast<int>(ETowerType::All)));
    const int mask = m_buffController ? m_buffController->CurrentDebuffMask() : 0;
    if (mask > 0) {
        float sum = 0;
        for (int debuff = 0; debuff < DEBUFF_LIST_COUNT; ++debuff) {
            // List 0 belongs to mask bit 1 (value 2), list 1 to bit 2 (value 4); bit 0 has no
            // list.
            if ((mask & (1 << (debuff + 1))) == 0) continue;
            for (const float coef : m_damageCoefOfDebuffTypeList[static_cast<std::size_t>(debuff)]) {
                sum += coef;
            }
        }
        factor = factor * static_cast<double>(1 + sum);
    }
    return factor;
}

void MonsterHealth::_ApplyDamage(DamageDetail& detail) {
    if (!IsAlive()) return;
    const Value damage = detail.m_damage;
    if (m_fHealth > damage) {
        m_fHealth = m_fHealth - damage;
        OnPostDamage.Raise(detail, damage, Value::ZERO);
        return;
    }
    const Value before = m_fHealth;
    m_fHealth = Value::ZERO;
    m_eHealthStatus = EHealthStatus::Dead;
    // With 30 health left, a hit of 50 reports 30 dealt and 20 beyond. Raised before `OnDead`,
    // with the status already dead.
    OnPostDamage.Raise(detail, before, damage - before);
    OnDead.Raise(detail.m_attacker);
}

}  // namespace OrvixLogic
