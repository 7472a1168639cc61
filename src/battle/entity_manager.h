#pragma once

#include <vector>

#include "battle/manager_interfaces.h"
#include "battle/map_events.h"
#include "battle/unit_entity.h"
#include "platform/core/type_id.h"

namespace OrvixLogic {

class IMapEvents;

/// The live units, in the order they were made.
class IEntityManager : public IDynamicFixedManager {
public:
    virtual void Enqueue(const Ref<UnitEntity>& entity) = 0;
    /// Destroys every listed unit, also those that a destroy callback makes meanwhile, and empties the list.
    virtual void Clear() = 0;
};

/// Lists the battle's units and ticks each of them, and their components, on the fixed step. A destroyed unit stays
/// listed until the next step passes it, so that `Destroy` never changes a list that may be under a walk. Every unit
/// is destroyed before a map loads and at the end of a login.
class EntityManager : public Object, public IEntityManager {
public:
    /// Makes a `T`, sets its place, id and owner, wakes it and starts its components, and then lists it with the
    /// battle's entity manager. Throws `std::logic_error` when no battle is logged in.
    template <class T>
    static Ref<T> Instantiate(int id, const Ref<UnitEntity>& owner, Vector3 position, Rotation rotation) {
        const Ref<T> entity = Make<T>();
        Prepare(*entity, id, owner, position, rotation);
        Enlist(entity);
        return entity;
    }
    template <class T>
    static Ref<T> Instantiate(int id, const Ref<UnitEntity>& owner) {
        return Instantiate<T>(id, owner, Vector3::ZERO, Rotation::IDENTITY);
    }

    void Enqueue(const Ref<UnitEntity>& entity) override;

    /// The first listed unit that is a `T` or derives from one; destroyed units count until the next step.
    template <class T>
    Ref<T> Find() const {
        for (const Ref<UnitEntity>& entity : m_entities) {
            if (Ref<T> found = As<T>(entity)) return found;
        }
        return nullptr;
    }
    Ref<UnitEntity> FindOfType(TypeId type) const;

    void Clear() override;
    /// A unit made during the walk is ticked in the same step, after those that were there before it.
    void FixedUpdate(float deltaTime, float gameSpeed) override;

    int Count() const { return static_cast<int>(m_entities.size()); }

    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    void Awake(GameManager& manager) override;
    void Start() override;
    void OnDestroy() override;

private:
    static void Prepare(UnitEntity& entity, int id, const Ref<UnitEntity>& owner, Vector3 position, Rotation rotation);
    static void Enlist(const Ref<UnitEntity>& entity);

    void OnPreLoadMap(EMapChangedType mapChangedType, int mapId);

    std::vector<Ref<UnitEntity>> m_entities;
    GameManager* m_manager = nullptr;
    IMapEvents* m_gameMapManager = nullptr;  ///< Lives as long as this, until every manager's `OnDestroy` has run.
};

}  // namespace OrvixLogic
