#pragma once

#include <string>
#include <vector>

#include "battle/manager_interfaces.h"
#include "battle/map_events.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_damage_links.h"
#include "combat/towers/tower_manager_callback.h"
#include "platform/animation/tween.h"
#include "platform/core/ordered_map.h"
#include "platform/math/vector.h"
#include "presentation/animation/prax_animation_callback.h"

class Animator;
class ParticleSystem;
class SceneObject;
class Transform;

namespace OrvixLogic {

class BuffViewManager;
class IGameMapManager;
class MonsterViewManager;
class TowerManager;

/// One tower or the pet as it is shown.
class UTowerDataStore : public Object {
public:
    Ref<SceneObject> m_root;      ///< From the root template.
    Ref<SceneObject> m_model;     ///< Below the root.
    Ref<Transform> m_rotateRoot;  ///< What turns with the unit: the model's "RotationPoint", or the pet's model.
    Ref<Transform> m_shootRoot;   ///< "RotationPoint/ShootEffetPoint", or the pet model's "ShootEffetPoint".
    Ref<TowerBehavior> m_tower;
    Ref<TowerAttacker> m_towerAttacker;
    Ref<Animator> m_animator;          ///< The model's; may be null.
    Ref<SceneObject> m_shootEffect;    ///< Kept off between attacks; may be null.
    Ref<SceneObject> m_petEffectRoot;  ///< The pet's quality effect; may be null.
    Vector3 m_basePoint;               ///< The map's point "PetEffect": its height is the pet effect's.
    std::vector<Ref<ParticleSystem>> m_persistParticles;  ///< Below "Fire" of the persistent attack effect.
    Ref<SceneObject> m_persistAttackEffect;               ///< May be null.
    Ref<Animator> m_persistAttackAnimator;                ///< Its bool "Play" runs while an attack lasts.
    int persistId = 0;                                    ///< The looping attack sound's key; 0 for none.
    Ref<SceneObject> m_mergeCopy;                         ///< The second model of a merge being shown.
    Ref<Tween> m_mergeTween;                              ///< The half of the merge being shown.
};

/// Shows every tower and the battle pet on the map, and plays what happens to them: placing, dragging, merging,
/// level-ups, attacks with their looping sounds and effects, and each hit's effect on the monster. It follows the
/// battle through its listeners and changes nothing in it but one flag: at the end of a put and of a merge's animation
/// it lets the tower be combined automatically again (`CanAutoCombine_target`; the source's flag is the combining's
/// own).
///
/// Roots, models and effects come from the scene's pool and go back when their unit is destroyed; a merge being shown
/// then ends at once, and its second model goes back too. A unit is shown when it is made, before it has a slot, so
/// nothing here keeps where it stood then: the roots follow the units in every frame.
class TowerViewManager : public Object,
                         public IDynamicManager,
                         public ITowerShootPoints,
                         public ITowerManagerCallback,
                         public IPraxAnimationCallback,
                         public ITowerBehaviorCallback,
                         public ITowerAttackerCallback {
public:
    static constexpr const char* TOWER_ROOT = "resources/@prefab/TowerRoot.prefab";
    static constexpr const char* PET_ROOT = "resources/@prefab/PetRoot.prefab";
    static constexpr int PUT_SOUND = 35;
    static constexpr int MERGE_SOUND = 37;
    /// Seconds that a merge's or level-up's effect shows, on the scaled frame clock.
    static constexpr float MERGE_EFFECT_SECONDS = 2.0f;
    /// Milliseconds of the frame-clock timers that a build's level-up effect and a hit's effect show.
    static constexpr int EFFECT_MILLISECONDS = 2000;
    /// A frame shorter than this, in seconds, means that the battle stands still.
    static constexpr float STILL_DELTA = 0.001f;

    static inline bool s_onModelTestSwitch = false;   ///< Hides every tower model.
    static inline bool s_onEffectTestSwitch = false;  ///< No shoot, attack or hit effect, and no hit sound.

    Ease easeType1 = Ease::InOutSine;
    Ease easeType2 = Ease::InOutSine;
    float easeTime1 = 0.15f;  ///< Seconds of the merge's spreading half.
    float easeTime2 = 0.2f;   ///< Seconds of its closing half.
    float m_animPosX1 = 1.0f;
    float m_animPosX2 = 1.2f;

    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    void Awake(GameManager& manager) override;
    void Start() override;
    /// Drops its registrations and gives every view still shown back.
    void OnDestroy() override;
    void Update(float deltaTime, float gameSpeed) override;

    /// The shoot point of the tower's model minus the model root, in the model's frame: the zero vector without a
    /// row or model, the up vector for a model without a shoot point.
    Vector3 GetPivotOffset(int towerId, bool isPet) override;

    void OnSpawnTower(TowerBehavior& tower, SpawnTowerType spawnTowerType) override;
    void OnSellTower(TowerBehavior& tower, Value coin) override;
    void OnDragTower(TowerBehavior& tower, EMoveTowerResult result) override;
    void OnTowerDataChanged(TowerData& towerData) override;
    void OnFinishInitTower() override;
    void OnSetStageLock(int id, bool isLock) override;
    void OnUnlockStage(int id) override;

    void SetAnimationTrigger(UnitEntity& unit, const std::string& triggerName) override;
    void SetAnimationFloat(UnitEntity& unit, const std::string& floatName, float value) override;

    void OnDataChanged(TowerBehavior& tower) override;
    void OnCombined(TowerBehavior& tower) override;
    void OnLevelUpByBuilderLevel(TowerBehavior& tower) override;
    void OnPut(TowerBehavior& tower) override;

    void OnBeginAttack(TowerAttacker& attacker) override;
    void OnPostDamage(TowerAttacker& attacker, UnitEntity& source, MonsterBehavior& target,
                      DamageDetail& detail) override;
    void OnEndAttack(TowerAttacker& attacker) override;

    /// The unit of a view root, and the other way round; null when unknown.
    Ref<TowerBehavior> Item(const Transform& root) const;
    Ref<Transform> Item(const TowerBehavior& tower) const;
    /// Null when the tower is not shown.
    Ref<SceneObject> GetModel(const TowerBehavior& tower) const;
    Ref<UTowerDataStore> FindUTowerDataStore(const TowerBehavior& tower) const;
    int ShownCount() const { return static_cast<int>(m_towerDataStores.size()); }

    /// Seconds of a merge's animation.
    float allCombineTime() const { return easeTime1 + easeTime2; }

    /// Holds the level-up animations back, or plays those that waited, once each, in the order they came; one whose
    /// tower has gone meanwhile logs that it has no view.
    void CheckAndPlayAnim(bool canPlay);
    void SetModelTestSwitch(bool isTest);

private:
    void Show(TowerBehavior& tower, SpawnTowerType spawnTowerType);
    /// A copy of `prefab` at `parent`'s origin, with no rotation and unit scale; null for a missing template.
    static Ref<SceneObject> SpawnObj(const Ref<SceneObject>& prefab, Transform& parent);
    void ShowModel(UTowerDataStore& store, const TowerData& row, bool isPet);
    void ShowAttackEffects(UTowerDataStore& store, const TowerData& row);
    void PlayUpLevelEffect(Vector3 position, Transform& root);
    void DestroyTower(UnitEntity& unit);
    void GiveBack(UTowerDataStore& store);
    void AnimationPlay1(UTowerDataStore& store);
    void AnimationPlay2(ObjectId tower);
    void AnimationPlay3(ObjectId tower);
    void SpreadMerge(ObjectId tower, float s);
    void CloseMerge(ObjectId tower, float s);
    /// Ends a merge being shown: the second model goes back, and the tower may be combined again.
    void EndMerge(UTowerDataStore& store);
    void Play(TowerBehavior& tower);
    void CheckPersistTime(float deltaTime);
    void PlayMergeEffect(TowerBehavior& tower);
    void OnPreLoadMap(EMapChangedType mapChangedType, int mapId);
    void RemoveAll();
    Ref<UTowerDataStore> Find(ObjectId tower) const;

    /// By the unit's `InstanceId`, in the order shown.
    OrderedMap<ObjectId, Ref<UTowerDataStore>> m_towerDataStores;
    /// View root's `InstanceId` → unit.
    OrderedMap<ObjectId, Ref<TowerBehavior>> m_objectToBehaviorMap;
    Ref<SceneObject> m_towerRootPrefab;
    Ref<SceneObject> m_petRootPrefab;
    Ref<SceneObject> m_mergeEffectPrefab;
    Ref<SceneObject> m_upLevelEffect;
    GameManager* m_manager = nullptr;
    Ref<IGameMapManager> m_gameMapManager;
    Ref<MonsterViewManager> m_monsterViewManager;
    Ref<BuffViewManager> m_buffViewManager;
    Ref<TowerManager> m_towerManager;  ///< While registered.
    Ref<IMapEvents> m_mapEvents;       ///< While subscribed.
    std::vector<Ref<TowerBehavior>> m_wait2LevelUpAnimList;
    bool m_bCanPlay = true;
    bool m_bOnPause = false;
};

}  // namespace OrvixLogic
