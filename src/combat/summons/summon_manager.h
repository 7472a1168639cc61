#pragma once

#include <concepts>
#include <vector>

#include "battle/entity_manager.h"
#include "battle/manager_interfaces.h"
#include "battle/map_events.h"
#include "combat/summons/summon_behavior.h"
#include "effects/targets/effect_services.h"
#include "framework/listeners/enhance_class_static.h"

namespace OrvixLogic {

class IMapEvents;

/// Hears of every new summon, the last registered listener first: the summon views and the module listen.
class ISummonManagerCallback {
public:
    virtual ~ISummonManagerCallback() = default;

    virtual void OnSpawnSummon(SummonBehavior& summon) = 0;
};

class ISummonManager : public IManager {
public:
    /// The live list itself, in spawn order.
    virtual std::vector<Ref<SummonBehavior>>& AllSummon() = 0;
};

/// Spawns the summons, for the summoning towers' shots and the summon effects, and keeps the live ones in spawn
/// order. The entity manager ticks them; a summon leaves the list through its before-destroy callback. Summons stay
/// at the end of a level; before a map loads the entity manager destroys them all, and this then empties its list.
class SummonManager : public EnhanceClassStatic<ISummonManagerCallback>, public ISummonManager, public ISummonSpawner {
public:
    /// Makes a summon of row `id` through the entity manager, lists it and tells the listeners. Throws
    /// `std::invalid_argument`, and lists nothing, for an id without row; `std::logic_error` while logged out.
    template <class T>
    requires std::derived_from<T, SummonBehavior> Ref<T> Spawn(int id, const Ref<UnitEntity>& owner, Vector3 position,
                                                               Rotation rotation) {
        const Ref<T> summon = EntityManager::Instantiate<T>(id, owner, position, rotation);
        Enlist(summon);
        return summon;
    }
    /// The same at the zero position with no rotation.
    template <class T>
    requires std::derived_from<T, SummonBehavior> Ref<T> Spawn(int id, const Ref<UnitEntity>& owner) {
        return Spawn<T>(id, owner, Vector3::ZERO, Rotation::IDENTITY);
    }

    std::vector<Ref<SummonBehavior>>& AllSummon() override { return m_summonBehaviors; }
    /// For the effects: a plain `SummonBehavior`.
    Ref<UnitEntity> SpawnSummon(int summonId, const Ref<UnitEntity>& owner, Vector3 position,
                                Rotation rotation) override;

    /// Empties the list; the entity manager has destroyed the summons.
    void OnPreLoadMap(EMapChangedType mapChangedType, int mapId);

    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    void Awake(GameManager& manager) override;
    void Start() override;
    void OnDestroy() override;

private:
    void Enlist(const Ref<SummonBehavior>& summon);
    void OnSummonDestroy(UnitEntity& entity);

    std::vector<Ref<SummonBehavior>> m_summonBehaviors;
    GameManager* m_manager = nullptr;
    IMapEvents* m_mapEvents = nullptr;  ///< Lives as long as this, until every manager's `OnDestroy` has run.
};

}  // namespace OrvixLogic
