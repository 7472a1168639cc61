/*
 * Gives the battle's towers and pets pooled views and keeps them in step with their units. Show
 * spawns a root, a model and the attack effects, records them in m_towerDataStores by the unit's
 * id, then registers for the unit's callbacks; DestroyTower gives the copies back and drops the
 * record. Update moves the views, while attack events find their record by the attacker and switch
 * effects and persistent sounds. A merge is a chain of tweens, AnimationPlay1 to AnimationPlay3,
 * whose steps look the record up by id, so that EndMerge or a destroyed tower can break it at any
 * point.
 */
#include "presentation/views/tower_view_manager.h"

#include <algorithm>

#include "battle/game_manager.h"
#include "battle/map/game_map_manager.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/towers/pet_behavior.h"
#include "combat/towers/tower_manager.h"
#include "config/indexer_static.h"
#include "config/records/pet_data.h"
#include "config/records/tower_data.h"
#include "effects/buffs/buff_callbacks.h"
#include "effects/buffs/tower_buff_controller.h"
#include "framework/common_method_static.h"
#include "framework/logging/odebug.h"
#include "platform/animation/animator.h"
#include "platform/core/process_state.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene_pool.h"
#include "presentation/animation/tower_animator.h"
#include "presentation/audio/audio_player.h"
#include "presentation/ui_manager.h"
#include "presentation/views/buff_view_manager.h"
#include "presentation/views/monster_view_manager.h"
#include "presentation/views/simple_obj_pool.h"
#include "presentation/views/view_helpers.h"
#include "resources/orvix_resource_mgr.h"

namespace OrvixLogic {
namespace {

// The switches are static and outlive any one manager, so the hook puts both back to false when
// the Game stage is reset.
const ResetHook resetSwitches(ResetStage::Game, [] {
    TowerViewManager::s_onModelTestSwitch = false;
    TowerViewManager::s_onEffectTestSwitch = false;
});

constexpr const char* ROTATION_POINT = "RotationPoint";
constexpr const char* SHOOT_POINT = "ShootEffetPoint";  // Spelled so in every model.
// A tower's shoot point is looked up by this path and so must lie directly below RotationPoint,
// with which it turns. A pet's is searched by name at any depth.
constexpr const char* TOWER_SHOOT_POINT = "RotationPoint/ShootEffetPoint";
/// The start lifetime of a persistent attack's particles per unit of the tower's range.
constexpr float PARTICLE_LIFETIME_PER_RANGE = 0.1f;

Ref<SceneObject> LoadTemplate(const std::string& path) {
    Ref<SceneObject> prefab =
        OrvixResourceMgr::Instance().LoadResource<SceneObject>(path, ResourceCacheType::rctRefAdd);
    if (!prefab) ReportMissing(path);
    return prefab;
}

// Null after a report when the effect is missing. SpawnObj accepts that null, so the two calls can
// be nested without a check between them.
Ref<SceneObject> Effect(const std::string& name) {
    Ref<SceneObject> prefab = CommonMethodStatic::GetEffect(name);
    if (!prefab) ReportMissing(fmt::format("effect \"{}\"", name));
    return prefab;
}

void LogNoView(const TowerBehavior& tower) {
    ODebug::LogError("the transform of towerBehaviour is null, tower location is " + std::to_string(tower.m_iLocation),
                     true);
}

// Takes the holder's own reference and clears it, so a second call for the same field does nothing
// and no record keeps a copy that the pool may hand out again.
void SendToPool(Ref<SceneObject>& copy) {
    if (copy) PooledCopy::GiveBack(*copy);
    copy = nullptr;
}

// May be null, which is why callers test it before each use; a missing player costs only the
// sound.
AudioPlayer* Audio() {
    return AudioPlayer::Instance().get();
}

}  // namespace

void TowerViewManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}

void TowerViewManager::Login_Apply_Phase() {}

void TowerViewManager::LoginEnd() {}

void TowerViewManager::Logout() {}

void TowerViewManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void TowerViewManager::Start() {}

