/*
 * Marks monsters with buffs whose source is the owner that struck them, and steers towers and pets
 * towards chosen monsters. For bait, precise kill and bond, a post-damage callback attaches the
 * buff and later hits read its source back to find the rate, so a mark stops paying once its
 * source has lost the suit. Bait and precise kill also make timed choices among the covered
 * monsters and record which priority they gave, so that it can be withdrawn before another takes
 * its place. The bounce suit passes its values to the bounce attack mode through static tables
 * that follow its owners.
 */
#include "runestones/suits/control_suits.h"

#include <algorithm>
#include <utility>

#include "battle/game_manager.h"
#include "battle/map/game_util.h"
#include "combat/attacks/tower_attack_mode_bounce.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_health.h"
#include "combat/towers/pet_behavior.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_controller.h"
#include "combat/towers/tower_manager.h"
#include "effects/buffs/monster_buff_controller.h"

namespace OrvixLogic {

namespace {

/// The search starts one unit beyond a pet's range, as a pet's own range query reaches.
constexpr float REACH_MARGIN = 1;
/// How far along the way towards its target a pulled pet aims: it stops a fifth of the way short.
constexpr float PULL_SHARE = 0.8f;

// Null when the game has no tower manager at that moment. The suits ask once, in their
// constructors, and test the result before each use.
Ref<TowerManager> FindTowerManager() {
    TowerManager* towers = GameManager::Instance().Get<TowerManager>();
    return towers ? Share(towers) : nullptr;
}

// A tower without an attacker counts as having range 0, so such a pet is pulled for as long as any
// distance is left.
float RangeOf(const TowerBehavior& tower) {
    return tower.m_attacker ? tower.m_attacker->Range() : 0;
}

void GivePriority(TowerBehavior& tower, const Ref<MonsterBehavior>& monster) {
    if (tower.m_controller && monster) tower.m_controller->AddPriorityMonster(monster);
}

void TakePriority(TowerBehavior& tower, const Ref<MonsterBehavior>& monster) {
    if (tower.m_controller && monster) tower.m_controller->RemovePriorityMonster(monster);
}

}  // namespace

// Bait.

RuneStoneEffector_PowerfulBait::RuneStoneEffector_PowerfulBait(const SuitRow& row)
    : MonsterBoundSuit(row, WithUpdate),
      m_buffData(FetchBuff(BAIT_BUFF)),
      m_rates(ParamColumn(0)),
      m_towerManager(FindTowerManager()) {}

Ref<MonsterSubEffector> RuneStoneEffector_PowerfulBait::MakeSubEffector(MonsterBehavior& monster) {
    return Make<SubEffector>(*this, monster);
}

// Entries of vanished pets go first, before the choice and the pull work with the map. The choice
// is timed, but the pull runs on each call that finds pets.
void RuneStoneEffector_PowerfulBait::_OnUpdate(float deltaTime) {
    ForgetGonePets();
    if (!m_towerManager) return;
    // Held by value, so the loops do not depend on the manager's own list staying unchanged.
    const std::vector<Ref<TowerBehavior>> pets = m_towerManager->GetOtherTowers();
    // Without pets the choice's timer stands still.
    if (pets.empty()) return;
    // Strictly below 0: a timer of 0.5 with steps of 0.5 goes to 0, then to −0.5, and the choice
    // falls on the call after that. The choosing call itself does not count down.
    if (m_changeTargetTimer < 0) {
        ChooseTargets(pets);
        m_changeTargetTimer = m_changeInterval;
    } else {
        m_changeTargetTimer -= deltaTime;
    }
    Pull(pets, deltaTime);
}

void RuneStoneEffector_PowerfulBait::ChooseTargets(const std::vector<Ref<TowerBehavior>>& pets) {
    for (const Ref<TowerBehavior>& pet : pets) {
        const Ref<MonsterBehavior> target = ChooseTarget(*pet);
        // Finding no baited monster keeps the old entry; Pull drops it once its target is dead,
        // gone or no longer baited.
        if (!target) continue;
        if (PetTarget* chased = FindTarget(*pet)) {
            // The old priority must be withdrawn while the entry still names its monster. After
            // the overwrite nothing would remember it, and the pet would keep both. An unchanged
            // target is simply taken off and given again.
            TakePriority(*pet, chased->target);
            chased->target = target;
        } else {
            m_petTargetMap.push_back({pet, target});
        }
        GivePriority(*pet, target);
    }
}

// Fills two scratch lists by distance and takes the nearest monster of the preferred one. Returns
// null when no covered monster carries the bait.
Ref<MonsterBehavior> RuneStoneEffector_PowerfulBait::ChooseTarget(const TowerBehavior& pet) {
    const float reach = RangeOf(pet) + REACH_MARGIN;
    m_tempInRangeTargetList.clear();
    m_tempOutRangeTargetList.clear();
    for (const Ref<MonsterSubEffector>& sub : SubEffectors()) {
        MonsterBehavior& monster = sub->Self();
        if (!HasBuff(monster, m_buffData)) continue;
        // Named the other way round: the first list takes the monsters beyond reach, which a pet prefers.
        std::vector<Ref<MonsterBehavior>>& into = GameUtil::InRange(pet.position, monster.position, reach)
                                                      ? m_tempOutRangeTargetList
                                                      : m_tempInRangeTargetList;
        into.push_back(Share(&monster));
    }
    // Monsters within reach are the fallback. With a range of 4 the reach is 5, so of baited
    // monsters at 3, 7 and 9 the pet gets the one at 7; if only the one at 3 is baited, it gets
    // that.
    const std::vector<Ref<MonsterBehavior>>& candidates =
        m_tempInRangeTargetList.empty() ? m_tempOutRangeTargetList : m_tempInRangeTargetList;
    // The nearest; of equally near ones the first baited.
    const auto nearest = std::min_element(candidates.begin(), candidates.end(),
                                          [&pet](const Ref<MonsterBehavior>& a, const Ref<MonsterBehavior>& b) {
                                              return GameUtil::SqrMagnitude(a->position, pet.position) <
                                                     GameUtil::SqrMagnitude(b->position, pet.position);
                                          });
    // An empty list makes min_element return its end, which must not be dereferenced.
    Ref<MonsterBehavior> target = nearest == candidates.end() ? nullptr : *nearest;
    // Emptied straight away, so that the scratch lists hold no monsters between two choices.
    m_tempInRangeTargetList.clear();
    m_tempOutRangeTargetList.clear();
    return target;
}

void RuneStoneEffector_PowerfulBait::Pull(const std::vector<Ref<TowerBehavior>>& pets, float deltaTime) {
    for (const Ref<TowerBehavior>& pet : pets) {
        // A pet being dragged is left where it is, and its entry is not examined until the drag is
        // over.
        if (pet->m_bIsDragging) continue;
        const auto chased = std::find_if(m_petTargetMap.begin(), m_petTargetMap.end(),
                                         [&pet](const PetTarget& entry) { return entry.pet == pet; });
        if (chased == m_petTargetMap.end()) continue;
        // Copied, because the erase below destroys the entry that a reference would point into.
        const Ref<MonsterBehavior> target = chased->target;
        // Any one of these ends the chase. The bait test also covers a bait that Pop has just used
        // up, so the pet is let go on the next pull.
        if (!target->IsValid() || !target->IsAlive() || !HasBuff(*target, m_buffData)) {
            TakePriority(*pet, target);
            m_petTargetMap.erase(chased);
            continue;
        }
        const float range = RangeOf(*pet);
        const Vector3 away = pet->position - target->position;
        // Compares squares, which spares the root. A pet whose range already covers the target
        // stays put.
        if (away.LengthSquared() <= range * range) continue;
        // The goal is worked out anew from the pet's current place. At a distance of 10 it lies 8
        // from the monster, and a step of 0.1 brings the pet to 9.8; repeated steps close the gap
        // until the range suffices.
        pet->position = Lerp(pet->position, target->position + away * PULL_SHARE, m_speed * deltaTime);
    }
}

// Points into the vector, so the result is good only until an entry is added or erased.
RuneStoneEffector_PowerfulBait::PetTarget* RuneStoneEffector_PowerfulBait::FindTarget(const TowerBehavior& pet) {
    const auto found = std::find_if(m_petTargetMap.begin(), m_petTargetMap.end(),
                                    [&pet](const PetTarget& entry) { return entry.pet.get() == &pet; });
    return found == m_petTargetMap.end() ? nullptr : &*found;
}

void RuneStoneEffector_PowerfulBait::ForgetGonePets() {
    std::erase_if(m_petTargetMap, [](const PetTarget& entry) { return !entry.pet->IsValid(); });
}

void RuneStoneEffector_PowerfulBait::OnDeregist() {
    // The exchange empties the member before the first call, so the loop walks a list that nothing
    // else can reach while the priorities are withdrawn.
    for (const PetTarget& entry : std::exchange(m_petTargetMap, {}))
        TakePriority(*entry.pet, entry.target);
    m_tempInRangeTargetList.clear();
    m_tempOutRangeTargetList.clear();
}

RuneStoneEffector_PowerfulBait::SubEffector::SubEffector(RuneStoneEffector_PowerfulBait& main, MonsterBehavior& self)
    : MonsterSubEffector(main, self, PostDamage, main.m_buffData) {}

// Serves both halves of the suit: an owner's projectile lays the bait and a pet's projectile sets
// it off. Hits of other origins do neither.
void RuneStoneEffector_PowerfulBait::SubEffector::OnPostDamage(DamageDetail& detail, Value /*realDamage*/,
                                                               Value /*overflowDamage*/) {
    if (detail.m_damageBy != EDamageBy::TowerProjectile) return;
    TowerBehavior* tower = AttackingTower(detail);
    if (!tower) return;
    // Decided before the owner lookup, so a pet's shot never lays bait.
    if (As<PetBehavior>(tower)) return Pop(detail);
    auto& main = MainAs<RuneStoneEffector_PowerfulBait>();
    if (m_self->IsAlive() && main.FindOwner(detail.m_attacker)) {
        AttachBuff(*m_self, main.m_buffData, detail.m_attacker, main.m_duration);
    }
}

void RuneStoneEffector_PowerfulBait::SubEffector::Pop(DamageDetail& detail) {
    auto& main = MainAs<RuneStoneEffector_PowerfulBait>();
    const Ref<UBuffDataStore> bait = GetBuff(*m_self, main.m_buffData);
    // The rate follows the owner that laid the bait, not the pet that strikes. Without a bait, or
    // with a source that has lost the suit, nothing happens and the buff stays.
    const OwnerHit baiter = bait ? main.FindOwner(bait->m_source) : OwnerHit{};
    if (!baiter) return;
    // Detached before the splash, so the bait is already spent when the further hits arrive.
    // GetBuff found it through this controller just above.
    m_self->m_buffController->DetachBuff(main.m_buffData);
    // A pet hit of 40 at a rate of 1.5 sends 60 to the monsters around.
    const Value amount = detail.m_damage * AtLevel(main.m_rates, baiter.level);
    DealExtraHitsAround(m_self->position, main.m_range, detail.m_attacker, amount, detail.m_damageType,
                        EDamageBy::RuneStone_PowerfulBait);
}

// Precise kill.

RuneStoneEffector_PreciseKill::RuneStoneEffector_PreciseKill(const SuitRow& row)
    : MonsterBoundSuit(row, WithUpdate),
      m_buffData(FetchBuff(MARK_BUFF)),
      m_damageRates(ParamColumn(0)),
      m_towerManager(FindTowerManager()) {}

Ref<MonsterSubEffector> RuneStoneEffector_PreciseKill::MakeSubEffector(MonsterBehavior& monster) {
    return Make<SubEffector>(*this, monster);
}

void RuneStoneEffector_PreciseKill::_OnUpdate(float deltaTime) {
    // Counting goes on at exactly 0, so the choice needs a timer below it, and the call that
    // chooses does not count down.
    if (m_changeTargetTimer >= 0) {
        m_changeTargetTimer -= deltaTime;
        return;
    }
    ChooseTargets();
    m_changeTargetTimer = m_changeInterval;
}

// Gives each owner tower the same monster as its priority, chosen once per pass. Towers that are
// no longer valid leave the map first, so no priority is changed on them here.
void RuneStoneEffector_PreciseKill::ChooseTargets() {
    std::erase_if(m_towerTargetMap, [](const TowerTarget& entry) { return !entry.tower->IsValid(); });
    if (!m_towerManager) return;
    // The healthiest covered monster, whatever its range or visibility; of equally healthy ones the first covered.
    Ref<MonsterBehavior> healthiest;
    for (const Ref<MonsterSubEffector>& sub : SubEffectors()) {
        MonsterBehavior& monster = sub->Self();
        if (!healthiest || monster.m_health->Health() > healthiest->m_health->Health()) healthiest = Share(&monster);
    }
    for (const Ref<TowerBehavior>& tower : m_towerManager->GetAllTowers(false)) {
        if (!FindOwner(tower)) continue;
        TowerTarget* entry = FindTarget(*tower);
        // Withdrawn before either branch, since one overwrites the entry and the other erases it,
        // and both lose the old monster.
        if (entry) TakePriority(*tower, entry->target);
        if (!healthiest) {
            // With no covered monster the entry goes too. It leaves `entry` dangling, so the loop
            // must move on without using it again.
            if (entry) std::erase_if(m_towerTargetMap, [&tower](const TowerTarget& old) { return old.tower == tower; });
            continue;
        }
        if (entry) {
            entry->target = healthiest;
        } else {
            m_towerTargetMap.push_back({tower, healthiest});
        }
        GivePriority(*tower, healthiest);
    }
}

RuneStoneEffector_PreciseKill::TowerTarget* RuneStoneEffector_PreciseKill::FindTarget(const TowerBehavior& tower) {
    const auto found = std::find_if(m_towerTargetMap.begin(), m_towerTargetMap.end(),
                                    [&tower](const TowerTarget& entry) { return entry.tower.get() == &tower; });
    return found == m_towerTargetMap.end() ? nullptr : &*found;
}

// Hands back the priorities still on record, so the towers return to their usual choice of targets
// once the suit is gone.
void RuneStoneEffector_PreciseKill::OnDeregist() {
    for (const TowerTarget& entry : std::exchange(m_towerTargetMap, {}))
        TakePriority(*entry.tower, entry.target);
}

RuneStoneEffector_PreciseKill::SubEffector::SubEffector(RuneStoneEffector_PreciseKill& main, MonsterBehavior& self)
    : MonsterSubEffector(main, self, PreDamage | PostDamage, main.m_buffData) {}

void RuneStoneEffector_PreciseKill::SubEffector::OnPostDamage(DamageDetail& detail, Value /*realDamage*/,
                                                              Value /*overflowDamage*/) {
    auto& main = MainAs<RuneStoneEffector_PreciseKill>();
    // Narrower than the raise in OnPreDamage: only an owner's tower projectiles set or renew the
    // mark, while its other hits merely profit from it.
    if (main.FindOwnerHit(detail, EHitOrigins::TowerProjectileOnly)) {
        AttachBuff(*m_self, main.m_buffData, detail.m_attacker, main.m_duration);
    }
}

void RuneStoneEffector_PreciseKill::SubEffector::OnPreDamage(DamageDetail& detail) {
    // Every hit on a marked monster, whoever deals it and whatever its origin.
    auto& main = MainAs<RuneStoneEffector_PreciseKill>();
    // The mark is attached after damage, so the hit that sets it is not raised by it. At a rate of
    // 1.2, two hits of 100 on a fresh monster deal 100 and then 120.
    const Ref<UBuffDataStore> mark = GetBuff(*m_self, main.m_buffData);
    const OwnerHit marker = mark ? main.FindOwner(mark->m_source) : OwnerHit{};
    if (marker) detail.m_damage = detail.m_damage * AtLevel(main.m_damageRates, marker.level);
}

// Bounce.

RuneStoneEffector_BounceForce::RuneStoneEffector_BounceForce(const SuitRow& row)
    : MonsterBoundSuit(row, NoDelegates),
      m_buffData(FetchBuff(TowerAttackModeBounce::s_specialBuff)),
      m_extraBounces(ParamIntColumn(0)),
      m_rateEachs(ParamColumn(1)) {}

Ref<MonsterSubEffector> RuneStoneEffector_BounceForce::MakeSubEffector(MonsterBehavior& monster) {
    return Make<SubEffector>(*this, monster);
}

// Publishes the owner under its tower id. The id and level lists run in parallel, so one index
// serves both.
bool RuneStoneEffector_BounceForce::OnOwnerAdded(int index) {
    const auto position = static_cast<std::size_t>(index);
    const int towerId = m_ownerIdList[position];
    const int level = m_ownerLevelList[position];
    TowerAttackModeBounce::s_validTowerIdSet.insert(towerId);
    // The pair is stored as rate first, bounces second, the reverse of the parameter columns they
    // come from.
    TowerAttackModeBounce::s_validTowerAdditiveDict[towerId] = {AtLevel(m_rateEachs, level),
                                                                AtLevel(m_extraBounces, level)};
    return true;
}

// Needs the owner to be still in the list at this index, as the id is read from there. Both tables
// are cleared, so the bounce mode finds no leftover of a removed owner.
void RuneStoneEffector_BounceForce::OnOwnerRemoving(int index) {
    const int towerId = m_ownerIdList[static_cast<std::size_t>(index)];
    TowerAttackModeBounce::s_validTowerIdSet.erase(towerId);
    TowerAttackModeBounce::s_validTowerAdditiveDict.erase(towerId);
}

RuneStoneEffector_BounceForce::SubEffector::SubEffector(RuneStoneEffector_BounceForce& main, MonsterBehavior& self)
    : MonsterSubEffector(main, self, PostDamage, main.m_buffData) {}

void RuneStoneEffector_BounceForce::SubEffector::OnPostDamage(DamageDetail& detail, Value /*realDamage*/,
                                                              Value /*overflowDamage*/) {
    auto& main = MainAs<RuneStoneEffector_BounceForce>();
    // This part deals no damage itself. It puts the bounce mode's own special buff on the monster,
    // for any origin of an owner's hit.
    if (main.FindOwnerHit(detail, EHitOrigins::Any)) {
        AttachBuff(*m_self, main.m_buffData, detail.m_attacker, main.m_duration);
    }
}

// Bond.

RuneStoneEffector_KizunaForce::RuneStoneEffector_KizunaForce(const SuitRow& row)
    : MonsterBoundSuit(row, NoDelegates), m_buffData(FetchBuff(MARK_BUFF)), m_rates(ParamColumn(0)) {}

Ref<MonsterSubEffector> RuneStoneEffector_KizunaForce::MakeSubEffector(MonsterBehavior& monster) {
    return Make<SubEffector>(*this, monster);
}

RuneStoneEffector_KizunaForce::SubEffector::SubEffector(RuneStoneEffector_KizunaForce& main, MonsterBehavior& self)
    : MonsterSubEffector(main, self, PreDamage | PostDamage, main.m_buffData) {}

void RuneStoneEffector_KizunaForce::SubEffector::OnPostDamage(DamageDetail& detail, Value /*realDamage*/,
                                                              Value /*overflowDamage*/) {
    auto& main = MainAs<RuneStoneEffector_KizunaForce>();
    // Any owner hit sets the mark, whatever its origin, and names the attacker as the source from
    // which OnPreDamage later takes the rate.
    if (main.FindOwnerHit(detail, EHitOrigins::Any)) {
        AttachBuff(*m_self, main.m_buffData, detail.m_attacker, main.m_duration);
    }
}

void RuneStoneEffector_KizunaForce::SubEffector::OnPreDamage(DamageDetail& detail) {
    // Only the pets' hits and their skills', of any origin.
    UnitEntity* attacker = detail.m_attacker.get();
    // Null is ruled out before the cast. The doll is recognised by its address, as it is one
    // shared entity that stands in as the attacker for skills.
    if (!attacker || (!As<PetBehavior>(attacker) && attacker != &UnitEntity::SkillDoll())) return;
    auto& main = MainAs<RuneStoneEffector_KizunaForce>();
    const Ref<UBuffDataStore> mark = GetBuff(*m_self, main.m_buffData);
    const OwnerHit marker = mark ? main.FindOwner(mark->m_source) : OwnerHit{};
    // The level is that of the owner that set the mark, not of the pet: a pet hit of 50 at a rate
    // of 1.4 becomes 70. Without a mark, or once its source is no owner, the hit stays as it is.
    if (marker) detail.m_damage = detail.m_damage * AtLevel(main.m_rates, marker.level);
}

}  // namespace OrvixLogic
