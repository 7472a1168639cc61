#include "presentation/animation/monster_animator.h"

#include "battle/game_manager.h"
#include "combat/monsters/monster_behavior.h"
#include "config/records/monster_data.h"
#include "presentation/animation/animation_triggers.h"

namespace OrvixLogic {

MonsterAnimator::MonsterAnimator() : m_summonTypeDic{{MonsterAnim::Dead, "Dead"}} {}

void MonsterAnimator::Awake() {
    const Ref<UnitEntity> unit = entity();
    const Ref<MonsterBehavior> monster = As<MonsterBehavior>(unit);
    behavior = monster;
    if (monster) monsterController = monster->m_controller;
}

void MonsterAnimator::Start() {
    if (const Ref<MonsterBehavior> monster = behavior.lock()) monsterController = monster->m_controller;
    UpdateAnimSpeed();
}

void MonsterAnimator::UpdateAnimSpeed() {
    const Ref<MonsterBehavior> monster = behavior.lock();
    const Ref<MonsterController> controller = monsterController.lock();
    if (!monster || !controller || !monster->m_data) return;
    const float speed = controller->IsStun() ? 0 : controller->MoveSpeed();
    const float gameSpeed = GameManager::HasInstance() ? GameManager::Instance().GameSpeed() : 1;
    TrySetAnimationFloat(SPEED, speed / monster->m_data->m_fMoveSpeed * gameSpeed);
}

void MonsterAnimator::TrySetAnimation(MonsterAnim anim) {
    detail::SetTriggerOf(*this, m_summonTypeDic, anim, "MonsterAnim");
}

}  // namespace OrvixLogic