void TowerViewManager::Awake(GameManager& manager) {
    m_manager = &manager;
    m_gameMapManager = manager.FindManager<IGameMapManager>();
    m_monsterViewManager = manager.FindManager<MonsterViewManager>();
    m_buffViewManager = manager.FindManager<BuffViewManager>();
    m_towerManager = manager.FindManager<TowerManager>();
    if (m_towerManager) m_towerManager->Regist(this);
    m_mapEvents = manager.FindManager<IMapEvents>();
    if (m_mapEvents) m_mapEvents->PreLoadMapEvent().Add({this, &TowerViewManager::OnPreLoadMap});
    // A root template that fails to load stops only the views of its own kind: without the pet
    // root, towers still show, and Show returns early for pets.
    m_towerRootPrefab = LoadTemplate(TOWER_ROOT);
    m_petRootPrefab = LoadTemplate(PET_ROOT);
    m_mergeEffectPrefab = Effect("MergeEffect");
    m_upLevelEffect = Effect("TowerUpLevelEffect");
}

// RemoveAll has to run before m_buffViewManager is let go, because DestroyTower uses it to remove
// the buff items and to deregister it from the tower's buff controller.
void TowerViewManager::OnDestroy() {
    if (m_towerManager) m_towerManager->Deregist(this);
    m_towerManager = nullptr;
    if (m_mapEvents) m_mapEvents->PreLoadMapEvent().Remove({this, &TowerViewManager::OnPreLoadMap});
    m_mapEvents = nullptr;
    RemoveAll();
    m_wait2LevelUpAnimList.clear();
    m_gameMapManager = nullptr;
    m_monsterViewManager = nullptr;
    m_buffViewManager = nullptr;
}

void TowerViewManager::OnPreLoadMap([[maybe_unused]] EMapChangedType mapChangedType, [[maybe_unused]] int mapId) {
    RemoveAll();
}

void TowerViewManager::RemoveAll() {
    // The entity manager has destroyed the units before a map loads, so this finds views only at a logout.
    while (!m_towerDataStores.empty()) {
        // The reference keeps the record alive through DestroyTower, which erases it from the map.
        // The callback comes off first, since DestroyTower is called directly here and must not
        // run again when the unit itself ends.
        const Ref<UTowerDataStore> store = m_towerDataStores.begin()->second;
        store->m_tower->DeregisterBeforeDestroyCallback({this, &TowerViewManager::DestroyTower});
        DestroyTower(*store->m_tower);
        m_towerDataStores.erase(store->m_tower->InstanceId());
    }
    m_objectToBehaviorMap.clear();
}

void TowerViewManager::OnSpawnTower(TowerBehavior& tower, SpawnTowerType spawnTowerType) {
    Show(tower, spawnTowerType);
}

void TowerViewManager::OnSellTower([[maybe_unused]] TowerBehavior& tower, [[maybe_unused]] Value coin) {}

void TowerViewManager::OnDragTower([[maybe_unused]] TowerBehavior& tower, [[maybe_unused]] EMoveTowerResult result) {}

void TowerViewManager::OnTowerDataChanged([[maybe_unused]] TowerData& towerData) {}

void TowerViewManager::OnFinishInitTower() {}

void TowerViewManager::OnSetStageLock([[maybe_unused]] int id, [[maybe_unused]] bool isLock) {}

void TowerViewManager::OnUnlockStage([[maybe_unused]] int id) {}

// Sets the local scale to one, whatever the prefab or an earlier use of the pooled copy left
// there. Null in gives null out.
Ref<SceneObject> TowerViewManager::SpawnObj(const Ref<SceneObject>& prefab, Transform& parent) {
    if (!prefab) return nullptr;
    const Ref<SceneObject> copy = ScenePool::Spawn(prefab, &parent);
    if (copy) copy->GetTransform().SetLocalScale(Vector3::ONE);
    return copy;
}

