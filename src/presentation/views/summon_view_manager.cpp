/*
 * Turns the battle's summon events into pooled views. OnSpawnSummon builds a root with a model
 * below it and records both by the summon's id; after that the summon, its animator and its
 * before-destroy callback report here, and the animation handlers do nothing once the record is
 * gone. FixedUpdate copies positions from summon to root. A trap's blast or a timeout only notes a
 * delay in the record, which DestroySummon later reads to give the root back at once or after that
 * wait. Blast effects are tracked apart, per target and summon row, so that they do not pile up.
 */
#include "presentation/views/summon_view_manager.h"

#include <algorithm>

#include "battle/game_manager.h"
#include "battle/stage/phase_manager.h"
#include "combat/monsters/monster_behavior.h"
#include "config/indexer_static.h"
#include "config/records/summon_data.h"
#include "framework/common_method_static.h"
#include "platform/animation/animator.h"
#include "presentation/animation/summon_animator.h"
#include "presentation/views/monster_root_pack.h"
#include "presentation/views/monster_view_manager.h"
#include "presentation/views/view_helpers.h"
#include "resources/orvix_resource_mgr.h"

namespace OrvixLogic {

void SummonViewManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}

void SummonViewManager::Login_Apply_Phase() {}

void SummonViewManager::LoginEnd() {}

void SummonViewManager::Logout() {}

void SummonViewManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void SummonViewManager::Start() {}

// Registers with the managers before it loads the root template, so a missing template leaves the
// callbacks in place and m_summonRootPool null; Show then returns before it spawns anything.
void SummonViewManager::Awake(GameManager& manager) {
    m_manager = &manager;
    m_monsterViewManager = manager.FindManager<MonsterViewManager>();
    m_phaseManager = manager.FindManager<PhaseManager>();
    if (m_phaseManager) m_phaseManager->Regist<IPhaseCallback>(this);
    m_summonManager = manager.FindManager<SummonManager>();
    if (m_summonManager) m_summonManager->Regist(this);
    m_mapEvents = manager.FindManager<IMapEvents>();
    if (m_mapEvents) m_mapEvents->PreLoadMapEvent().Add({this, &SummonViewManager::OnPreLoadMap});
    const Ref<SceneObject> root =
        OrvixResourceMgr::Instance().LoadResource<SceneObject>(SUMMON_ROOT, ResourceCacheType::rctRefAdd);
    if (!root) return ReportMissing(SUMMON_ROOT);
    m_summonRootPool = Share(&SimpleObjPool::GetPool(root, SUMMON_ROOTS_MADE, SUMMON_ROOTS_CAPACITY));
}

// Deregisters first, so that no new summon or map event comes in once RemoveAll has emptied the
// records.
void SummonViewManager::OnDestroy() {
    if (m_phaseManager) m_phaseManager->Deregist<IPhaseCallback>(this);
    m_phaseManager = nullptr;
    if (m_summonManager) m_summonManager->Deregist(this);
    m_summonManager = nullptr;
    if (m_mapEvents) m_mapEvents->PreLoadMapEvent().Remove({this, &SummonViewManager::OnPreLoadMap});
    m_mapEvents = nullptr;
    RemoveAll();
    m_entityEffectCounter.clear();
    m_monsterViewManager = nullptr;
}

// Only the position follows the summon; the rotation stays the one that Show spawned the root
// with. A summon that is no longer valid is skipped, and its root keeps the last position.
void SummonViewManager::FixedUpdate([[maybe_unused]] float deltaTime, [[maybe_unused]] float gameSpeed) {
    for (const auto& [id, store] : m_summonDataStores) {
        if (store.m_summon->IsValid()) store.m_root->GetTransform().SetPosition(store.m_summon->position);
    }
}

void SummonViewManager::OnSpawnSummon(SummonBehavior& summon) {
    Show(summon);
}

// Checks the row, the pool and the model prefab before it takes a root, so these failures leave
// nothing to undo. Once the root is out, a failed model has to put it back, or the pool would lose
// that copy.
void SummonViewManager::Show(SummonBehavior& summon) {
    const Ref<SummonData> row = summon.Data();
    if (!row) return ReportMissing(fmt::format("summon row {}", summon.m_id));
    if (!m_summonRootPool) return;
    const Ref<SceneObject> prefab = CommonMethodStatic::GetSummonModelPrefab(row->m_sPrefab);
    if (!prefab) return ReportMissing(fmt::format("summon model \"{}\"", row->m_sPrefab));
    const Ref<SceneObject> root = m_summonRootPool->Spawn(summon.position, summon.rotation, PoseSpace::World);
    if (!root) return;
    const Ref<SceneObject> model =
        SimpleObjPool::Spawn(prefab, root->GetTransform(), Vector3::ZERO, Rotation::IDENTITY, PoseSpace::Local);
    if (!model) {
        m_summonRootPool->Despawn(*root);
        return;
    }
    USummonDataStore& store = m_summonDataStores[summon.InstanceId()];
    // The list leaves out m_iDelayDestroyedTime, which therefore starts at 0: the view goes back
    // at once on destruction unless KeepLastView changes it.
    store = {root, prefab, model, model->FindComponent<Animator>(), Share(&summon)};
    if (store.m_animator) store.m_animator->Play("Start");
    m_objectToBehaviorMap[root->InstanceId()] = store.m_summon;

    // The record must stand before these registrations, since SetAnimationTrigger and
    // DestroySummon find the view only through it.
    summon.RegisterBeforeDestroyCallback({this, &SummonViewManager::DestroySummon});
    summon.Regist(this);
    if (summon.m_animator) summon.m_animator->Register(*this);
    PlayViewSound(row->m_iPutSound);
}

