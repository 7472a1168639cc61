/*
 * Keeps range-based tower buffs alive in timed passes and turns a held buff into stronger hits.
 * _OnUpdate picks a source tower for each recipient and attaches the suit's buff in that source's
 * name; the hit callbacks later read the source back through SourceLevel, so the buff itself links
 * pass and hit. The blessings also answer attach and detach events, with which they put the
 * owner's bonus record on a tower and take it off. Timing, source choice and removal of the buff
 * sit in AuraSuit, while the classes below it add recipient filters, records and hit rules.
 */
#include "runestones/suits/aura_suits.h"

#include "battle/economy/big_value_cache_manager.h"
#include "battle/map/game_util.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/towers/pet_behavior.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_manager.h"
#include "config/records/buff_data.h"
#include "config/records/tower_data.h"
#include "effects/bonuses/unit_additive.h"
#include "effects/buffs/tower_buff_controller.h"
#include "runestones/monster_bound_suit.h"

namespace OrvixLogic {

namespace {

/// A source reaches one unit beyond its attack range.
constexpr float REACH_MARGIN = 1;

// Null both for an attacker whose entity is gone and for one that is no tower, so callers need a
// single test.
TowerBehavior* TowerOf(TowerAttacker& attacker) {
    const Ref<UnitEntity> unit = attacker.entity();
    return unit ? As<TowerBehavior>(unit.get()) : nullptr;
}

}  // namespace

// The aura.

AuraSuit::AuraSuit(const SuitRow& row, int buffId, Shape shape)
    : TowerBoundSuit(row, WithUpdate | WithReborn, shape),
      m_damageRates(ParamColumn(1)),
      m_buffData(FetchBuff(buffId)) {}

// With an interval of 2 and steps of 0.5, four calls count 2 down to 0 and return, and the fifth
// makes the pass. The buff outlasts the interval, so a tower that stays in reach holds it without
// a gap.
void AuraSuit::_OnUpdate(float deltaTime) {
    if (m_attachBuffTimer > 0) {
        m_attachBuffTimer -= deltaTime;
        return;
    }
    if (const Ref<TowerManager> towerManager = m_towerManager.lock()) {
        // A new list: an attach runs buff listeners, which may change the towers'.
        std::vector<Ref<TowerBehavior>> towers = towerManager->GetStageTowers();
        const std::vector<Ref<TowerBehavior>>& others = towerManager->GetOtherTowers();
        towers.insert(towers.end(), others.begin(), others.end());
        for (const Ref<TowerBehavior>& recipient : towers) {
            // A tower without a buff controller cannot hold the buff, and Receives lets a suit
            // narrow its recipients.
            if (!recipient || !recipient->m_buffController || !Receives(*recipient)) continue;
            // Without a source nothing is attached, but nothing is detached either: a tower that
            // leaves the reach keeps the buff until its time runs out.
            if (TowerBehavior* source = SourceFor(*recipient, towers)) {
                recipient->m_buffController->AttachBuff(m_buffData, Share(source), m_duration);
            }
        }
    }
    // Set even when the manager was gone, so the next try waits a full interval as well.
    m_attachBuffTimer = m_interval;
}

TowerBehavior* AuraSuit::SourceFor(const TowerBehavior& recipient,
                                   const std::vector<Ref<TowerBehavior>>& towers) const {
    TowerBehavior* best = nullptr;
    int bestLevel = -1;
    for (const Ref<TowerBehavior>& candidate : towers) {
        if (!candidate || !candidate->m_attacker || As<PetBehavior>(candidate.get())) continue;
        const int level = OwnerLevelOf(*candidate);
        // Starting from −1, this drops towers that are no owners, and the <= keeps the first of
        // equal ones: of the levels 1, 2, 2 in reach, the second tower wins.
        if (level <= bestLevel) continue;
        // The reach is the candidate's, not the recipient's. An owner out of reach leaves `best`
        // as it was, so its higher level does not shut out a lower one that is near enough.
        if (!GameUtil::InRange(recipient.position, candidate->position,
                               candidate->m_attacker->Range() + REACH_MARGIN)) {
            continue;
        }
        best = candidate.get();
        bestLevel = level;
    }
    return best;
}

int AuraSuit::SourceLevel(TowerAttacker& attacker) const {
    const TowerBehavior* tower = TowerOf(attacker);
    if (!tower || !tower->m_buffController || !m_buffData) return -1;
    const Ref<UBuffDataStore> buff = tower->m_buffController->GetBuff(m_buffData);
    // A missing buff, a buff without a source and a source that has lost the suit all end in −1,
    // which is why callers test the level before they read a rate.
    return buff && buff->m_source ? OwnerLevelOf(*buff->m_source) : -1;
}

// Ends the buff at once instead of letting its remaining seconds run on without the suit.
void AuraSuit::OnDeregist() {
    for (const Ref<TowerBehavior>& tower : m_allTowerSet.Live()) {
        if (tower->m_buffController && Receives(*tower)) tower->m_buffController->DetachBuff(m_buffData);
    }
}

// Inspire.

RuneStoneEffector_Inspire::RuneStoneEffector_Inspire(EDamageType damageType, const SuitRow& row)
    : AuraSuit(row, AURA_BUFF, {.bonusKey = ETowerAdditiveSourceType::RuneStone_Inspire, .listensToAttackers = true}),
      m_damageType(damageType),
      m_rangeRates(ParamPercentColumn(0)) {}

void RuneStoneEffector_Inspire::FillAdditive(TowerAdditive& additive, int level) {
    additive.m_rangePercent = AtLevel(m_rangeRates, level);
}

bool RuneStoneEffector_Inspire::Receives(const TowerBehavior& tower) const {
    return tower.m_data && tower.m_data->m_eDamageType == m_damageType;
}

void RuneStoneEffector_Inspire::OnPreDamagePhase2(TowerAttacker& attacker, [[maybe_unused]] UnitEntity& source,
                                                  [[maybe_unused]] MonsterBehavior& target, DamageDetail& detail) {
    // Receives looked at the tower's configured type, but a single hit can carry another one, so
    // the hit is tested by itself.
    if (detail.m_damageType != m_damageType) return;
    const int level = SourceLevel(attacker);
    if (level >= 0) detail.m_damage = detail.m_damage * RateOf(level);
}

// The blessings.

BlessingSuit::BlessingSuit(const SuitRow& row, int buffId, ETowerAdditiveSourceType recordKey)
    : AuraSuit(row, buffId, {.bonusKey = std::nullopt, .listensToAttackers = true, .listensToBuffs = true}),
      m_recordKey(recordKey) {}

// Compares ids rather than pointers, so two data objects for the same buff count as one. Missing
// data on either side is no match.
bool BlessingSuit::IsOwnBuff(const UBuffDataStore& data) const {
    return data.m_buffData && m_buffData && data.m_buffData->m_iId == m_buffData->m_iId;
}

// Other buffs and other units can arrive here too, so both are sorted out before the record is
// touched.
void BlessingSuit::OnBuffAttached(const Ref<UnitEntity>& source, UBuffDataStore& data, UnitEntity& target) {
    auto* tower = As<TowerBehavior>(&target);
    if (!tower || !IsOwnBuff(data)) return;
    // An attach without a source, or from a unit that is no owner, leaves the tower with the buff
    // but without a record.
    const int index = source ? OwnerIndexOf(*source) : -1;
    if (index < 0) return;
    // The owner's one record, which every tower that it gave the buff to holds.
    tower->m_multiAdditive->Set(m_recordKey, m_ownerDataList[static_cast<std::size_t>(index)]->m_additive);
}

// Removal goes by key and asks for no source, so the record leaves even if its owner has lost the
// suit since.
void BlessingSuit::OnBuffDetached(UBuffDataStore& data, UnitEntity& target, [[maybe_unused]] EBuffDetachType type) {
    auto* tower = As<TowerBehavior>(&target);
    if (tower && IsOwnBuff(data)) tower->m_multiAdditive->Remove(m_recordKey);
}

// Takes the records off directly, so that none depends on a detach event to go. The base call must
// follow, as it is what removes the buffs themselves.
void BlessingSuit::OnDeregist() {
    for (const Ref<TowerBehavior>& tower : m_allTowerSet.Live())
        tower->m_multiAdditive->Remove(m_recordKey);
    AuraSuit::OnDeregist();
}

RuneStoneEffector_HurricaneBlessing::RuneStoneEffector_HurricaneBlessing(const SuitRow& row)
    : BlessingSuit(row, AURA_BUFF, ETowerAdditiveSourceType::RuneStone_HuricaneBlessing),
      m_cooldownReduceRates(ParamPercentColumn(0)) {}

void RuneStoneEffector_HurricaneBlessing::FillAdditive(TowerAdditive& additive, int level) {
    additive.m_cooldownPercent = AtLevel(m_cooldownReduceRates, level);
}

void RuneStoneEffector_HurricaneBlessing::OnPostDamage(TowerAttacker& attacker, [[maybe_unused]] UnitEntity& source,
                                                       MonsterBehavior& target, DamageDetail& detail) {
    if (!detail.m_bIsCritical) return;
    const int level = SourceLevel(attacker);
    // Held for the rest of the method, because the splash deals its hits in this tower's name.
    const Ref<UnitEntity> tower = attacker.entity();
    if (level < 0 || !tower) return;
    // A critical hit of 200 at a rate of 0.5 gives 100, which the cached factor then scales. Each
    // monster reached takes the full amount; it is not divided among them.
    const Value splash = detail.m_damage * RateOf(level) * BigValueCacheManager::s_petLevelDamageCache;
    MonsterBoundSuit::DealExtraHitsAround(target.position, m_range, tower, splash, EDamageType::Magic,
                                          EDamageBy::RuneStone_HurricanBlessing);
}

RuneStoneEffector_LightningBlessing::RuneStoneEffector_LightningBlessing(const SuitRow& row)
    : BlessingSuit(row, AURA_BUFF, ETowerAdditiveSourceType::RuneStone_LightningBlessing),
      m_critChanceRates(ParamPercentColumn(0)) {}

void RuneStoneEffector_LightningBlessing::FillAdditive(TowerAdditive& additive, int level) {
    additive.m_critChance = AtLevel(m_critChanceRates, level);
}

void RuneStoneEffector_LightningBlessing::OnPreDamagePhase2(TowerAttacker& attacker,
                                                            [[maybe_unused]] UnitEntity& source,
                                                            [[maybe_unused]] MonsterBehavior& target,
                                                            DamageDetail& detail) {
    // Relies on the critical flag being settled before this phase. A normal hit gains nothing
    // here, though the tower's raised chance still applies to it.
    if (!detail.m_bIsCritical) return;
    const int level = SourceLevel(attacker);
    if (level >= 0) detail.m_damage = detail.m_damage * RateOf(level);
}

RuneStoneEffector_FalconBlessing::RuneStoneEffector_FalconBlessing(const SuitRow& row)
    : BlessingSuit(row, AURA_BUFF, ETowerAdditiveSourceType::RuneStone_FalconBlessing),
      m_rangeRates(ParamPercentColumn(0)) {}

void RuneStoneEffector_FalconBlessing::FillAdditive(TowerAdditive& additive, int level) {
    additive.m_rangePercent = AtLevel(m_rangeRates, level);
}

void RuneStoneEffector_FalconBlessing::OnPreDamagePhase2(TowerAttacker& attacker, [[maybe_unused]] UnitEntity& source,
                                                         [[maybe_unused]] MonsterBehavior& target,
                                                         DamageDetail& detail) {
    // The hit must come from a projectile and, below, the tower's mode must be None; projectiles
    // of towers with any other mode stay as they are.
    if (detail.m_damageBy != EDamageBy::TowerProjectile) return;
    const TowerBehavior* tower = TowerOf(attacker);
    if (!tower || !tower->m_data || tower->m_data->m_eAttackMode != ETowerAttackMode::None) return;
    const int level = SourceLevel(attacker);
    if (level >= 0) detail.m_damage = detail.m_damage * RateOf(level);
}

}  // namespace OrvixLogic