// Builds the whole view before it records anything, so a missing row, root or model leaves no
// half-made record and no registration; a root without a model goes back to its pool. A unit that
// already has a view is left alone, which keeps it from being registered twice.
void TowerViewManager::Show(TowerBehavior& tower, SpawnTowerType spawnTowerType) {
    const Ref<TowerData> row = IndexerStatic::GetTower(tower.m_id);
    if (!row) return ReportMissing(fmt::format("tower row {}", tower.m_id));
    if (m_towerDataStores.contains(tower.InstanceId())) return;
    const auto* pet = dynamic_cast<const PetBehavior*>(&tower);
    const Ref<SceneObject>& rootPrefab = pet ? m_petRootPrefab : m_towerRootPrefab;
    if (!rootPrefab) return;

    const auto store = Make<UTowerDataStore>();
    store->m_tower = Share(&tower);
    store->m_towerAttacker = tower.m_attacker;
    store->m_root = ScenePool::Spawn(rootPrefab, tower.position, tower.rotation);
    if (!store->m_root) return;
    ShowModel(*store, *row, pet != nullptr);
    if (!store->m_model) {
        PooledCopy::GiveBack(*store->m_root);
        return;
    }
    if (m_gameMapManager) store->m_basePoint = m_gameMapManager->GetCustomLocation("PetEffect");
    if (pet && pet->GetPetData()) {
        // The effect's name counts from 0 and the rarity from 1: a rarity of value 3 asks for
        // PetQualityEffect2. The copy hangs below no root, so Update has to place it and
        // DestroyTower has to give it back separately.
        const int quality = static_cast<int>(pet->GetPetData()->m_iRarity) - 1;
        if (const Ref<SceneObject> effect = Effect(fmt::format("PetQualityEffect{}", quality)))
            store->m_petEffectRoot = ScenePool::Spawn(effect, Vector3::ZERO, Rotation::IDENTITY);
    }
    ShowAttackEffects(*store, *row);
    if (!pet) {
        // Without a tower manager the better level counts as 0. The level-up effect needs both a
        // TrySpawn and a level above 0, so a tower that is spawned in another way shows its text
        // but no effect.
        const int better = m_towerManager ? m_towerManager->BuildBetterLevel() : 0;
        if (UIManager::TowerText_CreateText) UIManager::TowerText_CreateText(tower, better);
        if (spawnTowerType == SpawnTowerType::TrySpawn && better > 0)
            PlayUpLevelEffect(store->m_root->GetTransform().Position(), store->m_root->GetTransform());
    }

    // The record goes in before the registrations and the Down animation below, because
    // SetAnimationTrigger and the other callbacks reach the model only through it.
    m_towerDataStores[tower.InstanceId()] = store;
    m_objectToBehaviorMap[store->m_root->InstanceId()] = store->m_tower;
    tower.RegisterBeforeDestroyCallback({this, &TowerViewManager::DestroyTower});
    tower.Regist(this);
    if (tower.m_animator) {
        tower.m_animator->Register(*this);
        // The length of this model's own Attack clip becomes the default attack interval, so it
        // can be set only after ShowModel has found the Animator.
        tower.m_animator->SetDefaultAttackInterval(
            CommonMethodStatic::GetAnimationClipLengthByName(store->m_animator.get(), "Attack"));
        tower.m_animator->TrySetAnimation(TowerAnim::Down);
    }
    PlayViewSound(PUT_SOUND);
    if (m_buffViewManager && tower.m_buffController) tower.m_buffController->Regist(m_buffViewManager.get());
    if (store->m_towerAttacker) store->m_towerAttacker->Regist(this);
}

// Fills the model, its anchors and its Animator, and leaves them null when the prefab is missing;
// Show gives up then, while OnDataChanged keeps the record without a model. A pet turns as a
// whole, so its rotate root is the model itself, whereas a tower turns only its RotationPoint.
void TowerViewManager::ShowModel(UTowerDataStore& store, const TowerData& row, bool isPet) {
    const Ref<SceneObject> prefab = CommonMethodStatic::GetTowerModelPrefab(row.m_sPrefab, isPet);
    if (!prefab) return ReportMissing(fmt::format("tower model \"{}\"", row.m_sPrefab));
    store.m_model = ScenePool::Spawn(prefab, &store.m_root->GetTransform());
    if (!store.m_model) return;
    store.m_model->SetActive(!s_onModelTestSwitch);
    Transform& model = store.m_model->GetTransform();
    if (isPet) {
        store.m_rotateRoot = Share(&model);
        store.m_shootRoot = model.FindDescendant(SHOOT_POINT);
        if (!store.m_shootRoot) ReportMissing(fmt::format("child \"{}\" of \"{}\"", SHOOT_POINT, model.Name()));
    } else {
        store.m_rotateRoot = FindAnchor(model, ROTATION_POINT);
        store.m_shootRoot = FindAnchor(model, TOWER_SHOOT_POINT);
    }
    // Inactive objects are searched too, since the model test switch may just have hidden the
    // model; without that a hidden model would lose its animations for good.
    store.m_animator = store.m_model->FindComponentBelow<Animator>(Inactive::Include);
}

