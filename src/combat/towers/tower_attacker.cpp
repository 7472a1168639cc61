/*
 * Runs a tower's attacks from timing to damage. `UpdateData` takes the record, spawns the attack
 * mode and writes the bonus records, and `Start` must have set the controller before `Update`
 * leaves its idle branch. `Update` counts the wait down and goes on to `Attack` or `Summon`, which
 * pass targets to the attack mode; `EndAttack` starts the next wait. `DamageMonster` applies a
 * hit, and its shortest overload takes the damage from `SelfDamage`. The cooldown and the
 * open-attack flag tie the steps of the cycle together, while the batch counter and the status
 * buff map are shared by all towers.
 */
#include "combat/towers/tower_attacker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "battle/economy/big_value_cache_manager.h"
#include "battle/game_manager.h"
#include "combat/attacks/tower_attack_mode.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_health.h"
#include "combat/towers/pet_behavior.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_controller.h"
#include "combat/towers/tower_damage_links.h"
#include "config/constants/common_config.h"
#include "config/indexer_static.h"
#include "config/records/buff_data.h"
#include "config/records/effect_data.h"
#include "config/records/tower_data.h"
#include "effects/buffs/monster_buff_controller.h"
#include "effects/effectors/unit_effector.h"
#include "framework/game_extensions.h"
#include "framework/logging/odebug.h"
#include "platform/core/process_state.h"
#include "platform/frame/random.h"
#include "presentation/animation/tower_animator.h"
#include "progression/inventory/inventory_manager.h"

