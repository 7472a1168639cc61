#include "combat/monsters/monster_effector_flocks.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include <fmt/format.h>

#include "battle/game_manager.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_health.h"
#include "config/records/monster_data.h"
#include "framework/logging/odebug.h"
#include "platform/frame/random.h"

namespace OrvixLogic {

namespace {

constexpr float SPLIT_SPREAD = 1.5f;  ///< A child lands this far before or behind its parent, at most.
/// A child lands at most this share of its path short of the end. The walk takes the segments off one by one, so a
/// distance only a rounding step below the sum of their lengths may still reach past the last.
constexpr float END_MARGIN = 1e-4f;

}  // namespace

Ref<IMonsterEffector> MonsterEffectorFactory::Spawn(EMonsterEffectType effectType) {
    if (effectType == EMonsterEffectType::Flocks) return Make<MonsterEffector_Flocks>();
    return nullptr;
}

MonsterEffector_Flocks::MonsterEffector_Flocks()
    : m_attach({this, &MonsterEffector_Flocks::AttachFlocks}), m_detach({this, &MonsterEffector_Flocks::DetachFlocks}) {
    MonsterManager* manager = GameManager::Instance().Get<MonsterManager>();
    if (!manager) throw std::logic_error("the split needs the battle's monster manager");
    m_monsterManager = Share(manager);
}

void MonsterEffector_Flocks::AttachFlocks() {
    const Ref<MonsterManager> manager = m_monsterManager.lock();
    if (!manager) return;
    manager->Regist<IMonsterManagerCallback>(this);
    MonsterManager::OnSpawnMonster.Add({this, &MonsterEffector_Flocks::OnSpawnMonster});
    MonsterManager::OnMonsterDead.Add({this, &MonsterEffector_Flocks::OnMonsterDead});
}

void MonsterEffector_Flocks::DetachFlocks() {
    if (const Ref<MonsterManager> manager = m_monsterManager.lock()) manager->Deregist<IMonsterManagerCallback>(this);
    MonsterManager::OnSpawnMonster.Remove({this, &MonsterEffector_Flocks::OnSpawnMonster});
    MonsterManager::OnMonsterDead.Remove({this, &MonsterEffector_Flocks::OnMonsterDead});
}

void MonsterEffector_Flocks::OnBeginSpawnMonster([[maybe_unused]] const Ref<SpawnSequence>& sequence) {
    s_allMonsterSet.clear();
}

void MonsterEffector_Flocks::OnMonsterArrive() {}

void MonsterEffector_Flocks::OnClearMonster() {}

void MonsterEffector_Flocks::OnSpawnMonster(MonsterBehavior& monster, MonsterManager::ESpawnMonsterType spawnType) {
    if (spawnType == MonsterManager::ESpawnMonsterType::Stage) s_allMonsterSet.insert(monster.InstanceId());
}

void MonsterEffector_Flocks::OnMonsterDead(MonsterBehavior& monster, [[maybe_unused]] const Ref<UnitEntity>& murder,
                                           [[maybe_unused]] Value coin) {
    if (monster.MonsterType() == EMonsterType::Boss || !s_allMonsterSet.contains(monster.InstanceId())) return;
    try {
        Split(monster);
    } catch (const std::exception& error) {
        // The dead monster must still leave the map, so the death goes on without its children.
        ODebug::LogError(fmt::format("monster {} cannot split: {}", monster.m_id, error.what()));
    }
}

void MonsterEffector_Flocks::Split(MonsterBehavior& monster) {
    const Ref<MonsterManager> manager = m_monsterManager.lock();
    if (!manager || !monster.m_controller) return;
    const MonsterController& controller = *monster.m_controller;
    // A child placed at or past the end would finish before the manager listens to it, and never leave.
    const float end = controller.TotalDistance() * (1 - END_MARGIN);
    for (int child = 0; child < m_splitCount; ++child) {
        const float distance = std::min(controller.MovedDistance() + Random::Range(-SPLIT_SPREAD, SPLIT_SPREAD), end);
        const Ref<MonsterBehavior> spawned =
            manager->Spawn(monster.m_id, controller.Paths(), distance, MonsterManager::ESpawnMonsterType::Manual);
        spawned->m_health->SetMaxHealth(spawned->m_health->MaxHealth() * static_cast<double>(m_healthCoef));
        manager->GetAllMonster().push_back(spawned);
    }
}

}  // namespace OrvixLogic