// Hangs the row's two optional effects on the anchors that ShowModel found, so it must run after
// it. Both start at rest, the shoot effect inactive and the persistent one with Play false, until
// OnBeginAttack starts them.
void TowerViewManager::ShowAttackEffects(UTowerDataStore& store, const TowerData& row) {
    if (!row.selfEffect_prefabStr.empty() && store.m_rotateRoot) {
        store.m_shootEffect = SpawnObj(Effect(row.selfEffect_prefabStr), *store.m_rotateRoot);
        if (store.m_shootEffect) store.m_shootEffect->SetActive(false);
    }
    if (!row.persistAttackEffect_prefabStr.empty() && store.m_shootRoot) {
        store.m_persistAttackEffect = SpawnObj(Effect(row.persistAttackEffect_prefabStr), *store.m_shootRoot);
        if (!store.m_persistAttackEffect) return;
        store.m_persistAttackAnimator = store.m_persistAttackEffect->FindComponentBelow<Animator>(Inactive::Include);
        if (store.m_persistAttackAnimator) store.m_persistAttackAnimator->SetBool("Play", false);
        if (const Ref<Transform> fire = FindAnchor(store.m_persistAttackEffect->GetTransform(), "Fire"))
            store.m_persistParticles = fire->Owner().FindComponentsBelow<ParticleSystem>(Inactive::Include);
    }
}

// Runs once per frame and treats three cases. A pet's root and model follow the unit. A tower
// follows it only while it may be a combine source and is not dragged. In the remaining case the
// view is not moved here and the level text is given 0.
void TowerViewManager::Update(float deltaTime, [[maybe_unused]] float gameSpeed) {
    CheckPersistTime(deltaTime);
    for (const auto& [id, store] : m_towerDataStores) {
        TowerBehavior& tower = *store->m_tower;
        if (!tower.IsValid()) continue;
        Transform& root = store->m_root->GetTransform();
        if (dynamic_cast<const PetBehavior*>(&tower)) {
            root.SetPosition(tower.position);
            if (store->m_rotateRoot) store->m_rotateRoot->SetRotation(tower.rotation);
            // The effect takes x and z from the pet but its height from the PetEffect location:
            // with the pet at (2, 1, 5) and a base height of 0.2 it lies at (2, 0.2, 5).
            if (store->m_petEffectRoot)
                store->m_petEffectRoot->GetTransform().SetPosition(
                    {tower.position.x, store->m_basePoint.y, tower.position.z});
        } else if (tower.CanAutoCombine_source && !tower.m_bIsDragging) {
            root.SetPosition(tower.position);
            if (store->m_rotateRoot) store->m_rotateRoot->SetRotation(tower.rotation);
            if (UIManager::TowerText_SetLevel)
                UIManager::TowerText_SetLevel(tower, store->m_towerAttacker ? store->m_towerAttacker->Level() : 0);
        } else if (UIManager::TowerText_SetLevel) {
            UIManager::TowerText_SetLevel(tower, 0);
        }
    }
}

// Pauses the persistent sounds when the frame's delta falls to STILL_DELTA and continues them when
// it rises above. m_bOnPause makes each change act once and not in every frame. A delta exactly at
// the limit ends paused, since the second test also accepts it. A persistId of 0 means that no
// sound runs.
void TowerViewManager::CheckPersistTime(float deltaTime) {
    AudioPlayer* audio = Audio();
    if (deltaTime >= STILL_DELTA && m_bOnPause) {
        for (const auto& [id, store] : m_towerDataStores) {
            if (store->persistId != 0 && audio) audio->ContinuePersistSound(store->persistId);
        }
        m_bOnPause = false;
    }
    if (deltaTime <= STILL_DELTA && !m_bOnPause) {
        for (const auto& [id, store] : m_towerDataStores) {
            if (store->persistId != 0 && audio) audio->PausePersistSound(store->persistId);
        }
        m_bOnPause = true;
    }
}

