#pragma once

#include <string>

#include "battle/manager_interfaces.h"
#include "battle/map_events.h"
#include "combat/monsters/monster_manager.h"
#include "platform/core/ordered_map.h"
#include "platform/math/vector.h"
#include "presentation/animation/prax_animation_callback.h"

class Animator;
class SceneObject;
class Transform;

namespace OrvixLogic {

class BuffViewManager;
class MonsterBehavior;
class MonsterRootPack;
class UnitEntity;

/// The monster views as projectiles see them: where a hit lands on a unit.
class IMonsterViewGetInterface {
public:
    virtual ~IMonsterViewGetInterface() = default;

    /// For a monster with a view, the world position of its replacement hit point when one is set, else of its
    /// model's hit point; the zero vector for any other unit.
    virtual Vector3 GetHitPointPosition(UnitEntity& unit) = 0;
};

/// Shows every monster of the battle: a root that follows the unit and turns smoothly to its heading, with the row's
/// model below it. A monster that leaves without dying loses its view at once; one that dies plays its death and
/// keeps its view where it fell for 1800 ms of frame-clock time; a map load takes every view away at once. A homing
/// projectile asks it every step for its target's hit point, so the records are found by the unit, not searched.
///
/// A view whose root template, model, or anchors are missing goes without them, with an error line once per name:
/// its monster's hit point is then the unit's position.
class MonsterViewManager : public Object,
                           public IDynamicManager,
                           public IPraxAnimationCallback,
                           public IMonsterViewGetInterface {
public:
    /// One shown monster. Every transform may be null where the data has none.
    struct UMonsterDataStore {
        Ref<Transform> m_root;
        Ref<SceneObject> m_model;
        Ref<Transform> m_hitPoint;
        Ref<Transform> m_otherHitPoint;  ///< While a buff view has swapped the model.
        Ref<Transform> m_healthPoint;
        Ref<MonsterRootPack> m_monsterRootPack;
        Ref<MonsterBehavior> m_monster;
        Ref<Animator> m_animator;       ///< The first below the model.
        int m_iDelayDestroyedTime = 0;  ///< Milliseconds; 0 while the monster lives.
    };

    static constexpr int DEAD_VIEW_MILLISECONDS = 1800;
    static constexpr const char* MONSTER_ROOT = "resources/@prefab/MonsterRoot.prefab";
    /// A boss's model in a world-boss fight.
    static constexpr float WORLD_BOSS_SCALE = 1.3f;
    /// The share of its way to the unit's heading that a root turns in a second.
    static constexpr float TURN_RATE = 5;

    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    void Awake(GameManager& manager) override;
    void Start() override;
    /// Drops its handlers, then every view as a map load does.
    void OnDestroy() override;
    /// Moves each living monster's root to its unit and turns it towards the unit's heading.
    void Update(float deltaTime, float gameSpeed) override;

    /// The monster shown under a root; null for any other transform.
    Ref<MonsterBehavior> Item(const Transform& root) const;
    /// The monster's root; null without a view.
    Ref<Transform> Item(const MonsterBehavior& monster) const;
    Ref<SceneObject> GetModel(const MonsterBehavior& monster) const;
    Ref<MonsterRootPack> GetPack(const MonsterBehavior& monster) const;

    Vector3 GetHitPointPosition(UnitEntity& unit) override;
    /// Where the health bar sits over a monster with a view; the zero vector for any other unit.
    Vector3 GetHealthPointPosition(UnitEntity& unit);
    /// Replaces the monster's hit point, or gives it back its own with null. Nothing for a monster without a view.
    void SetHitPoint(MonsterBehavior& monster, const Ref<Transform>& point);
    /// Whether the monster has a view.
    bool IsShown(const MonsterBehavior& monster) const;
    int ShownCount() const { return static_cast<int>(m_monsterDataStores.size()); }

    void SetAnimationTrigger(UnitEntity& unit, const std::string& triggerName) override;
    void SetAnimationFloat(UnitEntity& unit, const std::string& floatName, float value) override;

private:
    void OnSpawnMonster(MonsterBehavior& monster, MonsterManager::ESpawnMonsterType spawnType);
    void OnMonsterDead(MonsterBehavior& monster, const Ref<UnitEntity>& murder, Value coin);
    void OnPreLoadMap(EMapChangedType mapChangedType, int mapId);
    void Show(MonsterBehavior& monster);
    void ShowModel(UMonsterDataStore& store);
    void MonsterDestroyed(UnitEntity& unit);
    /// Its buffs are cleared, unless `clearBuffs` is false, before the buff view lets go of it.
    void RemoveView(ObjectId monster, bool clearBuffs = true);
    void RemoveAfterDelay(int timer);
    void RemoveAll();
    const UMonsterDataStore* Find(const UnitEntity& unit) const;
    bool InWorldBoss() const;

    /// By the monster's `InstanceId`, in the order shown.
    OrderedMap<ObjectId, UMonsterDataStore> m_monsterDataStores;
    /// The root's `InstanceId` → the monster's.
    OrderedMap<ObjectId, ObjectId> m_objectToBehaviorMap;
    Ref<SceneObject> m_monsterRootPrefab;  ///< Null when it is missing.
    GameManager* m_manager = nullptr;
    Ref<BuffViewManager> m_buffViewManager;
    /// The pending removals: timer id → the monster whose view it takes away.
    OrderedMap<int, ObjectId> m_destroyDelayList;
    IMapEvents* m_mapEvents = nullptr;  ///< Outlives this one's calls.
};

}  // namespace OrvixLogic
