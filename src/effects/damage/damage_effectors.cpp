/*
 * Deals an effect's damage to a monster at the moment the effect is attached, in two families. One
 * lets the attacker of the source's tower work out the damage and make the hit. The other computes
 * the damage per second of a battle tower of a fixed class and applies it to the monster's health
 * directly. Both keep their last result in a static table with a slot per effect kind, so that an
 * application reaching several monsters can reuse it. For a unit that is no monster, the
 * constructors leave the pointers null and Attach returns at once.
 */
#include "effects/damage/damage_effectors.h"

#include <cmath>
#include <cstddef>
#include <optional>

#include <fmt/format.h>

#include "battle/game_manager.h"
#include "config/records/effect_data.h"
#include "config/records/tower_data.h"
#include "effects/effectors/unit_effector.h"
#include "effects/targets/effect_services.h"
#include "framework/game_extensions.h"
#include "framework/logging/odebug.h"
#include "platform/core/process_state.h"

namespace OrvixLogic {

namespace {

constexpr float RATIO_UNITS = 10000;
constexpr std::size_t KIND_COUNT = 27;

/// The damage that a kind computed last, and for which application, effect and tower.
struct DamageCache {
    Value damage;
    // These defaults stand for a slot that holds no result yet.
    int batch = -1;
    ObjectId effect = 0;
    ObjectId tower = 0;

