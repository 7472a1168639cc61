/*
 * Lets towers' hits on monsters set off extra hits or projectiles. While a skill is on,
 * `CycleSkillHitEffector` keeps one sub-effector per live monster in `m_map`; each listens to its
 * monster's `OnPreDamage` and passes the hit back to the effector, whose `OnTowerHit` decides what
 * follows. Spawn events add sub-effectors, and destroyed monsters, cleared waves or `Detach` take
 * them away. `m_bHandling` is shared by all of an effector's sub-effectors and stops the hits it
 * deals itself from setting it off again.
 */
#include "effects/cycle_skills/cycle_skill_hit_effectors.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "battle/game_manager.h"
#include "battle/map/game_util.h"
#include "combat/damage_detail.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_health.h"
#include "combat/projectiles/projectile_manager.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_controller.h"
#include "config/records/tower_data.h"
#include "effects/buffs/monster_buff_controller.h"
#include "framework/value/value_warpper.h"
#include "platform/core/scope_exit.h"
#include "platform/frame/random.h"

namespace OrvixLogic {

namespace {

// Level numbers and attack parameters are divided by this: 2500 stands for 0.25.
constexpr double RATIO_UNITS = 10000;
constexpr std::size_t MAX_MONSTERS_AROUND = 50;

bool HasDebuff(const MonsterBehavior& monster, EMonsterDebuffType debuff) {
    // The same shift by one more than the kind's value with which the buff controller builds the
    // mask.
    const int bit = 1 << (static_cast<int>(debuff) + 1);
    return monster.m_buffController && (monster.m_buffController->CurrentDebuffMask() & bit) != 0;
}

/// An extra hit of a cycle skill: the tower's, of its damage type, taken as it is.
void DealExtraHit(const Ref<TowerBehavior>& tower, const Ref<MonsterBehavior>& monster, Value damage,
                  EDamageBy origin) {
    // The row supplies the damage type, so a tower without one deals no extra hit.
    const Ref<TowerData> data = tower->Data();
    if (!data || !monster->m_health) return;
    DamageDetail detail(tower, monster, damage, data->m_eDamageType, origin);
    monster->m_health->ApplyDamage(detail, false);
}

}  // namespace

// CycleSkillSubEffector

CycleSkillSubEffector::CycleSkillSubEffector(CycleSkillHitEffector& main, MonsterBehavior& monster)
    : m_main(Share(&main)), m_self(Share(&monster)) {
    // `Destory` has to remove this same pair of object and method. Both links are weak, so a
    // sub-effector keeps neither its monster nor its effector alive.
    if (monster.m_health) monster.m_health->OnPreDamage.Add({this, &CycleSkillSubEffector::OnPreDamage});
}

void CycleSkillSubEffector::Destory() {
    const Ref<MonsterBehavior> monster = m_self.lock();
    if (monster && monster->m_health)
        monster->m_health->OnPreDamage.Remove({this, &CycleSkillSubEffector::OnPreDamage});
}

void CycleSkillSubEffector::OnPreDamage(DamageDetail& detail) {
    // The locked reference keeps the effector alive for the whole call, even if the hit leads to
    // its release.
    if (const Ref<CycleSkillHitEffector> main = m_main.lock()) main->OnPreDamage(*this, detail);
}

// CycleSkillHitEffector

CycleSkillHitEffector::CycleSkillHitEffector(Ref<CycleSkillData> data, int numbersPerLevel)
    : m_data(std::move(data)),
      m_levels(*m_data, numbersPerLevel, CycleSkillLevels::Numbers::Whole),
      m_monsterManager(GameManager::Instance().FindManager<IMonsterManager>().get()) {
    // The pointer above serves the queries for monsters; this weak reference serves the callback
    // registration, so `Deregist` can tell whether the manager still exists.
    if (MonsterManager* monsters = GameManager::Instance().Get<MonsterManager>()) m_monsterListeners = Share(monsters);
}

void CycleSkillHitEffector::Attach(int level) {
    // Set before `Regist`, because the hits read it to find their numbers. A level without an
    // entry registers nothing, so the effect stays off.
    m_iLevel = level;
    if (m_levels.Find(level)) Regist();
}

void CycleSkillHitEffector::Detach() {
    // Stops the spawn events first, so that no new sub-effector appears while the old ones are
    // cleared.
    Deregist();
    ClearEffect();
}

void CycleSkillHitEffector::Update([[maybe_unused]] float deltaTime) {}

float CycleSkillHitEffector::GetValue([[maybe_unused]] int level) {
    return 0;
}

void CycleSkillHitEffector::OnBeginSpawnMonster([[maybe_unused]] const Ref<SpawnSequence>& sequence) {}

void CycleSkillHitEffector::OnMonsterArrive() {
    ClearEffect();
}

void CycleSkillHitEffector::OnClearMonster() {
    // The registration stays, so monsters that spawn later get sub-effectors again.
    ClearEffect();
}

template <class Handle>
void CycleSkillHitEffector::Handling(const Handle& handle) {
    m_bHandling = true;
    // Resets the flag also when the handler returns early or throws; a flag left set would silence
    // the skill. It is a plain bool and not a count, so a nested call would clear it for the outer
    // one as well.
    const ScopeExit done([this] { m_bHandling = false; });
    handle();
}

void CycleSkillHitEffector::OnPreDamage(CycleSkillSubEffector& sub, DamageDetail& detail) {
    // Hits whose attacker is not a tower are ignored.
    const Ref<TowerBehavior> tower = As<TowerBehavior>(detail.m_attacker);
    const Ref<MonsterBehavior> monster = sub.Monster();
    if (!tower || !monster) return;
    // Comes before the `m_bHandling` test, so the tower is noted also for hits that the effector
    // itself has caused.
    NoticeTower(sub, tower);
    if (m_bHandling) return;
    Handling([&] { OnTowerHit(sub, *monster, detail, tower); });
}

Ref<CycleSkillSubEffector> CycleSkillHitEffector::MakeSubEffector(MonsterBehavior& monster) {
    return Make<CycleSkillSubEffector>(*this, monster);
}

void CycleSkillHitEffector::NoticeTower([[maybe_unused]] CycleSkillSubEffector& sub,
                                        [[maybe_unused]] const Ref<TowerBehavior>& tower) {}

// Returns references collected in advance, so the caller can deal damage without walking the
// manager's own list. They come in the manager's order, not by distance, and the search stops at
// `MAX_MONSTERS_AROUND`. The range is one more than the radius, so a radius of 3 reaches 4; a
// living monster at the centre is included.
std::vector<Ref<MonsterBehavior>> CycleSkillHitEffector::MonstersAround(Vector3 point, float radius) const {
    std::vector<Ref<MonsterBehavior>> found;
    if (!m_monsterManager) return found;
    for (const Ref<MonsterBehavior>& monster : m_monsterManager->GetAllMonster()) {
        if (found.size() == MAX_MONSTERS_AROUND) break;
        if (monster && monster->IsValid() && monster->IsAlive() &&
            GameUtil::InRange(point, monster->position, radius + 1))
            found.push_back(monster);
    }
    return found;
}

void CycleSkillHitEffector::Regist() {
    if (m_bRegistered) return;
    m_bRegistered = true;
    if (const Ref<MonsterManager> listeners = m_monsterListeners.lock())
        listeners->Regist<IMonsterManagerCallback>(this);
    // Subscribing covers the monsters to come and the loop below those already there.
    // `AttachEffect` skips a monster it knows, so one met both ways gets a single sub-effector.
    MonsterManager::OnSpawnMonster.Add({this, &CycleSkillHitEffector::OnSpawnMonster});
    if (!m_monsterManager) return;
    // A copy, so the loop does not depend on the manager's list staying unchanged.
    const std::vector<Ref<MonsterBehavior>> live = m_monsterManager->GetAllMonster();
    for (const Ref<MonsterBehavior>& monster : live) {
        AttachEffect(*monster);
    }
}

void CycleSkillHitEffector::Deregist() {
    if (!m_bRegistered) return;
    m_bRegistered = false;
    if (const Ref<MonsterManager> listeners = m_monsterListeners.lock())
        listeners->Deregist<IMonsterManagerCallback>(this);
    // Leaves `m_map` as it is; `Detach` empties it afterwards with `ClearEffect`.
    MonsterManager::OnSpawnMonster.Remove({this, &CycleSkillHitEffector::OnSpawnMonster});
}

void CycleSkillHitEffector::AttachEffect(MonsterBehavior& monster) {
    // A second sub-effector on the same monster would answer each hit twice.
    if (!monster.IsValid() || m_map.contains(monster.InstanceId())) return;
    m_map.try_emplace(monster.InstanceId(), MakeSubEffector(monster));
    monster.RegisterBeforeDestroyCallback({this, &CycleSkillHitEffector::OnMonsterDestroyed});
}

void CycleSkillHitEffector::ClearEffect() {
    // The map is emptied before the walk, so an `OnMonsterDestroyed` that arrives meanwhile finds
    // no entry and cannot disturb the iteration. The local map keeps the sub-effectors alive until
    // the end.
    const OrderedMap<ObjectId, Ref<CycleSkillSubEffector>> subs = std::exchange(m_map, {});
    for (const auto& [id, sub] : subs) {
        sub->Destory();
        // Without this a monster that is attached again later would carry the callback twice.
        if (const Ref<MonsterBehavior> monster = sub->Monster())
            monster->DeregisterBeforeDestroyCallback({this, &CycleSkillHitEffector::OnMonsterDestroyed});
    }
}

void CycleSkillHitEffector::OnSpawnMonster(MonsterBehavior& monster,
                                           [[maybe_unused]] IMonsterManager::ESpawnMonsterType spawnType) {
    AttachEffect(monster);
}

void CycleSkillHitEffector::OnMonsterDestroyed(UnitEntity& monster) {
    const auto entry = m_map.find(monster.InstanceId());
    if (entry == m_map.end()) return;
    const Ref<CycleSkillSubEffector> sub = entry->second;  // Held: it may be handling the hit that destroys it.
    m_map.erase(entry);
    sub->Destory();
}

// CycleSkillEffector_Slow

CycleSkillEffector_Slow::CycleSkillEffector_Slow(Ref<CycleSkillData> data)
    : CycleSkillHitEffector(std::move(data), 1) {}

// Adds a share of the hit's damage against a slowed monster: 200 damage and a level number of 1500
// give an extra hit of 200 × 1500 / 10000 = 30. Hits that come from the cycle challenge are left
// out, so extra damage does not breed more.
void CycleSkillEffector_Slow::OnTowerHit([[maybe_unused]] CycleSkillSubEffector& sub, MonsterBehavior& monster,
                                         DamageDetail& detail, const Ref<TowerBehavior>& tower) {
    if (detail.IsCycleChallengeHit() || !HasDebuff(monster, EMonsterDebuffType::Slow)) return;
    const auto* entry = m_levels.Find(m_iLevel);
    if (!entry) return;
    const Value extra = detail.m_damage * entry->first / RATIO_UNITS;
    DealExtraHit(tower, Share(&monster), extra, EDamageBy::CycleChallengeSkill_Slow);
}

// CycleSkillEffector_Slut

CycleSkillEffector_Slut::CycleSkillEffector_Slut(Ref<CycleSkillData> data)
    : CycleSkillHitEffector(std::move(data), 2) {}

void CycleSkillEffector_Slut::OnTowerHit([[maybe_unused]] CycleSkillSubEffector& sub, MonsterBehavior& monster,
                                         DamageDetail& detail, const Ref<TowerBehavior>& tower) {
    if (detail.IsCycleChallengeHit() || !HasDebuff(monster, EMonsterDebuffType::Stun)) return;
    const auto* entry = m_levels.Find(m_iLevel);
    // The first number is the chance: with 3000, a roll of 0.25 goes on and one of 0.4 ends here.
    if (!entry || static_cast<double>(Random::Unit()) > entry->first / RATIO_UNITS || !tower->m_attacker) return;
    // The circle has the tower's range but is centred on the monster hit, which takes the extra
    // damage too if it is alive.
    const std::vector<Ref<MonsterBehavior>> splashed = MonstersAround(monster.position, tower->m_attacker->Range());
    // The second number is the share of the hit that each monster in the circle takes; it is not
    // divided among them.
    const Value extra = detail.m_damage * entry->second / RATIO_UNITS;
    for (const Ref<MonsterBehavior>& neighbour : splashed) {
        DealExtraHit(tower, neighbour, extra, EDamageBy::CycleChallengeSkill_Slut);
    }
}

// CycleSkillEffector_Freeze

CycleSkillEffector_Freeze::CycleSkillEffector_Freeze(Ref<CycleSkillData> data)
    : CycleSkillHitEffector(std::move(data), 2),
      m_projectileManager(GameManager::Instance().FindManager<ProjectileManager>().get()) {}

// `NoticeTower` and `OnTowerHit` cast to `SubEffector` unchecked, which holds because every
// sub-effector of this skill is made here.
Ref<CycleSkillSubEffector> CycleSkillEffector_Freeze::MakeSubEffector(MonsterBehavior& monster) {
    return Make<SubEffector>(*this, monster);
}

void CycleSkillEffector_Freeze::NoticeTower(CycleSkillSubEffector& sub, const Ref<TowerBehavior>& tower) {
    static_cast<SubEffector&>(sub).m_towerId = tower;
}

void CycleSkillEffector_Freeze::OnTowerHit(CycleSkillSubEffector& sub, MonsterBehavior& monster, DamageDetail& detail,
                                           const Ref<TowerBehavior>& tower) {
    if (!HasDebuff(monster, EMonsterDebuffType::Freeze)) return;
    const auto* entry = m_levels.Find(m_iLevel);
    if (!entry) return;
    // Whole multiples only: 20000 and 25000 both give 2 projectiles, and anything below 10000
    // gives none.
    const int count = static_cast<int>(entry->first) / static_cast<int>(RATIO_UNITS);
    for (int batch = 0; batch < count; ++batch) {
        static_cast<SubEffector&>(sub).Spawn(batch, *tower, monster, detail.m_damage);
    }
}

// Damages the monsters around the point where a projectile ended, on behalf of the tower last
// noted for this sub-effector. The level is looked up now and not when the projectile was fired,
// so a level-up in between counts.
void CycleSkillEffector_Freeze::Strike(SubEffector& sub, ProjectileBehavior& projectile) {
    const Ref<TowerBehavior> tower = sub.m_towerId;
    const Ref<TowerData> data = tower ? tower->Data() : nullptr;
    const auto* entry = m_levels.Find(m_iLevel);
    if (!data || !entry || !tower->m_attacker) return;
    // An attack parameter of 25000 gives 2.5, and `MonstersAround` then reaches 3.5.
    const float radius = static_cast<float>(data->m_fAttackParams / RATIO_UNITS);
    const std::vector<Ref<MonsterBehavior>> found = MonstersAround(projectile.position, radius);
    // A second number of 40000 gives 40000 / 10000 - 1 = 3 monsters. The lower limit of 0 keeps a
    // negative result from turning into a huge unsigned count.
    const std::size_t struck =
        static_cast<std::size_t>(std::max(static_cast<int>(entry->second) / static_cast<int>(RATIO_UNITS) - 1, 0));
    const bool seesAll = tower->m_controller && tower->m_controller->IgnoreInvisible();
    const Ref<ProjectileBehavior> shot = Share(&projectile);
    const Value damage = sub.m_cacheDamage;
    // These hits may land on frozen monsters, and without the flag each of them would fire new
    // projectiles in turn.
    Handling([&] {
        for (std::size_t index = 0; index < found.size() && index < struck; ++index) {
            const Ref<MonsterBehavior>& monster = found[index];
            // An invisible monster that is passed over still uses up one of the `struck` places.
            if (seesAll || monster->IsVisible()) tower->m_attacker->DamageMonster(shot, *monster, damage);
        }
    });
}

// `m_freeze` repeats the base's weak link with its full type, which `Strike` and the projectile
// manager need.
CycleSkillEffector_Freeze::SubEffector::SubEffector(CycleSkillEffector_Freeze& main, MonsterBehavior& monster)
    : CycleSkillSubEffector(main, monster), m_freeze(Share(&main)) {}

void CycleSkillEffector_Freeze::SubEffector::Update([[maybe_unused]] ProjectileBehavior& projectile) {}

void CycleSkillEffector_Freeze::SubEffector::Finish(ProjectileBehavior& projectile) {
    // Holds the projectile through the strike, so that `Destroy` can still be called on it. It is
    // destroyed even when the effector is gone and nothing is struck.
    const Ref<ProjectileBehavior> shot = Share(&projectile);
    if (const Ref<CycleSkillEffector_Freeze> freeze = m_freeze.lock()) freeze->Strike(*this, projectile);
    shot->Destroy();
}

void CycleSkillEffector_Freeze::SubEffector::Spawn(int batch, TowerBehavior& tower, MonsterBehavior& victim,
                                                   Value damage) {
    const Ref<CycleSkillEffector_Freeze> freeze = m_freeze.lock();
    const Ref<TowerData> data = tower.Data();
    if (!freeze || !freeze->m_projectileManager || !data || !tower.m_attacker) return;
    const Ref<ProjectileBehavior> projectile = freeze->m_projectileManager->Spawn<ProjectileBehavior>(
        tower.m_id, Share(&tower), tower.m_attacker->WeaponPoint(), tower.rotation);
    // Registered before the target is set and the shot is announced, so the sub-effector misses
    // nothing that follows.
    projectile->Regist(this);
    // A `Delay` bullet goes to the spot where the victim stands now; the other modes follow the
    // victim.
    if (data->m_eBulletMotionMode == EBulletMotionMode::Delay) {
        projectile->SetTarget(victim.position);
    } else {
        projectile->SetFollowTarget(Share(&victim));
    }
    projectile->SetItem(TOWER_BULLET_BATCH, batch);
    // Passed by reference to `OnFireProjectile`, which can change the value. The damage is
    // therefore cached after that call: 100 raised to 120 there is struck as 120.
    const Ref<ValueWarpper> wrapper = Make<ValueWarpper>(damage);
    tower.m_attacker->OnFireProjectile(*projectile, victim.position, *wrapper);
    m_cacheDamage = wrapper->m_value;
}

}  // namespace OrvixLogic
