#pragma once

#include <optional>
#include <vector>

#include "battle/manager_interfaces.h"
#include "battle/map_events.h"
#include "combat/monsters/monster_manager.h"
#include "platform/core/ordered_map.h"
#include "platform/math/vector.h"

namespace OrvixLogic {

class MonsterBehavior;
class UnitEntity;

/// The monster views as projectiles see them: where a hit lands on a unit.
class IMonsterViewGetInterface {
public:
    virtual ~IMonsterViewGetInterface() = default;

    /// For a monster with a view, the world position of its replacement hit point when one is set, else of its
    /// model's hit point; the zero vector for any other unit.
    virtual Vector3 GetHitPointPosition(UnitEntity& unit) = 0;
};

/// Keeps one view record for every monster from its spawn until its view goes: at once for a monster that leaves
/// without dying, 1800 ms of frame-clock time after the death for one that dies, and at once for every one when a
/// map loads. A homing projectile asks it every step for its target's hit point, so the records are found by the
/// unit, not searched.
///
/// Until models are shown, a monster's hit point is its unit's position.
class MonsterViewManager : public Object, public IDynamicManager, public IMonsterViewGetInterface {
public:
    /// One shown monster.
    struct UMonsterDataStore {
        Ref<MonsterBehavior> m_monster;
        Vector3 m_hitPoint;                      ///< In the monster's own frame.
        std::optional<Vector3> m_otherHitPoint;  ///< World space, while a buff view has replaced the model.
        int m_iDelayDestroyedTime = 0;           ///< Milliseconds; 0 while the monster lives.
    };

    static constexpr int DEAD_VIEW_MILLISECONDS = 1800;

    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    void Awake(GameManager& manager) override;
    void Start() override;
    /// Drops its handlers, then every view as a map load does.
    void OnDestroy() override;
    void Update(float deltaTime, float gameSpeed) override;

    Vector3 GetHitPointPosition(UnitEntity& unit) override;
    /// Replaces the monster's hit point by a point in world space, or gives it back its own with none. Nothing for a
    /// monster without a view.
    void SetHitPoint(MonsterBehavior& monster, std::optional<Vector3> point);
    /// Whether the monster has a view.
    bool IsShown(const MonsterBehavior& monster) const;
    int ShownCount() const { return static_cast<int>(m_monsterDataStores.size()); }

private:
    void OnSpawnMonster(MonsterBehavior& monster, MonsterManager::ESpawnMonsterType spawnType);
    void OnMonsterDead(MonsterBehavior& monster, const Ref<UnitEntity>& murder, Value coin);
    void OnPreLoadMap(EMapChangedType mapChangedType, int mapId);
    void MonsterDestroyed(UnitEntity& unit);
    void RemoveView(ObjectId monster);
    void RemoveAfterDelay(int timer);
    void RemoveAll();

    /// By the monster's `InstanceId`, in the order shown.
    OrderedMap<ObjectId, UMonsterDataStore> m_monsterDataStores;
    /// The pending removals: timer id → the monster whose view it takes away.
    OrderedMap<int, ObjectId> m_destroyDelayList;
    IMapEvents* m_mapEvents = nullptr;  ///< Outlives this one's calls.
};

}  // namespace OrvixLogic