// Also called by RemoveAll, not only as the before-destroy callback. The local reference keeps the
// record usable up to the erase at the end.
void TowerViewManager::DestroyTower(UnitEntity& unit) {
    const Ref<UTowerDataStore> store = Find(unit.InstanceId());
    if (!store) return;
    // The cast needs no check: only towers and pets are recorded, so a record found under this id
    // proves the type.
    auto& tower = static_cast<TowerBehavior&>(unit);
    // The root's id is needed here, and GiveBack clears m_root, so this entry must go first.
    m_objectToBehaviorMap.erase(store->m_root->InstanceId());
    if (store->persistId != 0 && Audio()) Audio()->StopPersistSound(store->persistId);
    store->persistId = 0;
    // Ends the tweens while the model is still there, so that it returns to the pool at its zero
    // position and not shifted by a half-played merge.
    EndMerge(*store);
    SendToPool(store->m_petEffectRoot);
    SendToPool(store->m_shootEffect);
    SendToPool(store->m_persistAttackEffect);
    if (!dynamic_cast<const PetBehavior*>(&tower) && UIManager::TowerText_DestroyText)
        UIManager::TowerText_DestroyText(tower);
    if (tower.m_animator) tower.m_animator->Deregist(*this);
    if (m_buffViewManager) {
        m_buffViewManager->RemoveAllUBuffViewItem(tower);
        if (tower.m_buffController) tower.m_buffController->Deregist(m_buffViewManager.get());
    }
    GiveBack(*store);
    m_towerDataStores.erase(unit.InstanceId());
}

// The model leaves first, so that it is back in its own pool before the root it hangs from goes.
// Both fields are null afterwards.
void TowerViewManager::GiveBack(UTowerDataStore& store) {
    SendToPool(store.m_model);
    SendToPool(store.m_root);
}

// Swaps the model for the one of the tower's present row; the root, the record and the
// registrations stay. EndMerge comes first because it must still reach the old model to reset its
// position. If the new model is missing, m_model stays null, which the users of the record test
// for.
void TowerViewManager::OnDataChanged(TowerBehavior& tower) {
    const Ref<UTowerDataStore> store = Find(tower.InstanceId());
    const Ref<TowerData> row = tower.Data();
    if (!store || !row) return;
    EndMerge(*store);
    // The effects hang below the model, and go back with it.
    SendToPool(store->m_model);
    // These all point into the model just given back. Left in place, the next attack would switch
    // effects and particles on copies that may serve another tower by then.
    store->m_shootEffect = nullptr;
    store->m_persistAttackEffect = nullptr;
    store->m_persistAttackAnimator = nullptr;
    store->m_persistParticles.clear();
    store->m_rotateRoot = nullptr;
    store->m_shootRoot = nullptr;
    store->m_animator = nullptr;
    ShowModel(*store, *row, false);
    ShowAttackEffects(*store, *row);
}

// A tower combined again during its merge animation has the old one cut off and starts from the
// first step.
void TowerViewManager::OnCombined(TowerBehavior& tower) {
    const Ref<UTowerDataStore> store = Find(tower.InstanceId());
    if (!store) return LogNoView(tower);
    EndMerge(*store);
    AnimationPlay1(*store);
}

// Puts a second copy of the model beside the first, under the same parent, and starts the
// spreading tween. AnimationPlay2 then draws the two together and AnimationPlay3 ends the merge.
void TowerViewManager::AnimationPlay1(UTowerDataStore& store) {
    const ObjectId tower = store.m_tower->InstanceId();
    const Ref<TowerData> row = store.m_tower->Data();
    const Ref<SceneObject> prefab = row ? CommonMethodStatic::GetTowerModelPrefab(row->m_sPrefab, false) : nullptr;
    if (store.m_model && prefab) {
        if (Transform* parent = store.m_model->GetTransform().Parent()) store.m_mergeCopy = SpawnObj(prefab, *parent);
    }
    if (!store.m_mergeCopy) {
        // Nothing to show: the merge is over at once.
        AnimationPlay3(tower);
        return;
    }
    // The two models stand apart on the x axis until the tween's first step moves them onto the diagonal.
    store.m_model->GetTransform().SetLocalPosition({m_animPosX1, 0, 0});
    store.m_mergeCopy->GetTransform().SetLocalPosition({-m_animPosX1, 0, 0});
    // The callbacks carry the tower's id and not the record, so a step that comes after the tower
    // is gone finds nothing and stops.
    store.m_mergeTween = Tween::Value(0, 1, easeTime1, {this, [this, tower](float s) { SpreadMerge(tower, s); }});
    store.m_mergeTween->SetEase(easeType1).OnComplete({this, [this, tower] { AnimationPlay2(tower); }});
}

