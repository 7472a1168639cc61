#pragma once

#include "battle/manager_interfaces.h"
#include "battle/map_events.h"
#include "combat/projectiles/projectile_manager.h"
#include "platform/core/ordered_map.h"
#include "presentation/views/simple_obj_pool.h"

namespace OrvixLogic {

/// Shows the projectiles that towers and the pet fire: a view root that follows each one on the fixed step, so at the
/// rate the projectile moves, its shot and impact sounds, and the hit effect where it lands. It reads the battle and
/// changes nothing in it. Roots and effects come from `SimpleObjPool`; each goes back when its projectile is
/// destroyed, and at the latest when this manager goes.
class ProjectileViewManager : public Object,
                              public IDynamicFixedManager,
                              public IProjectileManagerCallback,
                              public IProjectileBahaviorCallback {
public:
    /// One projectile with a view.
    struct USummonDataStore {
        Ref<SceneObject> m_root;
        Ref<SceneObject> m_modelPrefab;
        Ref<SceneObject> m_model;  ///< A child of the root.
        Ref<ProjectileBehavior> m_projectile;
    };

    static constexpr const char* BULLET_ROOT = "resources/@prefab/BulletRoot.prefab";
    static constexpr int BULLET_ROOTS_MADE = 32;
    static constexpr int BULLET_ROOTS_CAPACITY = 64;
    /// How long a landing's effect shows, in milliseconds of the frame clock.
    static constexpr int HIT_EFFECT_MILLISECONDS = 2000;

    /// While set no projectile gets a view and no landing an effect; the shot sounds still play.
    static inline bool s_bOnTestSwitch = false;

    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    void Awake(GameManager& manager) override;
    void Start() override;
    /// Drops its registrations and gives every view still shown back.
    void OnDestroy() override;
    void FixedUpdate(float deltaTime, float gameSpeed) override;

    void OnSpawnProjectile(ProjectileBehavior& projectile) override;
    void Update(ProjectileBehavior& projectile) override;
    /// The landing's effect, for a tower's projectile.
    void Finish(ProjectileBehavior& projectile) override;

    int ShownCount() const { return static_cast<int>(m_projectileDataStores.size()); }
    /// The view root of a projectile; null without a view.
    Ref<SceneObject> RootOf(const ProjectileBehavior& projectile) const;

private:
    void Show(ProjectileBehavior& projectile);
    void OnProjectileDestroy(UnitEntity& unit);
    void OnPreLoadMap(EMapChangedType mapChangedType, int mapId);
    void GiveBack(const USummonDataStore& store);
    void RemoveAll();

    /// By the projectile's `InstanceId`, in the order shown.
    OrderedMap<ObjectId, USummonDataStore> m_projectileDataStores;
    Ref<SimpleObjPool::ObjPool> m_bulletRootPool;  ///< Null when the template is missing.
    GameManager* m_manager = nullptr;
    Ref<ProjectileManager> m_projectileManager;  ///< While registered.
    Ref<IMapEvents> m_mapEvents;                 ///< While subscribed.
};

}  // namespace OrvixLogic