void SummonViewManager::SetAnimationTrigger(UnitEntity& unit, const std::string& triggerName) {
    const auto found = m_summonDataStores.find(unit.InstanceId());
    if (found != m_summonDataStores.end() && found->second.m_animator)
        found->second.m_animator->SetTrigger(triggerName);
}

void SummonViewManager::SetAnimationFloat(UnitEntity& unit, const std::string& floatName, float value) {
    const auto found = m_summonDataStores.find(unit.InstanceId());
    if (found != m_summonDataStores.end() && found->second.m_animator)
        found->second.m_animator->SetFloat(floatName, value);
}

void SummonViewManager::SetAnimationTrigger(const UnitEntityAnimationPack& pack) {
    if (pack.unitBehavior) SetAnimationTrigger(*pack.unitBehavior, pack.triggerStr);
}

// Spawns the row's timeout effect at m_endPosition, free of the summon's root, so that only its
// own timer ends it. A missing row or effect skips just the effect; KeepLastView runs in either
// case.
void SummonViewManager::OnOverTime(SummonBehavior& source) {
    const Ref<SummonData> row = source.Data();
    if (row && !row->m_sOverTimeEffectStr.empty()) {
        if (const Ref<SceneObject> prefab = CommonMethodStatic::GetEffect(row->m_sOverTimeEffectStr)) {
            if (const Ref<SceneObject> effect =
                    SimpleObjPool::Spawn(prefab, source.m_endPosition, Rotation::IDENTITY, PoseSpace::World))
                PooledCopy::GiveBackAfter(*effect, row->m_sOverTimeEffectTime);
        } else {
            ReportMissing(fmt::format("effect \"{}\"", row->m_sOverTimeEffectStr));
        }
    }
    KeepLastView(source, SummonAnim::Hide);
}

void SummonViewManager::OnPreAttachEffect([[maybe_unused]] SummonBehavior& source,
                                          [[maybe_unused]] std::vector<Ref<EffectData>>& effectDataList) {}

// A missing prefab is reported once, before the loop, and not per target; null targets are
// skipped. The sound plays once per blast, even for an empty target list. A blast gives only a
// trap the delayed end; other kinds keep their delay and animation as they were.
void SummonViewManager::OnBlast(SummonBehavior& source, const std::vector<Ref<UnitEntity>>& targetList) {
    const Ref<SummonData> row = source.Data();
    if (!row) return;
    if (!row->m_sHitEffectStr.empty()) {
        const Ref<SceneObject> prefab = CommonMethodStatic::GetEffect(row->m_sHitEffectStr);
        if (!prefab) ReportMissing(fmt::format("effect \"{}\"", row->m_sHitEffectStr));
        for (const Ref<UnitEntity>& target : targetList) {
            if (prefab && target) ShowBlastOn(source, prefab, *target);
        }
    }
    PlayViewSound(row->m_iBoomSound);
    if (row->m_iSummonType == ESummonType::Trap) KeepLastView(source, SummonAnim::Boom);
}

// Lets one effect per summon row show on a target at a time: if two summons of row 7 blast the
// same monster while the first effect runs, the second adds none, but a summon of row 9 does.
void SummonViewManager::ShowBlastOn(SummonBehavior& summon, const Ref<SceneObject>& prefab, UnitEntity& target) {
    const std::uint32_t summonId = summon.Data()->m_id;
    std::vector<std::uint32_t>& showing = m_entityEffectCounter[target.InstanceId()];
    if (std::ranges::find(showing, summonId) != showing.end()) return;
    showing.push_back(summonId);

    // On a monster the effect hangs at the hit point of its model; on anything else it shows where the unit stands.
    const auto* monster = dynamic_cast<const MonsterBehavior*>(&target);
    const Ref<MonsterRootPack> pack =
        monster && m_monsterViewManager ? m_monsterViewManager->GetPack(*monster) : nullptr;
    const Ref<SceneObject> effect =
        pack && pack->m_hitPoint
            ? SimpleObjPool::Spawn(prefab, *pack->m_hitPoint, Vector3::ZERO, Rotation::IDENTITY, PoseSpace::Local)
            : SimpleObjPool::Spawn(prefab, target.position, Rotation::IDENTITY, PoseSpace::World);
    if (!effect) return;
    const ObjectId targetId = target.InstanceId();
    // The callback keeps the two ids and not the units, as both may be destroyed before the time
    // is up; HideBlastOn needs no more than the ids.
    PooledCopy::GiveBackAfter(*effect, summon.Data()->m_iHitEffectTime,
                              {this, [this, targetId, summonId] { HideBlastOn(targetId, summonId); }});
}