namespace OrvixLogic {

namespace {

// The batch counter and the status map are static and do not go away with an attacker, so the game
// reset stage has to put them back.
const ResetHook resetBatch(ResetStage::Game, [] { TowerAttacker::ResetBatch(); });
const ResetHook resetStatusBuffs(ResetStage::Game, [] { TowerAttacker::s_statusBuffInfoMap.clear(); });

/// A status chance: its key, the configured buff and its duration in seconds.
struct StatusBuffRow {
    EValidRandomStatus status;
    int buffId;
    float duration;
};

// The order is a contract with `AttachStatuses`, which pairs row and chance by position: a new or
// moved row needs the same change in its `chances` array. Counted from 0, row 2 is `Slow` and goes
// with `SlowChance()`.
constexpr StatusBuffRow STATUS_BUFFS[] = {
    {EValidRandomStatus::BrokenInvisible, 11502, 2},
    {EValidRandomStatus::NoHeal, 11302, 2},
    {EValidRandomStatus::Slow, 10102, 2},
    {EValidRandomStatus::Stun, 11206, 0.5f},
    {EValidRandomStatus::Freeze, 11207, 0.5f},
};

const std::vector<Ref<TowerAdditive>> NO_RECORDS;

/// The nine multipliers of a shot besides its base damage, as the managers answer them now.
struct ShotFactors {
    // The defaults hold when a manager is missing. Factors multiplied as they are start at 1, and
    // the floats that `CalculateDamage` turns into 1 + x start at 0, so both leave the damage
    // unchanged.
    float additiveDamagePercent = 1;
    Value itemTowerClassPercent;
    float itemSetReward = 0;
    float itemQuality = 1;
    Value relictorPercent;
    float relictorStar = 0;
    double relictorEnchant = 1;
    float petPercent = 0;
    double runeStone = 1;
};

/// Whether a percent counts as a bare factor: from 1000 on, where its exponent is above 0.
bool IsBareFactor(Value percent) {
    return percent.normalized().BaseNum() > 0;
}

/// Applies one of the two big percents: a bare factor on the damage, or 1 + it on the float factor.
void ApplyPercent(Value percent, Value& damage, double& factor) {
    // From 1000 on the 1 is left out, and the percent multiplies the big `Value` without passing
    // through a double. The branches meet at the border: 999 gives 1 + 999 = 1000, and 1000 gives
    // 1000 too.
    if (IsBareFactor(percent)) {
        damage = damage * percent;
    } else {
        factor = factor * (1 + percent.ToDouble());
    }
}

Ref<TowerAdditive> OrEmpty(Ref<TowerAdditive> record) {
    return record ? std::move(record) : TowerAdditive::Default();
}

template <class T>
T* FindNeighbour(GameManager* manager) {
    return manager ? manager->FindManager<T>().get() : nullptr;
}

}  // namespace

TowerAttacker::StatusBuffInfo::StatusBuffInfo(int buffId, float duration)
    : m_attachBuff(IndexerStatic::GetBuff(buffId)), m_duration(duration) {
    if (!m_attachBuff) ODebug::LogError(fmt::format("status buff {} has no row", buffId));
}

TowerAttacker::TowerAttacker() = default;

void TowerAttacker::Awake() {
    const Ref<UnitEntity> owner = entity();
    m_tower = As<TowerBehavior>(owner.get());
    // `Start` takes the table again, so one that the tower gets after this point is used too.
    if (m_tower) m_multiAdditive = m_tower->m_multiAdditive;
    m_gameManager = GameManager::HasInstance() ? &GameManager::Instance() : nullptr;
    m_scienceTreeManager = FindNeighbour<ITowerScience>(m_gameManager);
    m_inventoryManager = FindNeighbour<IInventoryManager>(m_gameManager);
    m_relictorManager = FindNeighbour<ITowerRelics>(m_gameManager);
    m_petManager = FindNeighbour<ITowerPetDamage>(m_gameManager);
    m_runeStoneManager = FindNeighbour<ITowerRuneStones>(m_gameManager);
    m_cycleSkillManager = FindNeighbour<ITowerCycleSkills>(m_gameManager);
}

// Until this has run `m_controller` is null, so `IsIdle` holds and `Update` starts no attack.
// `OnFireProjectile` relies on the early return here: a controller implies a tower.
void TowerAttacker::Start() {
    if (!m_tower) return;
    m_controller = m_tower->m_controller.get();
    m_multiAdditive = m_tower->m_multiAdditive;
    m_relictorMultiAdditiveList = m_relictorManager ? &m_relictorManager->DamageAmplifyList() : nullptr;
}

// One tick closes an attack that has ended, fires after a finished turn, counts the wait down and
// then attacks by mode. Closing comes before the countdown, so the cooldown it adds already
// shrinks in the same tick.
void TowerAttacker::Update(float deltaTime, float gameSpeed) {
    if (IsIdle()) {
        // `EndAttack` is not used, as the wait is set to a full cooldown just below: a tower that
        // was idle waits from the start. The exchange lets the listeners hear the end once, not on
        // every idle tick.
        if (std::exchange(m_bLastIsAttacking, false)) NotifyBackward(&ITowerAttackerCallback::OnEndAttack, *this);
        m_fCurrentCooldown = Cooldown();
        m_bIsWaitRotate = false;
        return;
    }
    if (IsAttacking()) return;
    const float cooldown = Cooldown();
    if (std::exchange(m_bLastIsAttacking, false)) EndAttack(cooldown);
    bool attackedAfterTurn = false;
    if (m_bIsWaitRotate) {
        if (m_controller->IsRotating()) return;
        Attack(cooldown);
        m_bIsWaitRotate = false;
        // Keeps the `Spelling` case from starting another turn in the tick that has just attacked,
        // when a lasting attack has not added its cooldown yet.
        attackedAfterTurn = true;
    }
    // Only a positive wait is counted down, so a tower without targets does not save up attacks;
    // it keeps the overshoot of one tick. With 0.05 left, a tick of 0.1 at game speed 2 ends at
    // −0.15, and a cooldown of 1 added later makes the next wait 0.85.
    if (m_fCurrentCooldown > 0) {
        m_fCurrentCooldown -= deltaTime * gameSpeed;
        if (m_fCurrentCooldown > 0) return;
    }
    switch (m_data->m_eAttackMode) {
        case ETowerAttackMode::Spelling:
            // Turns first and attacks in a later tick. A target 90 degrees off takes 90 × 0.5 / 45
            // = 1 second, which comes on top of the cooldown, as that is added after the attack.
            if (!attackedAfterTurn && m_controller->ValidTargetCount() > 0) {
                if (const Ref<UnitEntity> first = m_controller->Targets()[0]) {
                    const Rotation facing = FacingOf(first->position);
                    m_controller->SetRotation(
                        facing, std::abs(AngleBetween(m_tower->rotation, facing)) * TURN_SECONDS_PER_DEGREE);
                }
                m_bIsWaitRotate = true;
            }
            break;
        case ETowerAttackMode::Call: Summon(cooldown); break;
        case ETowerAttackMode::None:
        case ETowerAttackMode::Blast:
        case ETowerAttackMode::Through:
        case ETowerAttackMode::Bounce: Attack(cooldown); break;
        default: break;
    }
    if (m_tower->m_animator) m_tower->m_animator->SetAttackInterval(cooldown, false);
}

Value TowerAttacker::SelfDamage() {
    return GetDamageOf(m_cacheDamage);
}

int TowerAttacker::SharpPenetration() const {
    return SumInt(ETowerAdditiveStatus::SharpPenetration);
}

int TowerAttacker::BlastPenetration() const {
    return SumInt(ETowerAdditiveStatus::BlastPenetration);
}

int TowerAttacker::MagicPenetration() const {
    return SumInt(ETowerAdditiveStatus::MagicPenetration);
}

float TowerAttacker::Range() const {
    return m_data ? m_data->m_fRange * (1 + Sum(ETowerAdditiveStatus::RangePercent)) : 0;
}

float TowerAttacker::Cooldown() const {
    // Dividing makes the bonus raise the rate of fire rather than cut the wait by that share: 1
    // second with a bonus of 0.25 gives 0.8, and with a bonus of 1 gives 0.5.
    return m_data ? m_data->m_fCooldown / (1 + Sum(ETowerAdditiveStatus::CooldownPercent)) : 0;
}

float TowerAttacker::CritChance() const {
    return m_data ? m_data->m_fCritChance + Sum(ETowerAdditiveStatus::CritChance) : 0;
}

float TowerAttacker::CritDamage() const {
    if (!m_data) return 0;
    // Both combined bonuses multiply as they stand, without a 1 added: a record of 0.5, a tower
    // product of 1.2 and a relic product of 1.5 give 1.5 × 1.2 × 1.5 = 2.7.
    return (m_data->m_fCritDamage + 1) * Sum(ETowerAdditiveStatus::CritDamage) *
           RelicSum(ETowerAdditiveStatus::CritDamage);
}

int TowerAttacker::DamageCount() const {
    return m_data ? m_data->m_iDamageCount + SumInt(ETowerAdditiveStatus::DamageCount) : 0;
}

float TowerAttacker::SharpDamagePercent() const {
    return Sum(ETowerAdditiveStatus::SharpDamagePercent);
}

float TowerAttacker::BlastDamagePercent() const {
    return Sum(ETowerAdditiveStatus::BlastDamagePercent);
}

float TowerAttacker::MagicDamagePercent() const {
    return Sum(ETowerAdditiveStatus::MagicDamagePercent);
}

float TowerAttacker::BrokenInvisibleChance() const {
    return Sum(ETowerAdditiveStatus::BrokenInvisibleChance);
}

float TowerAttacker::NoHealChance() const {
    return Sum(ETowerAdditiveStatus::NoHealChance);
}

float TowerAttacker::SlowChance() const {
    return Sum(ETowerAdditiveStatus::SlowChance);
}

float TowerAttacker::StunChance() const {
    return Sum(ETowerAdditiveStatus::StunChance);
}

float TowerAttacker::FreezeChance() const {
    return Sum(ETowerAdditiveStatus::FreezeChance);
}

float TowerAttacker::RepeatChance() const {
    return Sum(ETowerAdditiveStatus::RepeatChance);
}

void TowerAttacker::SetLevel(int level) {
    m_iLevel = level;
    UpdateCacheDamage();
}

// The order matters. The mode is spawned before `LogUnknownModes`, which tests it, and an open
// attack is closed last, so that the cooldown it adds comes from the new record and bonuses. The
// new mode does not carry the old attack on, so the listeners must get their `OnEndAttack` here.
void TowerAttacker::UpdateData() {
    if (m_tower) m_data = m_tower->Data();
    m_attackMode = m_tower && m_data ? TowerAttackModeFactory::Spawn(*m_tower, m_data->m_eAttackMode) : nullptr;
    if (m_tower && m_data) {
        LogUnknownModes(*m_data);
        auto* shootPoints = FindNeighbour<ITowerShootPoints>(m_gameManager);
        const bool isPet = As<PetBehavior>(m_tower) != nullptr;
        m_weaponPivotOffset = shootPoints ? shootPoints->GetPivotOffset(m_tower->m_id, isPet) : Vector3::ZERO;
        WriteBonusRecords(*m_data);
    }
    UpdateCacheDamage();
    if (std::exchange(m_bLastIsAttacking, false)) EndAttack(Cooldown());
}

void TowerAttacker::UpdateCacheDamage() {
    m_cacheDamage = m_data ? Value(m_data->m_fDamage) * CalculateCoef(m_iLevel) : Value();
}

void TowerAttacker::OnFireProjectile(UnitEntity& projectile, Vector3 finalPoint, ValueWarpper& valueWarpper) {
    const Ref<UnitEntity> keep = Share(&projectile);
    if (m_data && m_data->m_eAttackMode == ETowerAttackMode::Call && m_controller) {
        m_controller->SetRotation(FacingOf(finalPoint), Cooldown());
    }
    NotifyBackward(&ITowerAttackerCallback::OnFire, *this, projectile, valueWarpper);
}

void TowerAttacker::SetCooldown(float cooldown) {
    // The upper bound is raised to `MIN_COOLDOWN` because `std::clamp` needs low ≤ high: without a
    // record `Cooldown` is 0, and the bounds would be 0.02 and 0.
    m_fCurrentCooldown = std::clamp(cooldown, MIN_COOLDOWN, std::max(MIN_COOLDOWN, Cooldown()));
}

Value TowerAttacker::GetDamage(float damage) {
    return GetDamageOf(Value(damage) * CalculateCoef(m_iLevel));
}

void TowerAttacker::DamageMonster(const Ref<UnitEntity>& projectile, MonsterBehavior& monster) {
    if (!m_data) return;
    DamageMonster(projectile, monster, SelfDamage(), m_data->m_eDamageType, EDamageBy::TowerProjectile, true);
}

void TowerAttacker::DamageMonster(const Ref<UnitEntity>& projectile, MonsterBehavior& monster, Value damage) {
    if (!m_data) return;
    DamageMonster(projectile, monster, damage, m_data->m_eDamageType, EDamageBy::TowerProjectile, true);
}

void TowerAttacker::DamageMonster(const Ref<UnitEntity>& source, UnitEntity& monster, Value damage,
                                  EDamageType damageType, EDamageBy damageBy, bool attachEffect) {
    const Ref<MonsterBehavior> target = Share(As<MonsterBehavior>(&monster));  // The hit may kill it.
    const Ref<MonsterHealth> health = target ? target->m_health : nullptr;
    if (!target || !target->IsValid() || !health || health->HealthStatus() == EHealthStatus::Dead) return;
    const Ref<UnitEntity> tower = entity();
    if (!tower) return;
    const Ref<UnitEntity> deliverer = source ? source : tower;
    // The bonus for the damage type and the pet level factor apply per hit and are not part of
    // `SelfDamage`, so a caller must not include them in `damage`. A type without a bonus gets 1 +
    // 0.
    damage = damage * (1 + TypedDamagePercent(damageType));
    damage = damage * BigValueCacheManager::s_petLevelDamageCache;
    DamageDetail detail(tower, target, damage, damageType, damageBy);
    detail.m_iSharpPenetration = SharpPenetration();
    detail.m_iBlastPenetration = BlastPenetration();
    detail.m_iMagicPenetration = MagicPenetration();
    detail.m_fCriticalChance = CritChance();
    detail.m_fCriticalDamage = CritDamage();
    NotifyBackward(&ITowerAttackerCallback::OnPreDamagePhase1, *this, *deliverer, *target, detail);
    // Chance and factor are read from the record after phase 1, so the phase decides what a
    // listener's change is worth. At 100 damage and a factor of 2.5, adding 20 in phase 1 makes a
    // critical hit of 300, adding it in phase 2 one of 270.
    if (Random::Unit() < detail.m_fCriticalChance) {
        detail.m_damage = detail.m_damage * detail.m_fCriticalDamage;
        detail.m_bIsCritical = true;
    }
    NotifyBackward(&ITowerAttackerCallback::OnPreDamagePhase2, *this, *deliverer, *target, detail);
    // A refused hit ends here, without statuses, effects or `OnPostDamage`. After it, statuses
    // depend on the kind of hit and effects on the caller's flag.
    if (!health->ApplyDamage(detail, true)) return;
    if (damageBy == EDamageBy::TowerProjectile) AttachStatuses(*target, tower);
    if (attachEffect) AttachEffects(*deliverer, *target, detail);
    NotifyBackward(&ITowerAttackerCallback::OnPostDamage, *this, *deliverer, *target, detail);
}

Value TowerAttacker::CalculateCoef(int level) {
    // A level below the builder's makes the exponent negative and divides growth back out. At 1.5
    // per step and builder level 10, level 12 gets the cache × 2.25 and level 9 the cache ÷ 1.5.
    const double stepsFromBuilder = static_cast<double>(level - BigValueCacheManager::s_builderLevelCache);
    return BigValueCacheManager::s_towerDamageCoefCache *
           std::pow(CommonConfig::TowerInfo::s_towerDamageLevelCoef, stepsFromBuilder);
}

double TowerAttacker::CalculateCoef_Pet(int level) {
    return std::pow(CommonConfig::PetInfo::s_petDamageLevelCoef, static_cast<double>(std::max(0, level - 1)));
}

Value TowerAttacker::CalculateDamage(Value damage, float additiveDamagePercent, Value itemTowerClassPercentAdditive,
                                     float itemSetRewardPercentAdditive, float itemQualityDamagePercentAdditive,
                                     Value relictorPercentAdditive, float relictorStarPercentAdditive,
                                     double relictorEnchantDamagePercent, float petPercentAdditive,
                                     double runeStoneAdditive) {
    // The smaller factors gather in one double, which multiplies the big `Value` once at the end.
    // Additive damage, item quality, rune stone and enchant come as ready factors, so their
    // neutral value is 1, not 0. With a base of 100, additive 1.5, set 0.2, pet 0.1, relic 0.5,
    // class 2000 and the rest neutral, the factor is 1.5 × 1.2 × 1.1 × 1.5 = 2.97, the damage
    // becomes 100 × 2000, and the result is 594000.
    double factor = static_cast<double>(additiveDamagePercent);
    factor = factor * static_cast<double>(1 + itemSetRewardPercentAdditive);
    factor = factor * static_cast<double>(itemQualityDamagePercentAdditive);
    factor = factor * static_cast<double>(1 + relictorStarPercentAdditive);
    factor = factor * static_cast<double>(1 + petPercentAdditive);
    factor = factor * runeStoneAdditive;
    factor = factor * relictorEnchantDamagePercent;
    ApplyPercent(relictorPercentAdditive, damage, factor);
    ApplyPercent(itemTowerClassPercentAdditive, damage, factor);
    return damage * factor;
}

Value TowerAttacker::CalculateDamage(int level, int petLevel, float damage, float additiveDamagePercent,
                                     Value itemTowerClassPercentAdditive, float itemSetRewardPercentAdditive,
                                     float itemQualityDamagePercentAdditive, Value relictorPercentAdditive,
                                     float relictorStarPercentAdditive, double relictorEnchantDamagePercent,
                                     float petPercentAdditive, double runeStoneAdditive) {
    // Besides the growth settings and caches the result depends on the arguments alone, so it can
    // be worked out for levels that no tower has.
    const Value base = Value(static_cast<double>(damage)) * CalculateCoef(level) * CalculateCoef_Pet(petLevel);
    return CalculateDamage(base, additiveDamagePercent, itemTowerClassPercentAdditive, itemSetRewardPercentAdditive,
                           itemQualityDamagePercentAdditive, relictorPercentAdditive, relictorStarPercentAdditive,
                           relictorEnchantDamagePercent, petPercentAdditive, runeStoneAdditive);
}

Vector3 TowerAttacker::WeaponPoint() const {
    return m_tower ? m_tower->position + m_tower->rotation * m_weaponPivotOffset : m_weaponPivotOffset;
}

void TowerAttacker::InitStatusBuffInfoMap() {
    // `emplace` keeps an entry that is already there, so without the clear a second fill would
    // leave the old buffs in place.
    s_statusBuffInfoMap.clear();
    for (const StatusBuffRow& row : STATUS_BUFFS) {
        s_statusBuffInfoMap.emplace(row.status, StatusBuffInfo(row.buffId, row.duration));
    }
}

void TowerAttacker::LogUnknownModes(const TowerData& data) const {
    if (!m_attackMode) {
        ODebug::LogError(fmt::format("tower {} has attack mode {}, which is none of the six: it does not attack",
                                     data.ID, static_cast<int>(data.m_eAttackMode)));
    }
    if (data.m_eBulletMotionMode > EBulletMotionMode::Lock_parabolic) {
        ODebug::LogError(fmt::format("tower {} has bullet motion {}, which is none of the three: its shots never land",
                                     data.ID, static_cast<int>(data.m_eBulletMotionMode)));
    }
}

int TowerAttacker::TakeBatch() {
    const int batch = m_iBatch;
    // After the largest number the count starts again from 0 rather than overflowing.
    m_iBatch = batch == std::numeric_limits<int>::max() ? 0 : batch + 1;
    return batch;
}

bool TowerAttacker::IsIdle() const {
    // This test also guards the rest of `Update`, which uses the three pointers without testing
    // them again.
    if (!m_data || !m_tower || !m_controller) return true;
    // Dragging stops a tower only if its flag says so, and `PetBehavior` clears it; being off the
    // stage stops it in any case.
    return (m_tower->m_bIsDragging && m_tower->m_bStopAttackWhenDragged) || !m_tower->m_bInStage;
}

float TowerAttacker::Sum(ETowerAdditiveStatus status) const {
    return GameExtensions::Sum_Float(m_multiAdditive ? m_multiAdditive->m_list : NO_RECORDS, status);
}

int TowerAttacker::SumInt(ETowerAdditiveStatus status) const {
    return GameExtensions::Sum_Int(m_multiAdditive ? m_multiAdditive->m_list : NO_RECORDS, status);
}

float TowerAttacker::RelicSum(ETowerAdditiveStatus status) const {
    return GameExtensions::Sum_Float(m_relictorMultiAdditiveList ? *m_relictorMultiAdditiveList : NO_RECORDS, status);
}

float TowerAttacker::TypedDamagePercent(EDamageType damageType) const {
    switch (damageType) {
        case EDamageType::Sharp: return SharpDamagePercent();
        case EDamageType::Blast: return BlastDamagePercent();
        case EDamageType::Magic: return MagicDamagePercent();
        default: return 0;
    }
}

Value TowerAttacker::GetDamageOf(Value baseDamage) {
    if (!m_data) return Value();
    const TowerData& data = *m_data;
    ShotFactors factors;
    // Two factors, not two percents: 1.2 from the tower's records and 1.5 from the relics give
    // 1.8.
    factors.additiveDamagePercent =
        Sum(ETowerAdditiveStatus::DamagePercent) * RelicSum(ETowerAdditiveStatus::DamagePercent);
    // The managers are asked on every call, so a change in these factors shows without
    // `UpdateData`, which the records set by `WriteBonusRecords` wait for.
    if (m_inventoryManager) {
        factors.itemTowerClassPercent = m_inventoryManager->GetTowerItemDamage(data.m_iClass);
        factors.itemSetReward = m_inventoryManager->GetTowerItemSetReward(data);
        factors.itemQuality = m_inventoryManager->GetItemQualityDamage();
    }
    if (m_relictorManager) {
        factors.relictorPercent = m_relictorManager->GetRelictorDamagePercentAdditive();
        factors.relictorStar = m_relictorManager->GetStarDamageAmplify();
        factors.relictorEnchant = m_relictorManager->GetEnchantDamageByTowerData(data);
    }
    if (m_petManager) factors.petPercent = m_petManager->GetDamagePercent(data.m_iClass);
    if (m_runeStoneManager) factors.runeStone = m_runeStoneManager->GetTowerRuneStoneDamageAdd(data.ID);
    return CalculateDamage(baseDamage, factors.additiveDamagePercent, factors.itemTowerClassPercent,
                           factors.itemSetReward, factors.itemQuality, factors.relictorPercent, factors.relictorStar,
                           factors.relictorEnchant, factors.petPercent, factors.runeStone);
}

// Needs a tower, which the caller has tested. A source whose manager is missing keeps what the
// table already holds for it.
void TowerAttacker::WriteBonusRecords(const TowerData& data) {
    TowerAdditiveTable& table = m_tower->MultiAdditive();
    if (m_inventoryManager)
        table.Set(ETowerAdditiveSourceType::Item, OrEmpty(m_inventoryManager->GetTowerAdditive(data)));
    if (m_relictorManager) {
        table.Set(ETowerAdditiveSourceType::Relictor_Tower, OrEmpty(m_relictorManager->GetTowerAdditive(data)));
    }
    if (m_scienceTreeManager) {
        table.Set(ETowerAdditiveSourceType::Science, OrEmpty(m_scienceTreeManager->GetTowerAdditive(data)));
    }
    if (m_cycleSkillManager) {
        table.Set(ETowerAdditiveSourceType::CycleChallengeSkill_Tower,
                  OrEmpty(m_cycleSkillManager->GetTowerAdditive(data)));
    }
}

bool TowerAttacker::IsAttacking() const {
    return m_attackMode && m_attackMode->m_bIsAttacking;
}

void TowerAttacker::Attack(float cooldown) {
    // Without targets there is no announcement and no batch number, and the cooldown stays as it
    // is, so a tower whose wait is over attacks in the first tick that finds a target.
    if (m_controller->ValidTargetCount() == 0) return;
    NotifyBackward(&ITowerAttackerCallback::OnBeginAttack, *this);
    const int batch = TakeBatch();
    const Ref<ATowerAttackMode> mode = m_attackMode;  // A hit may change the tower's record.
    // The count is read again on each pass because a hit may kill a monster and shorten the list.
    // The local references hold the target through its own hit.
    for (int index = 0; index < m_controller->ValidTargetCount(); ++index) {
        const Ref<UnitEntity> target = m_controller->Targets()[static_cast<std::size_t>(index)];
        const Ref<MonsterBehavior> monster = Share(As<MonsterBehavior>(target.get()));
        if (!mode || !monster || !monster->IsValid() || !monster->m_health ||
            monster->m_health->HealthStatus() == EHealthStatus::Dead) {
            continue;
        }
        mode->TryAttack(batch, monster);
    }
    // An attack that lasts stays open for a later `Update` to close. Otherwise it closes here,
    // even if every target was passed over, so such an attack still costs a cooldown.
    if (IsAttacking()) {
        m_bLastIsAttacking = true;
    } else {
        EndAttack(cooldown);
    }
}

void TowerAttacker::Summon(float cooldown) {
    NotifyBackward(&ITowerAttackerCallback::OnBeginAttack, *this);
    const int batch = TakeBatch();
    const Ref<UnitEntity> first = m_controller->ValidTargetCount() > 0 ? m_controller->Targets()[0] : Ref<UnitEntity>();
    const Ref<MonsterBehavior> monster = Share(As<MonsterBehavior>(first.get()));
    // Unlike `Attack`, this also hands over a null monster, and the attack closes at once whatever
    // the mode does.
    if (const Ref<ATowerAttackMode> mode = m_attackMode) mode->TryAttack(batch, monster);
    EndAttack(cooldown);
}

void TowerAttacker::EndAttack(float cooldown) {
    // Adding instead of setting keeps the overshoot: −0.1 + 1 = 0.9. A repeat scales that whole
    // wait, here to 0.9 × 0.2 = 0.18.
    m_fCurrentCooldown += cooldown;
    if (Random::Unit() < RepeatChance()) m_fCurrentCooldown *= REPEAT_COOLDOWN_FACTOR;
    // Comes last, so that a listener calling `SetCooldown` replaces the new wait instead of having
    // the cooldown added to its own.
    NotifyBackward(&ITowerAttackerCallback::OnEndAttack, *this);
}

void TowerAttacker::AttachStatuses(MonsterBehavior& monster, const Ref<UnitEntity>& tower) {
    // Read before any buff attaches, in the row order of `STATUS_BUFFS`. One hit can attach
    // several buffs or none: chances of 0.3 and 0.5 both come true in 0.15 of the hits.
    const float chances[] = {BrokenInvisibleChance(), NoHealChance(), SlowChance(), StunChance(), FreezeChance()};
    const Ref<MonsterBuffController> buffs = monster.m_buffController;
    for (std::size_t index = 0; index < std::size(STATUS_BUFFS); ++index) {
        if (Random::Unit() >= chances[index]) continue;
        const auto info = s_statusBuffInfoMap.find(STATUS_BUFFS[index].status);
        // The map is empty until `InitStatusBuffInfoMap` runs and again after a reset, and an
        // entry may hold a null buff; a draw that succeeds then attaches nothing.
        if (buffs && info != s_statusBuffInfoMap.end() && info->second.m_attachBuff) {
            buffs->AttachBuff(info->second.m_attachBuff, tower, info->second.m_duration);
        }
    }
}

void TowerAttacker::AttachEffects(UnitEntity& source, MonsterBehavior& monster, DamageDetail& detail) {
    const Ref<TowerData> data = m_data;
    m_validEffectDataList.clear();
    for (const int id : data->m_effectIdArray) {
        if (Ref<EffectData> effect = IndexerStatic::GetEffect(id)) {
            m_validEffectDataList.push_back(std::move(effect));
        } else {
            ODebug::LogError(fmt::format("tower {} names effect {}, which has no row", data->ID, id));
        }
    }
    NotifyBackward(&ITowerAttackerCallback::OnPreAttachEffect, *this, source, monster, detail, m_validEffectDataList);
    const Ref<TowerEffector> effector = m_tower->m_effector;
    // Tested after the announcement, so listeners hear of the hit's effects even when nothing can
    // attach them.
    if (!effector) return;
    const Ref<UnitEntity> target = Share(&monster);
    const EEffectSourceType sourceType =
        detail.m_bIsCritical ? EEffectSourceType::TowerCriticalHit : EEffectSourceType::TowerHit;
    // A nested hit may refill the scratch list: the walk re-reads it and holds each effect for its call.
    for (std::size_t index = 0; index < m_validEffectDataList.size(); ++index) {
        const Ref<EffectData> effect = m_validEffectDataList[index];
        if (effect) effector->TryAttachEffectToTarget(target, effect, sourceType);
    }
}

Rotation TowerAttacker::FacingOf(Vector3 point) const {
    // A point straight above or below the tower leaves no horizontal direction to look along, so
    // the present rotation is kept.
    const Vector3 direction = (point - m_tower->position).Horizontal();
    return direction == Vector3::ZERO ? m_tower->rotation : Rotation::Looking(direction);
}

}  // namespace OrvixLogic
