#include "presentation/animation/monster_animator.h"

#include "battle/game_manager.h"
#include "combat/monsters/monster_behavior.h"
#include "config/records/monster_data.h"

namespace OrvixLogic {

void MonsterAnimator::UpdateAnimSpeed() {
    const Ref<UnitEntity> unit = entity();
    MonsterBehavior* monster = unit ? As<MonsterBehavior>(unit.get()) : nullptr;
    if (!monster || !monster->m_controller || !monster->m_data) return;
    const MonsterController& controller = *monster->m_controller;
    const float rowSpeed = monster->m_data->m_fMoveSpeed;
    const float pace = controller.IsStun() || rowSpeed <= 0 ? 0 : controller.MoveSpeed() / rowSpeed;
    const float gameSpeed = GameManager::HasInstance() ? GameManager::Instance().GameSpeed() : 1;
    TrySetAnimationFloat(SPEED, pace * gameSpeed);
}

}  // namespace OrvixLogic