// Lets the row show on the target again. A missing entry is normal here: OnLevelStart clears the
// lists while effects still run, and their timers then find nothing to remove.
void SummonViewManager::HideBlastOn(ObjectId target, std::uint32_t summonId) {
    const auto showing = m_entityEffectCounter.find(target);
    if (showing == m_entityEffectCounter.end()) return;
    const auto id = std::ranges::find(showing->second, summonId);
    if (id != showing->second.end()) showing->second.erase(id);
}

// Starts no timer itself: it notes the delay in the record, and the 2000 ms begin when
// DestroySummon reads it. A summon that is destroyed without passing here keeps 0.
void SummonViewManager::KeepLastView(SummonBehavior& summon, SummonAnim anim) {
    const auto found = m_summonDataStores.find(summon.InstanceId());
    if (found == m_summonDataStores.end()) return;
    found->second.m_iDelayDestroyedTime = LAST_VIEW_MILLISECONDS;
    if (summon.m_animator) summon.m_animator->TrySetAnimation(anim);
}

void SummonViewManager::DestroySummon(UnitEntity& unit) {
    const auto found = m_summonDataStores.find(unit.InstanceId());
    if (found == m_summonDataStores.end()) return;
    // A copy, since the erase ends the record that the iterator points to while Forget and the
    // give-back still need its references.
    const USummonDataStore store = found->second;
    m_summonDataStores.erase(found);
    Forget(store);
    // The model hangs below the root, and goes back to its own pool with it.
    if (store.m_iDelayDestroyedTime == 0) {
        PooledCopy::GiveBack(*store.m_root);
    } else {
        PooledCopy::GiveBackAfter(*store.m_root, store.m_iDelayDestroyedTime);
    }
}

// Undoes the registrations made by Show except the before-destroy callback: DestroySummon is
// running inside that one, and RemoveAll takes it off itself.
void SummonViewManager::Forget(const USummonDataStore& store) {
    m_objectToBehaviorMap.erase(store.m_root->InstanceId());
    store.m_summon->Deregist(this);
    if (store.m_summon->m_animator) store.m_summon->m_animator->Deregist(*this);
}

void SummonViewManager::OnLevelPrepare([[maybe_unused]] int newLevel, [[maybe_unused]] int monsterSeq) {}

void SummonViewManager::OnLevelStart([[maybe_unused]] int newLevel, [[maybe_unused]] int monsterSeq) {
    // Effects still showing are left to their timers. The clear also drops the lists of units that
    // no longer exist, which HideBlastOn empties but does not erase.
    m_entityEffectCounter.clear();
}

void SummonViewManager::OnLevelComplete([[maybe_unused]] int oldLevel, [[maybe_unused]] int newLevel) {}

void SummonViewManager::OnLevelFail([[maybe_unused]] int oldLevel, [[maybe_unused]] int newLevel) {}

void SummonViewManager::OnLevelChanged([[maybe_unused]] int oldLevel, [[maybe_unused]] int newLevel) {}

void SummonViewManager::RechallengeBoss([[maybe_unused]] float difCoef) {}

// Needs the view root itself: the map is keyed by the root's id, so the model or another child
// below it finds nothing.
Ref<SummonBehavior> SummonViewManager::Item(const Transform& root) const {
    const auto found = m_objectToBehaviorMap.find(root.Owner().InstanceId());
    return found == m_objectToBehaviorMap.end() ? nullptr : found->second;
}

Ref<SceneObject> SummonViewManager::Item(const SummonBehavior& summon) const {
    const auto found = m_summonDataStores.find(summon.InstanceId());
    return found == m_summonDataStores.end() ? nullptr : found->second.m_root;
}

void SummonViewManager::OnPreLoadMap([[maybe_unused]] EMapChangedType mapChangedType, [[maybe_unused]] int mapId) {
    RemoveAll();
}

void SummonViewManager::RemoveAll() {
    // The entity manager has destroyed the summons before a map loads, so this finds views only at a logout.
    while (!m_summonDataStores.empty()) {
        // Takes the first record until none is left, so no iterator has to live through an erase.
        // The before-destroy callback comes off as well, so that the summon's later end does not
        // call DestroySummon. A noted delay is ignored here: the root goes back at once.
        const USummonDataStore store = m_summonDataStores.begin()->second;
        m_summonDataStores.erase(m_summonDataStores.begin());
        store.m_summon->DeregisterBeforeDestroyCallback({this, &SummonViewManager::DestroySummon});
        Forget(store);
        PooledCopy::GiveBack(*store.m_root);
    }
    m_objectToBehaviorMap.clear();
}

}  // namespace OrvixLogic
