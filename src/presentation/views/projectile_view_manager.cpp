/*
 * Gives a fired projectile a pooled root with a model below it, copies its pose to the root on the
 * fixed step, and returns both to their pools when it is destroyed. Awake registers with the
 * projectile manager, whose spawn call leads to Show; Show records the view and hooks the
 * projectile's own callbacks, which lead to Finish and OnProjectileDestroy. The record map ties
 * these together: a projectile without a record has no view to move or return. Landing effects
 * stay outside the map and go back by timer.
 */
#include "presentation/views/projectile_view_manager.h"

#include "battle/game_manager.h"
#include "combat/towers/tower_behavior.h"
#include "config/indexer_static.h"
#include "config/records/tower_data.h"
#include "framework/common_method_static.h"
#include "framework/logging/odebug.h"
#include "platform/core/process_state.h"
#include "presentation/views/view_helpers.h"
#include "resources/orvix_resource_mgr.h"

namespace OrvixLogic {
namespace {

// Turns the static test switch off again at a game reset, as it would otherwise outlast the
// manager.
const ResetHook resetSwitch(ResetStage::Game, [] { ProjectileViewManager::s_bOnTestSwitch = false; });

}  // namespace

void ProjectileViewManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}

void ProjectileViewManager::Login_Apply_Phase() {}

void ProjectileViewManager::LoginEnd() {}

void ProjectileViewManager::Logout() {}

void ProjectileViewManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void ProjectileViewManager::Start() {}

// Both managers are optional. If the root template fails to load, the pool stays null, and Show
// then plays the shot sound without making a view.
void ProjectileViewManager::Awake(GameManager& manager) {
    m_manager = &manager;
    m_projectileManager = manager.FindManager<ProjectileManager>();
    if (m_projectileManager) m_projectileManager->Regist(this);
    m_mapEvents = manager.FindManager<IMapEvents>();
    if (m_mapEvents) m_mapEvents->PreLoadMapEvent().Add({this, &ProjectileViewManager::OnPreLoadMap});
    const Ref<SceneObject> root =
        OrvixResourceMgr::Instance().LoadResource<SceneObject>(BULLET_ROOT, ResourceCacheType::rctRefAdd);
    if (!root) return ReportMissing(BULLET_ROOT);
    m_bulletRootPool = Share(&SimpleObjPool::GetPool(root, BULLET_ROOTS_MADE, BULLET_ROOTS_CAPACITY));
}

void ProjectileViewManager::OnDestroy() {
    if (m_projectileManager) m_projectileManager->Deregist(this);
    m_projectileManager = nullptr;
    if (m_mapEvents) m_mapEvents->PreLoadMapEvent().Remove({this, &ProjectileViewManager::OnPreLoadMap});
    m_mapEvents = nullptr;
    RemoveAll();
}

void ProjectileViewManager::FixedUpdate([[maybe_unused]] float deltaTime, [[maybe_unused]] float gameSpeed) {
    for (const auto& [id, store] : m_projectileDataStores) {
        // An invalid projectile leaves its view at the last pose until the view is removed.
        if (!store.m_projectile->IsValid()) continue;
        store.m_root->GetTransform().SetPosition(store.m_projectile->position);
        store.m_root->GetTransform().SetRotation(store.m_projectile->rotation);
    }
}

void ProjectileViewManager::OnSpawnProjectile(ProjectileBehavior& projectile) {
    Show(projectile);
}

void ProjectileViewManager::Update([[maybe_unused]] ProjectileBehavior& projectile) {}

