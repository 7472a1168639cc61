/*
 * Moves a projectile from monster to monster, with one record per projectile, kept by its id, that
 * holds the hits left, the damage and the monsters already chosen. TryAttack creates the record
 * and sends the projectile off; each Finish deals the hit, spends one of the count, and then picks
 * a new target or ends the projectile. The search helpers read the buffer of the latest query, so
 * they must follow it directly. The bonus is looked up again at every landing, while the number of
 * hits is fixed at the shot.
 */
#include "combat/attacks/tower_attack_mode_bounce.h"

#include <algorithm>

#include "battle/map/game_util.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_behavior.h"
#include "config/indexer_static.h"
#include "config/records/tower_data.h"
#include "effects/buffs/monster_buff_controller.h"
#include "platform/core/process_state.h"

namespace OrvixLogic {

namespace {

constexpr int SPECIAL_BUFF = 12801;

// These statics outlive a single game, so without the reset the bonuses of one game would carry
// over to towers with the same ids in the next.
const ResetHook resetBounceBonuses(ResetStage::Game, [] {
    TowerAttackModeBounce::s_specialBuff = SPECIAL_BUFF;
    TowerAttackModeBounce::s_validTowerIdSet.clear();
    TowerAttackModeBounce::s_validTowerAdditiveDict.clear();
});

}  // namespace

// The buff is looked up once; a later change of `s_specialBuff` reaches only the modes made after
// it.
TowerAttackModeBounce::TowerAttackModeBounce(TowerBehavior& tower)
    : ATowerAttackMode(tower), m_specialBuffData(IndexerStatic::GetBuff(s_specialBuff)) {}

void TowerAttackModeBounce::TryAttack(int batch, const Ref<MonsterBehavior>& monster) {
    if (!monster) return;
    const UBounceAdditiveData* bonus = Bonus();
    UProjectileData data;
    // The parameter is a plain count here, not a distance. A parameter of 2 and a bonus of 1 give
    // 1 + 2 + 1 = 4 hits.
    data.m_hitCount = 1 + Data().m_fAttackParams + (bonus ? bonus->m_bounceCount : 0);
    data.m_damage = Attacker().SelfDamage();
    // The first target is listed at once, so the first jump does not choose it again.
    data.m_hitList.push_back(monster->InstanceId());
    const Ref<ProjectileBehavior> projectile = Launch<ProjectileBehavior>(Tower().rotation);
    if (!projectile) return;
    const ObjectId id = projectile->InstanceId();
    const Value damage = data.m_damage;
    // The record is stored before Fire, whose listeners may destroy the projectile: Forget then
    // finds it and removes it. Stored afterwards, it would be left behind for a projectile that is
    // gone.
    m_projectileDataMap[id] = std::move(data);
    projectile->SetFollowTarget(monster);
    const Value fired = Fire(*projectile, batch, monster->position, damage);
    // Looked up anew for the same reason; if the record has gone, the changed damage has no use.
    if (const auto entry = m_projectileDataMap.find(id); entry != m_projectileDataMap.end()) {
        entry->second.m_damage = fired;
    }
}

void TowerAttackModeBounce::Finish(ProjectileBehavior& projectile) {
    const auto entry = m_projectileDataMap.find(projectile.InstanceId());
    if (entry == m_projectileDataMap.end()) return;
    UProjectileData& data = entry->second;  // Stays put until the projectile is forgotten.
    if (const Ref<UnitEntity> target = projectile.FollowTarget()) {
        // After a false the record is erased and `data` refers to nothing, so it must not be
        // touched again.
        if (!Hit(projectile, *target, data.m_damage)) return;
    }
    // A landing costs one hit even if the followed monster is gone. A count of 3 goes to 2, then
    // 1, then 0, and the third landing ends the shot.
    if (--data.m_hitCount <= 0) return End(projectile);
    // The cut to five comes before the hit list and visibility are checked, so five monsters
    // already hit can hide a fresh one behind them.
    const int count = QueryMonsters(projectile.position, BOUNCE_RADIUS, BOUNCE_QUERY_SIZE);
    if (count == 0) return End(projectile);

    const UBounceAdditiveData* bonus = Bonus();
    if (const Ref<UnitEntity> next = NearestUnhit(projectile, data, count)) {
        data.m_hitList.push_back(next->InstanceId());
        projectile.SetFollowTarget(next);
        if (!bonus) return;
    } else if (!bonus) {  // NOLINT(bugprone-branch-clone): without a bonus it ends before looking for a mark
        return End(projectile);
    } else if (const Ref<UnitEntity> marked = FirstMarked(count)) {
        // Not added to the hit list: the search for unhit monsters has just passed it over, so it
        // is there already. It may be chosen again at later landings.
        projectile.SetFollowTarget(marked);
    } else {
        return End(projectile);
    }
    // The factor compounds, as it is applied to the stored damage. A damage of 100 with a factor
    // of 0.5 hits for 100, 50 and 25.
    if (bonus->m_rateEach > 0) data.m_damage = data.m_damage * static_cast<double>(bonus->m_rateEach);
}

void TowerAttackModeBounce::Forget(ObjectId projectile) {
    m_projectileDataMap.erase(projectile);
}

const TowerAttackModeBounce::UBounceAdditiveData* TowerAttackModeBounce::Bonus() const {
    // A tower needs an entry in both the set and the map; with just one of them it has no bonus.
    if (!s_validTowerIdSet.contains(TowerId())) return nullptr;
    const auto bonus = s_validTowerAdditiveDict.find(TowerId());
    return bonus == s_validTowerAdditiveDict.end() ? nullptr : &bonus->second;
}

Ref<UnitEntity> TowerAttackModeBounce::NearestUnhit(const ProjectileBehavior& projectile, const UProjectileData& data,
                                                    int count) const {
    Ref<UnitEntity> nearest;
    float best = NO_DISTANCE;
    for (int index = 0; index < count; ++index) {
        const Ref<UnitEntity>& monster = m_monsterBehaviors[static_cast<std::size_t>(index)];
        if (!monster || std::ranges::find(data.m_hitList, monster->InstanceId()) != data.m_hitList.end()) continue;
        if (!CanSee(*monster)) continue;
        const float distance = GameUtil::SqrMagnitude(projectile.position, monster->position);
        // Squared distances order the same as real ones and spare the root. At equal distance the
        // monster found earlier stays.
        if (distance < best) {
            best = distance;
            nearest = monster;
        }
    }
    return nearest;
}

Ref<UnitEntity> TowerAttackModeBounce::FirstMarked(int count) const {
    for (int index = 0; index < count; ++index) {
        const Ref<UnitEntity>& monster = m_monsterBehaviors[static_cast<std::size_t>(index)];
        if (!monster || !CanSee(*monster)) continue;
        const Ref<MonsterBehavior> marked = As<MonsterBehavior>(monster);
        // The first match in query order wins, not the nearest, and it can be the monster that was
        // just hit.
        if (marked && marked->BuffController() && marked->BuffController()->HasBuff(m_specialBuffData)) return monster;
    }
    return nullptr;
}

void TowerAttackModeBounce::End(ProjectileBehavior& projectile) {
    // The erase that Forget makes when the projectile is destroyed then finds no record and does
    // nothing. Callers must not use the record after this call.
    m_projectileDataMap.erase(projectile.InstanceId());
    projectile.Destroy();
}

}  // namespace OrvixLogic