void TowerViewManager::SpreadMerge(ObjectId tower, float s) {
    const Ref<UTowerDataStore> store = Find(tower);
    if (!store || !store->m_mergeCopy || !store->m_model) return;
    // Runs from m_animPosX1 at s = 0 to m_animPosX2 at s = 1. With 1 and 3, s = 0.5 gives p = 2:
    // the model stands at (2, 0, -2) and the copy opposite it at (-2, 0, 2).
    const float p = m_animPosX1 + (m_animPosX2 - m_animPosX1) * s;
    store->m_model->GetTransform().SetLocalPosition({p, 0, -p});
    store->m_mergeCopy->GetTransform().SetLocalPosition({-p, 0, p});
}

// The tween counts down from 1 to 0, so CloseMerge begins at the distance where SpreadMerge ended
// and nothing jumps between the two.
void TowerViewManager::AnimationPlay2(ObjectId tower) {
    const Ref<UTowerDataStore> store = Find(tower);
    if (!store || !store->m_mergeCopy) return;
    store->m_mergeTween = Tween::Value(1, 0, easeTime2, {this, [this, tower](float s) { CloseMerge(tower, s); }});
    store->m_mergeTween->SetEase(easeType2).OnComplete({this, [this, tower] { AnimationPlay3(tower); }});
}

void TowerViewManager::CloseMerge(ObjectId tower, float s) {
    const Ref<UTowerDataStore> store = Find(tower);
    if (!store || !store->m_mergeCopy || !store->m_model) return;
    // With m_animPosX2 at 3, s = 1 gives the full 3, s = 0.5 gives 1.5, and s = 0 brings both
    // models onto the root's centre, where the model has to be left.
    const float q = m_animPosX2 * s;
    store->m_model->GetTransform().SetLocalPosition({q, 0, -q});
    store->m_mergeCopy->GetTransform().SetLocalPosition({-q, 0, q});
}

// Reached from the last tween, or directly from AnimationPlay1 when there is no copy to show. It
// clears the tween and the copy, so a later EndMerge finds nothing to do.
void TowerViewManager::AnimationPlay3(ObjectId tower) {
    const Ref<UTowerDataStore> store = Find(tower);
    if (!store) return;
    store->m_mergeTween = nullptr;
    store->m_tower->CanAutoCombine_target = true;
    PlayMergeEffect(*store->m_tower);
    SendToPool(store->m_mergeCopy);
}

// Cuts a merge short without its effect or sound. CanAutoCombine_target is set to true here as in
// AnimationPlay3, so the tower becomes a target again however its merge ends. Without a running
// merge the flag is left untouched.
void TowerViewManager::EndMerge(UTowerDataStore& store) {
    if (!store.m_mergeTween && !store.m_mergeCopy) return;
    if (store.m_mergeTween) store.m_mergeTween->Kill();
    store.m_mergeTween = nullptr;
    SendToPool(store.m_mergeCopy);
    if (store.m_model) store.m_model->GetTransform().SetLocalPosition(Vector3::ZERO);
    store.m_tower->CanAutoCombine_target = true;
}

// The sound plays even when the effect is missing. The effect stands free at the tower's position
// and does not follow it; its delay is given in seconds, unlike the milliseconds of GiveBackAfter.
void TowerViewManager::PlayMergeEffect(TowerBehavior& tower) {
    PlayViewSound(MERGE_SOUND);
    if (!m_mergeEffectPrefab) return;
    if (const Ref<SceneObject> effect = ScenePool::Spawn(m_mergeEffectPrefab, tower.position, Rotation::IDENTITY))
        ScenePool::Despawn(*effect, MERGE_EFFECT_SECONDS);
}

// While animations may not play, the tower is queued once: three level-ups during the wait still
// give one animation when CheckAndPlayAnim opens the gate.
void TowerViewManager::OnLevelUpByBuilderLevel(TowerBehavior& tower) {
    if (m_bCanPlay) return Play(tower);
    if (std::ranges::find(m_wait2LevelUpAnimList, &tower, &Ref<TowerBehavior>::get) == m_wait2LevelUpAnimList.end())
        m_wait2LevelUpAnimList.push_back(Share(&tower));
}