void ProjectileViewManager::Show(ProjectileBehavior& projectile) {
    const Ref<TowerData> row = IndexerStatic::GetTower(projectile.m_id);
    if (!row) return ReportMissing(fmt::format("tower row {} for a projectile", projectile.m_id));
    // Played ahead of the view checks, so a projectile that gets no view is still heard.
    PlayViewSound(row->m_iShootSound);
    if (s_bOnTestSwitch || row->shootEffect_prefabStr.empty() || !m_bulletRootPool) return;

    const Ref<SceneObject> prefab = CommonMethodStatic::GetProjectilePrefab(row->shootEffect_prefabStr);
    if (!prefab) return ReportMissing(fmt::format("projectile \"{}\"", row->shootEffect_prefabStr));
    const Ref<SceneObject> root = m_bulletRootPool->Spawn(projectile.position, projectile.rotation, PoseSpace::World);
    if (!root) return;
    const Ref<SceneObject> model =
        SimpleObjPool::Spawn(prefab, root->GetTransform(), Vector3::ZERO, Rotation::IDENTITY, PoseSpace::Local);
    if (!model) {
        // The root has no record yet, so nothing else would return it to the pool.
        m_bulletRootPool->Despawn(*root);
        return;
    }
    // From here on the projectile's end is heard. One that returned earlier has no destroy
    // callback, and so no impact sound either.
    m_projectileDataStores[projectile.InstanceId()] = {root, prefab, model, Share(&projectile)};
    projectile.Regist(this);
    projectile.RegisterBeforeDestroyCallback({this, &ProjectileViewManager::OnProjectileDestroy});
}

void ProjectileViewManager::OnProjectileDestroy(UnitEntity& unit) {
    const auto found = m_projectileDataStores.find(unit.InstanceId());
    if (found == m_projectileDataStores.end()) return;
    // Copied, since erasing the entry ends the life of what it refers to.
    const USummonDataStore store = found->second;
    m_projectileDataStores.erase(found);
    if (const Ref<TowerData> row = IndexerStatic::GetTower(unit.m_id)) PlayViewSound(row->m_iAttackSound);
    store.m_projectile->Deregist(this);
    GiveBack(store);
}

// The effect is named by the owner's row, not looked up by the projectile's id as in Show, and
// stays at the landing point, unparented, for 2000 ms.
void ProjectileViewManager::Finish(ProjectileBehavior& projectile) {
    const Ref<TowerBehavior> tower = As<TowerBehavior>(projectile.m_owner);
    if (!tower || s_bOnTestSwitch) return;
    const Ref<TowerData> row = tower->Data();
    if (!row || row->attackMonsterEffect_prefabStr.empty()) return;
    const Ref<SceneObject> prefab = CommonMethodStatic::GetProjectilePrefab(row->attackMonsterEffect_prefabStr);
    if (!prefab) return ReportMissing(fmt::format("landing effect \"{}\"", row->attackMonsterEffect_prefabStr));
    if (const Ref<SceneObject> effect =
            SimpleObjPool::Spawn(prefab, projectile.m_endPosition, Rotation::IDENTITY, PoseSpace::World))
        PooledCopy::GiveBackAfter(*effect, HIT_EFFECT_MILLISECONDS);
}

Ref<SceneObject> ProjectileViewManager::RootOf(const ProjectileBehavior& projectile) const {
    const auto found = m_projectileDataStores.find(projectile.InstanceId());
    return found == m_projectileDataStores.end() ? nullptr : found->second.m_root;
}

void ProjectileViewManager::OnPreLoadMap([[maybe_unused]] EMapChangedType mapChangedType, [[maybe_unused]] int mapId) {
    RemoveAll();
}

void ProjectileViewManager::GiveBack(const USummonDataStore& store) {
    store.m_root->SetActive(false);
    // Show took the model from the pool kept under this template, so the same key finds it. The
    // model leaves before the root, which would otherwise enter its pool with a child still
    // attached.
    SimpleObjPool::GetPool(store.m_modelPrefab, 0, SimpleObjPool::DEFAULT_CAPACITY).Despawn(*store.m_model);
    if (m_bulletRootPool) m_bulletRootPool->Despawn(*store.m_root);
}

void ProjectileViewManager::RemoveAll() {
    // The entity manager has destroyed the projectiles before a map loads, so this finds views only at a logout.
    while (!m_projectileDataStores.empty()) {
        const USummonDataStore store = m_projectileDataStores.begin()->second;
        m_projectileDataStores.erase(m_projectileDataStores.begin());
        // The destroy callback is dropped, so a projectile that outlives its view cannot call back
        // here; no impact sound plays on this path.
        store.m_projectile->DeregisterBeforeDestroyCallback({this, &ProjectileViewManager::OnProjectileDestroy});
        store.m_projectile->Deregist(this);
        GiveBack(store);
    }
}

}  // namespace OrvixLogic
