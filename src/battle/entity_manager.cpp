/*
 * Keeps the battle's units listed from their creation until a fixed step finds them destroyed. A
 * new unit is prepared first and listed second; from then on each step updates it, and a map load
 * or the manager's `OnDestroy` destroys whatever is still listed. The loops that call into units
 * go by index and hold the current unit, because those calls can add to the list.
 */
#include "battle/entity_manager.h"

#include <stdexcept>

#include "battle/game_manager.h"
#include "battle/type_test.h"

namespace OrvixLogic {

// The fields are set before `Awake`, so a unit can read its place, id and owner as it wakes; its
// components start after it.
void EntityManager::Prepare(UnitEntity& entity, int id, const Ref<UnitEntity>& owner, Vector3 position,
                            Rotation rotation) {
    entity.position = position;
    entity.rotation = rotation;
    entity.m_id = id;
    entity.m_owner = owner;
    entity.Awake();
    entity.StartComponent();
}

// Listing follows `Prepare`, so a unit that another one makes while waking stands ahead of it in
// the list.
void EntityManager::Enlist(const Ref<UnitEntity>& entity) {
    EntityManager* entities = GameManager::Instance().Get<EntityManager>();
    if (!entities) throw std::logic_error("a unit was made while no battle is logged in");
    entities->Enqueue(entity);
}

void EntityManager::Enqueue(const Ref<UnitEntity>& entity) {
    m_entities.push_back(entity);
}

Ref<UnitEntity> EntityManager::FindOfType(TypeId type) const {
    for (const Ref<UnitEntity>& entity : m_entities) {
        if (detail::IsOfType(*entity, type)) return entity;
    }
    return nullptr;
}

void EntityManager::Clear() {
    for (std::size_t index = 0; index < m_entities.size(); ++index) {
        const Ref<UnitEntity> entity = m_entities[index];
        entity->Destroy();
    }
    m_entities.clear();
}

void EntityManager::FixedUpdate(float deltaTime, float gameSpeed) {
    for (std::size_t index = 0; index < m_entities.size();) {
        const Ref<UnitEntity> entity = m_entities[index];
        if (!entity->IsValid()) {
            // The index stays, since the erase moves the next unit into this place: with a
            // destroyed unit at 1 of 3, the one from 2 is looked at next.
            m_entities.erase(m_entities.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        entity->OnUpdate(deltaTime, gameSpeed);
        ++index;
    }
}

void EntityManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}

void EntityManager::Login_Apply_Phase() {}

void EntityManager::LoginEnd() {}

void EntityManager::Logout() {}

void EntityManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void EntityManager::Awake(GameManager& manager) {
    m_manager = &manager;
    m_gameMapManager = manager.FindManager<IMapEvents>().get();
    if (m_gameMapManager) m_gameMapManager->PreLoadMapEvent().Add({this, &EntityManager::OnPreLoadMap});
}

void EntityManager::Start() {}

void EntityManager::OnDestroy() {
    // Null when `Awake` found no map manager or did not get that far.
    if (m_gameMapManager) m_gameMapManager->PreLoadMapEvent().Remove({this, &EntityManager::OnPreLoadMap});
    m_gameMapManager = nullptr;
    Clear();
}

void EntityManager::OnPreLoadMap([[maybe_unused]] EMapChangedType mapChangedType, [[maybe_unused]] int mapId) {
    Clear();
}

}  // namespace OrvixLogic