// A queued tower may have lost its view by the time its turn comes, so the record is looked up
// again and its absence is logged.
void TowerViewManager::Play(TowerBehavior& tower) {
    if (!Find(tower.InstanceId())) return LogNoView(tower);
    PlayMergeEffect(tower);
    if (tower.m_animator) tower.m_animator->TrySetAnimation(TowerAnim::Down);
}

void TowerViewManager::CheckAndPlayAnim(bool canPlay) {
    m_bCanPlay = canPlay;
    if (!canPlay) return;
    // Empties the member before playing, so the loop runs over a list of its own. The flag is
    // already true by then, so a level-up that arrives meanwhile plays at once and is not queued.
    const std::vector<Ref<TowerBehavior>> waiting = std::exchange(m_wait2LevelUpAnimList, {});
    for (const Ref<TowerBehavior>& tower : waiting) {
        Play(*tower);
    }
}

void TowerViewManager::OnPut(TowerBehavior& tower) {
    if (tower.m_animator) tower.m_animator->TrySetAnimation(TowerAnim::Down);
    PlayViewSound(PUT_SOUND);
    tower.CanAutoCombine_target = true;
}

// The position is in world space and is set after the effect is hung below the root; from then on
// the effect moves with the tower until its timer gives it back.
void TowerViewManager::PlayUpLevelEffect(Vector3 position, Transform& root) {
    if (!m_upLevelEffect) return;
    const Ref<SceneObject> effect = ScenePool::Spawn(m_upLevelEffect, &root);
    if (!effect) return;
    effect->GetTransform().SetPosition(position);
    PooledCopy::GiveBackAfter(*effect, EFFECT_MILLISECONDS);
}

// The event names only the attacker, so the record is found by comparing the attacker that Show
// stored.
void TowerViewManager::OnBeginAttack(TowerAttacker& attacker) {
    for (const auto& [id, store] : m_towerDataStores) {
        if (store->m_towerAttacker.get() != &attacker) continue;
        if (store->m_shootEffect) {
            // Off and then on restarts the effect when the last shot left it active. With the
            // effect test switch on it stays off.
            store->m_shootEffect->SetActive(false);
            store->m_shootEffect->SetActive(!s_onEffectTestSwitch);
        }
        if (store->m_tower->m_animator) store->m_tower->m_animator->TrySetAnimation(TowerAnim::Attack);
        for (const Ref<ParticleSystem>& particles : store->m_persistParticles) {
            // Longer range, longer-lived particles: a range of 5 gives a start lifetime of 0.5. It
            // is set at each attack, so a changed range shows from the next one.
            particles->SetStartLifetime(attacker.Range() * PARTICLE_LIFETIME_PER_RANGE);
        }
        if (!s_onEffectTestSwitch && store->m_persistAttackAnimator)
            store->m_persistAttackAnimator->SetBool("Play", true);
        AudioPlayer* audio = Audio();
        // The old sound must be stopped before its id is replaced, or nothing could stop or pause
        // it any more.
        if (store->persistId != 0 && audio) audio->StopPersistSound(store->persistId);
        store->persistId = 0;
        const Ref<TowerData> row = store->m_tower->Data();
        if (row && row->m_iPersistSound != 0 && audio) {
            store->persistId = audio->GetPersistId();
            audio->PlayPersistSound(store->persistId, row->m_iPersistSound);
        }
    }
}

// Ends only what lasts through an attack, the persistent effect and its sound; the shoot effect
// stays as it is until the next attack restarts it.
void TowerViewManager::OnEndAttack(TowerAttacker& attacker) {
    for (const auto& [id, store] : m_towerDataStores) {
        if (store->m_towerAttacker.get() != &attacker) continue;
        if (store->m_persistAttackAnimator) store->m_persistAttackAnimator->SetBool("Play", false);
        if (store->persistId != 0 && Audio()) Audio()->StopPersistSound(store->persistId);
        store->persistId = 0;
    }
}