    // All three must match: a new application, another effect of the same kind or another tower
    // each needs its own damage.
    bool Serves(int currentBatch, const EffectData& data, ObjectId towerId) const {
        return batch == currentBatch && effect == data.InstanceId() && tower == towerId;
    }
};

/// One per kind, so that two kinds never share a damage.
DamageCache s_caches[KIND_COUNT];

// The slots are static and outlive a game, so they are emptied here to keep an old damage from
// serving the next one.
const ResetHook resetCaches(ResetStage::Game, [] {
    for (DamageCache& cache : s_caches)
        cache = {};
});

DamageCache& CacheOf(const EffectData& data) {
    // The remainder keeps the index inside the table: type 30 would land in slot 3. Serves
    // compares the effect's id as well, so effects that meet in a slot replace each other's damage
    // but do not use it.
    return s_caches[static_cast<std::size_t>(data.m_eEffectType) % KIND_COUNT];
}

/// The tower whose hit the effect deals: the source tower, or the tower that owns the source summon.
Ref<UnitEntity> DamageTower(const Ref<UnitEntity>& source) {
    // A tower answers for itself before summons are considered. A source that is neither, or a
    // summon whose owner is no tower, gives null, and the hit is dropped.
    if (As<IEffectTower>(source.get())) return source;
    const IEffectSummon* summon = As<IEffectSummon>(source.get());
    if (!summon) return nullptr;
    Ref<UnitEntity> owner = summon->Owner();
    return As<IEffectTower>(owner.get()) ? owner : nullptr;
}

EDamageBy OriginOf(EEffectSourceType sourceType) {
    if (sourceType == EEffectSourceType::Buff) return EDamageBy::DamageEffector_Buff;
    if (sourceType == EEffectSourceType::SummonHit) return EDamageBy::TowerProjectile;
    return EDamageBy::DamageEffector;
}

// Lets the formulas read the fields of all records without testing each for null.
Ref<TowerAdditive> OrZero(Ref<TowerAdditive> record) {
    return record ? record : TowerAdditive::Default();
}

// Types other than these three give 0 here and are ignored by SetPenetration, so such damage
// carries no penetration from the records.
int TypedPenetration(const TowerAdditive& record, EDamageType type) {
    switch (type) {
        case EDamageType::Sharp: return record.m_sharpPenetration;
        case EDamageType::Blast: return record.m_blastPenetration;
        case EDamageType::Magic: return record.m_magicPenetration;
        default: return 0;
    }
}

void SetPenetration(DamageDetail& detail, EDamageType type, int value) {
    switch (type) {
        case EDamageType::Sharp: detail.m_iSharpPenetration = value; break;
        case EDamageType::Blast: detail.m_iBlastPenetration = value; break;
        case EDamageType::Magic: detail.m_iMagicPenetration = value; break;
        default: break;
    }
}

/// The four bonus records of a battle tower.
struct TowerRecords {
    Ref<TowerAdditive> item;
    Ref<TowerAdditive> relic;
    Ref<TowerAdditive> science;
    Ref<TowerAdditive> cycle;
};

/// Seconds between the battle tower's attacks; not above 0, or not finite, when its row and bonuses give none.
float AttackInterval(const TowerData& tower, const TowerRecords& records) {
    // The bonuses are summed before the division: a cooldown of 2 s with bonuses of 0.5, 0.3 and
    // 0.2 gives 2 / 2 = 1 s. A sum of -1 divides by 0, which the caller must catch.
    return tower.m_fCooldown / (1 + records.item->m_cooldownPercent + records.relic->m_cooldownPercent +
                                records.science->m_cooldownPercent);
}

/// The tower's damage per second at p1 ten-thousandths of a hit, with the pet-level factor; none, with a log line,
/// for a tower that gives no attack interval to spread its hit over.
std::optional<Value> BattleTowerDamage(ITowerDamageSources& sources, TowerData& tower, const TowerRecords& records,
                                       int params1) {
    const float interval = AttackInterval(tower, records);
    // Written as a negation because a comparison with NaN is false, so NaN is caught together with
    // 0 and negative values. The second test catches infinity.
    if (!(interval > 0) || !std::isfinite(interval)) {
        ODebug::LogError(
            fmt::format("Tower {} attacks every {} s, which gives no damage per second", tower.ID, interval));
        return std::nullopt;
    }
    const float amplify = GameExtensions::Sum_Float(sources.RelicAmplifyList(), ETowerAdditiveStatus::DamagePercent);
    // Each source is a factor of its own, so bonuses multiply across sources: 0.1 from items and
    // 0.2 from relics give 1.1 * 1.2 = 1.32, not 1.3.
    const float factor = (1 + records.item->m_damagePercent) * (1 + records.relic->m_damagePercent) *
                         (1 + records.science->m_damagePercent) * (1 + records.cycle->m_damagePercent) * amplify;
    Value damage = sources.CalculateDamage(
        sources.BuilderLevel(), sources.BattlePetLevel(), tower.m_fDamage, factor,
        sources.GetTowerItemDamage(tower.m_iClass), sources.GetTowerItemSetReward(tower),
        sources.GetItemQualityDamage(), sources.GetRelictorDamagePercentAdditive(), sources.GetStarDamageAmplify(),
        sources.GetEnchantDamageByTowerData(tower), sources.GetPetDamagePercent(tower.m_iClass),
        sources.GetTowerRuneStoneDamageAdd(tower.ID));
    // An effect parameter of 15000 makes 1.5 hits; divided by an interval of 0.5 s in the next
    // step, that is the damage of 3 hits per second.
    damage = damage * (static_cast<float>(params1) / RATIO_UNITS);
    damage = damage / interval;
    return damage * sources.PetLevelDamageCache();
}

}  // namespace

TowerHitDamageEffector::TowerHitDamageEffector(const Ref<EffectData>& data, UnitEntity& unit, EDamageType damageType)
    : m_damageType(damageType) {
    if (!As<IEffectMonster>(&unit)) return;
    m_data = data;
    m_monster = &unit;
    // A plain pointer, so the effector relies on the unit to keep its health component in
    // existence.
    m_health = unit.GetComponent<IEffectMonsterHealth>().get();
}

void TowerHitDamageEffector::Attach(const Ref<UnitEntity>& source, EEffectSourceType sourceType) {
    if (!m_monster || !m_health || !source) return;
    const Ref<UnitEntity> tower = DamageTower(source);
    const Ref<IEffectTowerAttacker> attacker = tower ? tower->GetComponent<IEffectTowerAttacker>() : nullptr;
    // Also covers a source without a tower, since the attacker is then null too.
    if (!attacker) return;
    DamageCache& cache = CacheOf(*m_data);
    const int batch = UnitEffector::Batch();
    // A stored damage is reused only when the effect's first unit field is 0; with another value,
    // the attacker is asked anew for every monster. The damage is copied into a local, so an
    // effect set off by the hit can overwrite the slot without changing this hit.
    const Value damage = cache.Serves(batch, *m_data, tower->InstanceId()) && m_data->m_iEffectUnit1 == 0
                             ? cache.damage
                             : attacker->GetDamage(static_cast<float>(m_data->m_iEffectParams1));
    const Ref<UnitEntity> monster = Share(m_monster);  // The hit may kill it.
    attacker->DamageMonster(source, *monster, damage, m_damageType, OriginOf(sourceType), false);
    cache = {damage, batch, m_data->InstanceId(), tower->InstanceId()};
}

void TowerHitDamageEffector::Detach() {}

// This kind and the two below differ only in the damage type that they hand to the shared base.
Effector_SharpDamage::Effector_SharpDamage(const Ref<EffectData>& data, UnitEntity& unit)
    : TowerHitDamageEffector(data, unit, EDamageType::Sharp) {}

Effector_BlastDamage::Effector_BlastDamage(const Ref<EffectData>& data, UnitEntity& unit)
    : TowerHitDamageEffector(data, unit, EDamageType::Blast) {}

Effector_MagicDamage::Effector_MagicDamage(const Ref<EffectData>& data, UnitEntity& unit)
    : TowerHitDamageEffector(data, unit, EDamageType::Magic) {}

BattleTowerDamageEffector::BattleTowerDamageEffector(const Ref<EffectData>& data, UnitEntity& unit,
                                                     EDamageType damageType, int towerClass)
    : m_damageType(damageType), m_iTowerClass(towerClass) {
    if (!As<IEffectMonster>(&unit)) return;
    m_data = data;
    m_monster = &unit;
    m_health = unit.GetComponent<IEffectMonsterHealth>().get();
}

// The damage comes from the battle tower of the effector's class, whoever the source is; the
// source only enters the damage detail as the dealer.
void BattleTowerDamageEffector::Attach(const Ref<UnitEntity>& source, [[maybe_unused]] EEffectSourceType sourceType) {
    if (!m_monster || !m_health) return;
    const Ref<ITowerDamageSources> sources = GameManager::Instance().FindManager<ITowerDamageSources>();
    const Ref<TowerData> tower = sources ? sources->BattleTower(m_iTowerClass) : nullptr;
    if (!tower) return;
    // Fetched even when the stored damage serves, because the penetration below is read from these
    // records and is not stored with the damage.
    const TowerRecords records{
        OrZero(sources->GetItemTowerAdditive(*tower)), OrZero(sources->GetRelicTowerAdditive(*tower)),
        OrZero(sources->GetScienceTowerAdditive(*tower)), OrZero(sources->GetCycleSkillTowerAdditive(*tower))};
    DamageCache& cache = CacheOf(*m_data);
    const int batch = UnitEffector::Batch();
    // The battle tower's data stands for the tower.
    const std::optional<Value> damage = cache.Serves(batch, *m_data, tower->InstanceId())
                                            ? cache.damage
                                            : BattleTowerDamage(*sources, *tower, records, m_data->m_iEffectParams1);
    // Without a damage there is no hit and the slot stays as it was, so the next monster of the
    // same application computes, and logs, again.
    if (!damage) return;
    const Ref<UnitEntity> monster = Share(m_monster);
    DamageDetail detail(source, monster, *damage, m_damageType, EDamageBy::TowerDamageEffector);
    // The item, relic and science penetrations of the hit's own type add up: 10, 5 and 0 give 15.
    SetPenetration(detail, m_damageType,
                   TypedPenetration(*records.item, m_damageType) + TypedPenetration(*records.relic, m_damageType) +
                       TypedPenetration(*records.science, m_damageType));
    m_health->ApplyDamage(detail, true);
    cache = {*damage, batch, m_data->InstanceId(), tower->InstanceId()};
}

void BattleTowerDamageEffector::Detach() {}

// Ties sharp damage to the battle tower of class 1, as the next two tie blast to class 2 and magic
// to class 3. The class picks the tower in Attach, the type picks the penetration, so both must
// change together.
Effector_SharpDamage_Tower::Effector_SharpDamage_Tower(const Ref<EffectData>& data, UnitEntity& unit)
    : BattleTowerDamageEffector(data, unit, EDamageType::Sharp, 1) {}

Effector_BlastDamage_Tower::Effector_BlastDamage_Tower(const Ref<EffectData>& data, UnitEntity& unit)
    : BattleTowerDamageEffector(data, unit, EDamageType::Blast, 2) {}

Effector_MagicDamage_Tower::Effector_MagicDamage_Tower(const Ref<EffectData>& data, UnitEntity& unit)
    : BattleTowerDamageEffector(data, unit, EDamageType::Magic, 3) {}

}  // namespace OrvixLogic
