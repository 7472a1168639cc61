#pragma once

#include <vector>

#include "battle/entity_manager.h"
#include "battle/manager_interfaces.h"
#include "battle/map_events.h"
#include "battle/stage/phase_callbacks.h"
#include "combat/monsters/monster_links.h"
#include "combat/projectiles/projectile_behavior.h"
#include "framework/listeners/enhance_class_static.h"

namespace OrvixLogic {

class PhaseManager;

/// Hears of every projectile made: the projectile views and the module listen.
class IProjectileManagerCallback {
public:
    virtual ~IProjectileManagerCallback() = default;

    virtual void OnSpawnProjectile(ProjectileBehavior& projectile) = 0;
};

/// The live projectiles. `Spawn`, generic over the projectile class, is on `ProjectileManager`.
class IProjectileManager : public IMonsterProjectiles {
public:
    /// The live list itself, in spawn order.
    virtual const std::vector<Ref<ProjectileBehavior>>& AllProjectile() const = 0;
};

/// Makes the battle's projectiles and keeps the live ones, in spawn order, until they are destroyed. A level's end
/// (won, lost, or a boss re-challenged) and a monster's arrival destroy every one of them; a map load leaves that to
/// the entity manager and only empties the list.
class ProjectileManager : public EnhanceClassStatic<IProjectileManagerCallback>,
                          public IProjectileManager,
                          public IManager,
                          public IPhaseCallback {
public:
    /// Makes a `T` through the entity manager, lists it, and tells the listeners, the last registered first. The
    /// attack modes give the tower's id and the tower as owner.
    template <class T>
    Ref<T> Spawn(int id, const Ref<UnitEntity>& owner, Vector3 position, Rotation rotation) {
        const Ref<T> projectile = EntityManager::Instantiate<T>(id, owner, position, rotation);
        AddProjectile(projectile);
        return projectile;
    }
    /// At the zero position with no rotation.
    template <class T>
    Ref<T> Spawn(int id, const Ref<UnitEntity>& owner) {
        return Spawn<T>(id, owner, Vector3::ZERO, Rotation::IDENTITY);
    }

    const std::vector<Ref<ProjectileBehavior>>& AllProjectile() const override { return m_projectileBehaviors; }
    /// Destroys as many projectiles as are listed at the call, each time the first listed; its destruction takes it
    /// off the list. Safe inside a projectile's own events.
    void DestroyAll() override;

    // IManager.
    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    void Awake(GameManager& manager) override;
    void Start() override;
    /// Drops the subscriptions and empties the list.
    void OnDestroy() override;

    // IPhaseCallback: a level's end destroys every shot.
    void OnLevelPrepare(int newLevel, int monsterSeq) override;
    void OnLevelStart(int newLevel, int monsterSeq) override;
    void OnLevelComplete(int oldLevel, int newLevel) override;
    void OnLevelFail(int oldLevel, int newLevel) override;
    void OnLevelChanged(int oldLevel, int newLevel) override;
    void RechallengeBoss(float difCoef) override;

    /// The entity manager destroys every unit before a map loads; this only lets go of them.
    void OnPreLoadMap(EMapChangedType mapChangedType, int mapId);

private:
    void AddProjectile(const Ref<ProjectileBehavior>& projectile);
    void OnProjectileDestroyed(UnitEntity& projectile);

    std::vector<Ref<ProjectileBehavior>> m_projectileBehaviors;
    GameManager* m_manager = nullptr;
    Ref<IMapEvents> m_mapEvents;             ///< While subscribed.
    PhaseManager* m_phaseManager = nullptr;  ///< While registered; a manager of the login, which outlives this.
};

}  // namespace OrvixLogic