void TowerViewManager::OnPostDamage(TowerAttacker& attacker, [[maybe_unused]] UnitEntity& source,
                                    MonsterBehavior& target, [[maybe_unused]] DamageDetail& detail) {
    // The switch silences the hit sound along with the effect here, whereas in OnBeginAttack the
    // persistent sound still plays.
    if (s_onEffectTestSwitch) return;
    const Ref<UnitEntity> unit = attacker.entity();
    const Ref<TowerData> row = unit ? IndexerStatic::GetTower(unit->m_id) : nullptr;
    if (!row) return;
    PlayViewSound(row->m_iOnMonsterAttackSound);
    if (row->onAttackedEffect_prefabStr.empty() || !m_monsterViewManager) return;
    const Ref<Transform> monsterRoot = m_monsterViewManager->Item(target);
    if (!monsterRoot) return;
    const Ref<SceneObject> prefab = Effect(row->onAttackedEffect_prefabStr);
    if (!prefab) return;
    // Below the monster's root, so that it moves with the monster; the timer gives it back wherever it hangs then.
    const Ref<SceneObject> effect = SimpleObjPool::Spawn(
        prefab, *monsterRoot, m_monsterViewManager->GetHitPointPosition(target), Rotation::IDENTITY, PoseSpace::World);
    if (effect) PooledCopy::GiveBackAfter(*effect, EFFECT_MILLISECONDS);
}

// Measures on the prefab, so no view has to exist. With the model at the origin and the shoot
// point at (0, 1.2, 0.4), that point is the offset. A missing row or prefab gives zero, and a
// model without the point gives one unit upwards.
Vector3 TowerViewManager::GetPivotOffset(int towerId, bool isPet) {
    const Ref<TowerData> row = IndexerStatic::GetTower(towerId);
    const Ref<SceneObject> prefab = row ? CommonMethodStatic::GetTowerModelPrefab(row->m_sPrefab, isPet) : nullptr;
    if (!prefab) return Vector3::ZERO;
    Transform& model = prefab->GetTransform();
    const Ref<Transform> point = isPet ? model.FindDescendant(SHOOT_POINT) : model.FindChild(TOWER_SHOOT_POINT);
    if (!point) return Vector3::UP;
    return point->Position() - model.Position();
}

// Hides or shows the models already out; ShowModel reads the same switch for those that come
// later.
void TowerViewManager::SetModelTestSwitch(bool isTest) {
    s_onModelTestSwitch = isTest;
    for (const auto& [id, store] : m_towerDataStores) {
        if (store->m_model) store->m_model->SetActive(!isTest);
    }
}

void TowerViewManager::SetAnimationTrigger(UnitEntity& unit, const std::string& triggerName) {
    const Ref<UTowerDataStore> store = Find(unit.InstanceId());
    if (store && store->m_animator) store->m_animator->SetTrigger(triggerName);
}

void TowerViewManager::SetAnimationFloat(UnitEntity& unit, const std::string& floatName, float value) {
    const Ref<UTowerDataStore> store = Find(unit.InstanceId());
    if (store && store->m_animator) store->m_animator->SetFloat(floatName, value);
}

Ref<TowerBehavior> TowerViewManager::Item(const Transform& root) const {
    const auto found = m_objectToBehaviorMap.find(root.Owner().InstanceId());
    return found == m_objectToBehaviorMap.end() ? nullptr : found->second;
}

// A recorded view has a root, as Show records none without one, so only the record itself is
// tested.
Ref<Transform> TowerViewManager::Item(const TowerBehavior& tower) const {
    const Ref<UTowerDataStore> store = Find(tower.InstanceId());
    return store ? Share(&store->m_root->GetTransform()) : nullptr;
}

// Null also for a recorded tower whose changed row had no model.
Ref<SceneObject> TowerViewManager::GetModel(const TowerBehavior& tower) const {
    const Ref<UTowerDataStore> store = Find(tower.InstanceId());
    return store ? store->m_model : nullptr;
}

Ref<UTowerDataStore> TowerViewManager::FindUTowerDataStore(const TowerBehavior& tower) const {
    return Find(tower.InstanceId());
}

// Returns a counted reference and not an iterator, so callers can erase the record from the map
// and still finish their work on it.
Ref<UTowerDataStore> TowerViewManager::Find(ObjectId tower) const {
    const auto found = m_towerDataStores.find(tower);
    return found == m_towerDataStores.end() ? nullptr : found->second;
}

}  // namespace OrvixLogic
