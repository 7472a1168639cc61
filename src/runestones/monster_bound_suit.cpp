/*
 * Ties a suit to live monsters through one sub-effector each, which passes the monster's hits to
 * the suit's handlers. `Regist` hooks the spawn and death events and attaches the monsters already
 * there; spawns then lead to `Attach`, a death or destruction to `Detach`, and `Clear` drops them
 * all. The map finds a sub-effector by monster id and the list keeps the order of creation, so
 * both must change together. The helpers at the end let handlers filter hits by owner and send
 * extra hits and buffs back.
 */
#include "runestones/monster_bound_suit.h"

#include <algorithm>
#include <utility>

#include "battle/game_manager.h"
#include "battle/map/game_util.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_health.h"
#include "combat/towers/tower_behavior.h"
#include "effects/buffs/monster_buff_controller.h"
#include "platform/core/scope_exit.h"

namespace OrvixLogic {

// The sub-effector.

MonsterSubEffector::MonsterSubEffector(MonsterBoundSuit& main, MonsterBehavior& self, unsigned hooks,
                                       Ref<BuffData> ownBuff)
    : m_self(Share(&self)), m_main(&main), m_hooks(hooks), m_ownBuff(std::move(ownBuff)) {
    // The bits pick the events, so 3 means both. `Destroy` tests the same constant bits and so
    // removes exactly what was added here.
    if (m_hooks & PreDamage) m_self->m_health->OnPreDamage.Add({this, &MonsterSubEffector::PreDamageEntry});
    if (m_hooks & PostDamage) m_self->m_health->OnPostDamage.Add({this, &MonsterSubEffector::PostDamageEntry});
    m_self->RegisterBeforeDestroyCallback({this, &MonsterSubEffector::OnMonsterDestroyed});
}

void MonsterSubEffector::Destroy() {
    // The flag goes up first, so a call that the removals below set off returns at once.
    if (std::exchange(m_bDestroyed, true)) return;
    if (m_hooks & PreDamage) m_self->m_health->OnPreDamage.Remove({this, &MonsterSubEffector::PreDamageEntry});
    if (m_hooks & PostDamage) m_self->m_health->OnPostDamage.Remove({this, &MonsterSubEffector::PostDamageEntry});
    m_self->DeregisterBeforeDestroyCallback({this, &MonsterSubEffector::OnMonsterDestroyed});
    if (m_ownBuff && m_self->m_buffController) m_self->m_buffController->DetachBuff(m_ownBuff);
}

void MonsterSubEffector::PreDamageEntry(DamageDetail& detail) {
    // One flag serves both events, so a post-damage event raised from inside the pre-damage
    // handler is passed over too.
    if (m_bDestroyed || m_bInHandler) return;
    // Declared before `leave` and therefore released after it: the flag is still reset on a live
    // object when the handler has dropped the last other reference.
    const Ref<MonsterSubEffector> kept = Share(this);
    m_bInHandler = true;
    const ScopeExit leave([this] { m_bInHandler = false; });
    OnPreDamage(detail);
}

void MonsterSubEffector::PostDamageEntry(DamageDetail& detail, Value realDamage, Value overflowDamage) {
    if (m_bDestroyed || m_bInHandler) return;
    const Ref<MonsterSubEffector> kept = Share(this);
    m_bInHandler = true;
    const ScopeExit leave([this] { m_bInHandler = false; });
    OnPostDamage(detail, realDamage, overflowDamage);
}

void MonsterSubEffector::OnMonsterDestroyed([[maybe_unused]] UnitEntity& entity) {
    // Goes through the suit so that the map and list forget this as well. The object may be gone
    // when the call returns, so nothing may follow it.
    m_main->Detach(*m_self);
}

// The suit.

MonsterBoundSuit::MonsterBoundSuit(const SuitRow& row, unsigned delegates) : RuneStoneSuit(row, delegates) {
    // With no manager the weak reference stays empty; `Regist` then still hooks the static events
    // but attaches no live monsters.
    if (MonsterManager* monsters = GameManager::Instance().Get<MonsterManager>()) m_monsterManager = Share(monsters);
}

void MonsterBoundSuit::Regist() {
    if (std::exchange(m_bRegistered, true)) return;
    const Ref<MonsterManager> monsterManager = m_monsterManager.lock();
    if (monsterManager) monsterManager->Regist<IMonsterManagerCallback>(this);
    // Hooked before the live monsters are attached, so one that spawns during an attach is heard
    // of. If a monster comes up twice, `Attach` passes it over.
    MonsterManager::OnSpawnMonster.Add({this, &MonsterBoundSuit::OnSpawnMonster});
    MonsterManager::OnMonsterDead.Add({this, &MonsterBoundSuit::OnMonsterDead});
    if (monsterManager && AttachesLiveMonsters()) {
        // A copy: an attach may run handlers that kill or spawn monsters.
        const std::vector<Ref<MonsterBehavior>> monsters = monsterManager->GetAllMonster();
        for (const Ref<MonsterBehavior>& monster : monsters) {
            if (monster && monster->IsValid()) Attach(*monster);
        }
    }
    OnRegist();
}

void MonsterBoundSuit::Deregist() {
    if (!std::exchange(m_bRegistered, false)) return;
    OnDeregist();
    if (const Ref<MonsterManager> monsterManager = m_monsterManager.lock()) {
        monsterManager->Deregist<IMonsterManagerCallback>(this);
    }
    // These events are static and don't depend on the manager, so they are unhooked even when it
    // has gone.
    MonsterManager::OnSpawnMonster.Remove({this, &MonsterBoundSuit::OnSpawnMonster});
    MonsterManager::OnMonsterDead.Remove({this, &MonsterBoundSuit::OnMonsterDead});
    if (ClearsOnDeregist()) Clear();
}

void MonsterBoundSuit::Attach(MonsterBehavior& monster) {
    // The id test must come before `MakeSubEffector`, since a sub-effector hooks itself to the
    // monster as it is constructed, and a second one would answer each hit again.
    if (!monster.IsValid() || m_map.contains(monster.InstanceId()) || !Accepts(monster)) return;
    const Ref<MonsterSubEffector> sub = MakeSubEffector(monster);
    if (!sub) return;
    m_map.emplace(monster.InstanceId(), sub);
    m_list.push_back(sub);
}

void MonsterBoundSuit::Clear() {
    // Both containers are emptied before the first `Destroy`, so a call back into `Detach` or
    // `Clear` finds nothing, while the local list keeps the objects alive through the loop.
    const std::vector<Ref<MonsterSubEffector>> subs = std::exchange(m_list, {});
    m_map.clear();
    for (const Ref<MonsterSubEffector>& sub : subs)
        sub->Destroy();
}

void MonsterBoundSuit::Detach(const MonsterBehavior& monster) {
    const auto found = m_map.find(monster.InstanceId());
    if (found == m_map.end()) return;
    // Keeps the object alive past both erases, as `found` is no longer valid after the first.
    const Ref<MonsterSubEffector> sub = found->second;
    m_map.erase(found);
    m_list.erase(std::find(m_list.begin(), m_list.end(), sub));
    sub->Destroy();
}

void MonsterBoundSuit::OnSpawnMonster(MonsterBehavior& monster,
                                      [[maybe_unused]] MonsterManager::ESpawnMonsterType spawnType) {
    Attach(monster);
}

void MonsterBoundSuit::OnMonsterDead(MonsterBehavior& monster, [[maybe_unused]] const Ref<UnitEntity>& murder,
                                     [[maybe_unused]] Value dropCoin) {
    Detach(monster);
}

void MonsterBoundSuit::OnBeginSpawnMonster([[maybe_unused]] const Ref<SpawnSequence>& sequence) {}

void MonsterBoundSuit::OnMonsterArrive() {
    // Only the sub-effectors go. The hooks stay, so monsters that spawn later are attached as
    // usual.
    Clear();
}

void MonsterBoundSuit::OnClearMonster() {
    Clear();
}

MonsterSubEffector* MonsterBoundSuit::SubEffectorOf(const MonsterBehavior& monster) const {
    const auto found = m_map.find(monster.InstanceId());
    return found == m_map.end() ? nullptr : found->second.get();
}

TowerBehavior* MonsterBoundSuit::AttackingTower(const DamageDetail& detail) {
    return detail.m_attacker ? As<TowerBehavior>(detail.m_attacker.get()) : nullptr;
}

// Tests the attacker, then the origin, then the ownership. A buff tick from an owner tower passes
// `BuffDamageOnly` but not `TowerProjectileOnly`. Each refusal gives the default `OwnerHit`, which
// tests false.
MonsterBoundSuit::OwnerHit MonsterBoundSuit::FindOwnerHit(const DamageDetail& detail, EHitOrigins origins) const {
    if (!AttackingTower(detail)) return {};
    switch (origins) {
        case EHitOrigins::NotRuneStone:
            if (detail.IsRuneStoneHit()) return {};
            break;
        case EHitOrigins::Any: break;
        case EHitOrigins::TowerProjectileOnly:
            if (detail.m_damageBy != EDamageBy::TowerProjectile) return {};
            break;
        case EHitOrigins::BuffDamageOnly:
            if (detail.m_damageBy != EDamageBy::DamageEffector_Buff) return {};
            break;
    }
    return FindOwner(detail.m_attacker);
}

MonsterBoundSuit::OwnerHit MonsterBoundSuit::FindOwner(const Ref<UnitEntity>& unit) const {
    TowerBehavior* tower = unit ? As<TowerBehavior>(unit.get()) : nullptr;
    if (!tower) return {};
    const int index = OwnerIndex(tower->m_id);
    if (index < 0) return {};
    // The index also picks the level, so the owners and `m_ownerLevelList` must keep the same
    // order.
    return {tower, index, m_ownerLevelList[static_cast<std::size_t>(index)]};
}

bool MonsterBoundSuit::DealExtraHit(MonsterBehavior& victim, const Ref<UnitEntity>& attacker, Value damage,
                                    EDamageType damageType, EDamageBy origin) {
    if (!victim.IsValid() || !victim.m_health || !victim.IsAlive()) return false;
    const Ref<DamageDetail> detail = Make<DamageDetail>(attacker, Share(&victim), damage, damageType, origin);
    // When a sub-effector's handler makes this call, that sub-effector is still marked as busy and
    // doesn't hear the new hit; one on another victim does.
    return victim.m_health->ApplyDamage(*detail, false);
}

void MonsterBoundSuit::DealExtraHitsAround(Vector3 center, float radius, const Ref<UnitEntity>& attacker, Value damage,
                                           EDamageType damageType, EDamageBy origin) {
    // A copy of its own, as a hit may set off another query.
    RangeQueryBuffer found;
    const int count = GameUtil::OverlapSphere_Monster(center, radius, found);
    for (int index = 0; index < count; ++index) {
        if (auto* victim = As<MonsterBehavior>(found[static_cast<std::size_t>(index)].get())) {
            // An earlier hit in this loop may have killed this victim, which `DealExtraHit` tests
            // afresh for each.
            DealExtraHit(*victim, attacker, damage, damageType, origin);
        }
    }
}

// Like the two helpers below, takes a null buff or a monster without a buff controller as nothing
// to do, so handlers need no test of their own.
void MonsterBoundSuit::AttachBuff(MonsterBehavior& monster, const Ref<BuffData>& buff, const Ref<UnitEntity>& source,
                                  float duration) {
    if (monster.m_buffController && buff) monster.m_buffController->AttachBuff(buff, source, duration);
}

bool MonsterBoundSuit::HasBuff(const MonsterBehavior& monster, const Ref<BuffData>& buff) {
    return monster.m_buffController && buff && monster.m_buffController->HasBuff(buff);
}

Ref<UBuffDataStore> MonsterBoundSuit::GetBuff(const MonsterBehavior& monster, const Ref<BuffData>& buff) {
    return monster.m_buffController && buff ? monster.m_buffController->GetBuff(buff) : nullptr;
}

}  // namespace OrvixLogic
