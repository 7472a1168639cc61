/*
 * Turns a monster's movement into the float "Speed" and its death into a trigger, both handed on
 * through the base component. Awake and Start look up the monster and its controller and hold them
 * weakly, so the animator keeps neither alive. Start then sends a first speed; later changes to
 * move speed, stun or game speed show once UpdateAnimSpeed is called again.
 */
#include "presentation/animation/monster_animator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "battle/game_manager.h"
#include "combat/monsters/monster_behavior.h"
#include "config/records/monster_data.h"
#include "framework/logging/odebug.h"
#include "presentation/animation/animation_triggers.h"

namespace OrvixLogic {

namespace {

/// Logs a row whose move speed gives no pace to measure the walk against, once per loaded row.
void LogRowWithoutPace(const Ref<MonsterData>& row) {
    static std::vector<Weak<MonsterData>> logged;
    // Rows that are gone leave the list first, so it does not grow with reloads, and a row loaded
    // anew is logged again.
    std::erase_if(logged, [](const Weak<MonsterData>& seen) { return seen.expired(); });
    if (std::ranges::any_of(logged, [&](const Weak<MonsterData>& seen) { return seen.lock() == row; })) return;
    logged.push_back(row);
    ODebug::LogWarning(fmt::format("The monster row {} has move speed {}: its walk plays at its own pace", row->m_iId,
                                   row->m_fMoveSpeed));
}

}  // namespace

MonsterAnimator::MonsterAnimator() : m_summonTypeDic{{MonsterAnim::Dead, "Dead"}} {}

void MonsterAnimator::Awake() {
    const Ref<UnitEntity> unit = entity();
    const Ref<MonsterBehavior> monster = As<MonsterBehavior>(unit);
    behavior = monster;
    if (monster) monsterController = monster->m_controller;
}

void MonsterAnimator::Start() {
    // The controller is read again here, so one that the monster was given after Awake is picked
    // up.
    if (const Ref<MonsterBehavior> monster = behavior.lock()) monsterController = monster->m_controller;
    UpdateAnimSpeed();
}

void MonsterAnimator::UpdateAnimSpeed() {
    const Ref<MonsterBehavior> monster = behavior.lock();
    const Ref<MonsterController> controller = monsterController.lock();
    // Without a monster, controller or row nothing is sent, and the view keeps the last "Speed".
    if (!monster || !controller || !monster->m_data) return;
    const float speed = controller->IsStun() ? 0 : controller->MoveSpeed();
    const float gameSpeed = GameManager::HasInstance() ? GameManager::Instance().GameSpeed() : 1;
    const float rowSpeed = monster->m_data->m_fMoveSpeed;
    // The negated test also catches NaN. Dividing by 0 would give a value that
    // TrySetAnimationFloat drops, and dividing by infinity would give 0 and freeze the walk of a
    // moving monster.
    if (!(rowSpeed > 0) || !std::isfinite(rowSpeed)) {
        LogRowWithoutPace(monster->m_data);
        TrySetAnimationFloat(SPEED, (speed > 0 ? 1.0f : 0.0f) * gameSpeed);
        return;
    }
    // Move speed 3 against a row speed of 2 at game speed 2 gives 3 / 2 * 2 = 3; a stunned monster
    // gives 0.
    TrySetAnimationFloat(SPEED, speed / rowSpeed * gameSpeed);
}

void MonsterAnimator::TrySetAnimation(MonsterAnim anim) {
    detail::SetTriggerOf(*this, m_summonTypeDic, anim, "MonsterAnim");
}

}  // namespace OrvixLogic
