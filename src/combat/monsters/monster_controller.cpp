/*
 * Walks a monster along a chain of paths and shortens stuns that follow each other closely.
 * SetPath lays down the chain, and Move advances the distance on the current path and over the
 * whole chain, then places the unit. The stun part runs on buff callbacks: an expired stun opens a
 * time window, further stuns within it raise the attenuation, and Update closes the window and
 * clears it. Move and Update are separate, so a stunned monster stands still while its window runs
 * on.
 */
#include "combat/monsters/monster_controller.h"

#include <algorithm>
#include <cstddef>

#include "battle/map/path_simulation.h"
#include "combat/monsters/monster_behavior.h"
#include "config/records/effect_data.h"
#include "effects/buffs/monster_buff_controller.h"
#include "framework/game_extensions.h"
#include "presentation/animation/monster_animator.h"

namespace OrvixLogic {

namespace {

constexpr int PATH_CACHE_PRECISION = 100;

}  // namespace

void MonsterController::Awake() {
    const Ref<UnitEntity> unit = entity();
    m_monster = unit ? As<MonsterBehavior>(unit.get()) : nullptr;
}

void MonsterController::Start() {
    if (!m_monster) return;
    // A pointer to the live list, so MoveSpeed sees later bonuses. The animator and buff
    // controller are read here and not in Awake, because the monster adds both after this
    // component.
    m_multiAdditiveList = &m_monster->MultiAdditive().m_list;
    m_animator = m_monster->m_animator;
    if (m_monster->m_buffController) m_monster->m_buffController->Regist(this);
}

void MonsterController::OnDestroy() {
    if (m_monster && m_monster->m_buffController) m_monster->m_buffController->Deregist(this);
}

void MonsterController::Update(float deltaTime, float gameSpeed) {
    if (m_hcAttenTimer <= 0) return;
    m_hcAttenTimer -= deltaTime * gameSpeed;
    // With the window over, the next stun lasts its full time again.
    if (m_hcAttenTimer <= 0) m_hcAtten = 0;
}

float MonsterController::Progress() const {
    return m_totalDistance > 0 ? m_movedDistance / m_totalDistance : 0;
}

float MonsterController::MoveSpeed() const {
    const float bonus = m_multiAdditiveList
                            ? GameExtensions::Sum_Float(*m_multiAdditiveList, EMonsterAdditiveStatus::MoveSpeedPercent)
                            : 0;
    // Speed 2 with a bonus of -0.3 gives 1.4; a bonus below -1 gives 0 instead of a walk
    // backwards.
    return std::max(0.0f, m_speed * (1 + bonus));
}

void MonsterController::Move(float deltaTime, float gameSpeed) {
    if (m_moveFinish || IsStun() || m_pathSimulations.empty()) return;
    const float step = MoveSpeed() * deltaTime * gameSpeed;
    m_currentPathDistance += step;
    m_movedDistance += step;
    // A loop, because one step can cross several paths. With lengths 4 and 6, a step of 1 from 3.5
    // gives 4.5, which becomes 0.5 on the second path. Reaching the exact end already counts as
    // crossing.
    while (m_currentPathDistance >= m_destDistances[static_cast<std::size_t>(m_currentIndex)]) {
        const bool last = m_currentIndex + 1 >= static_cast<int>(m_destDistances.size());
        if (!last) {
            m_currentPathDistance -= m_destDistances[static_cast<std::size_t>(m_currentIndex)];
            ++m_currentIndex;
            continue;
        }
        if (m_isLoop) {
            // The monster stays where it stood for this frame and walks on from the start in the next.
            m_currentIndex = 0;
            m_currentPathDistance = 0;
            m_movedDistance = 0;
            m_isLoopLast = true;
            return;
        }
        // Set before the call, so that a Move from then on returns at once and arrival is reported
        // once per SetPath.
        m_moveFinish = true;
        m_currentPathDistance = m_destDistances.back();
        NotifyBackward(&IMonsterControllerCallback::OnMoveFinish);
        // Leaves without placing the unit, as a listener may have destroyed the monster during the
        // call.
        return;
    }
    PlaceOnPath();
}

void MonsterController::PlaceOnPath() {
    const Ref<UnitEntity> unit = entity();
    if (!unit) return;
    m_pathSimulations[static_cast<std::size_t>(m_currentIndex)]->GetTransformCache(
        m_currentPathDistance, unit->position, unit->rotation, PATH_CACHE_PRECISION);
}

void MonsterController::SetPath(const std::vector<Ref<PathSimulation>>& paths, float distance) {
    m_moveFinish = false;
    m_currentIndex = 0;
    m_currentPathDistance = distance;
    m_movedDistance = distance;
    m_pathSimulations = paths;
    m_destDistances.clear();
    m_totalDistance = 0;
    for (const Ref<PathSimulation>& path : paths) {
        m_destDistances.push_back(path->Length());
        m_totalDistance += path->Length();
    }
    // A step of zero carries the start distance into the right path and places the monster
    // straight away: with lengths 4 and 6, a distance of 5 becomes 1 on the second path and
    // progress 0.5. It can also report arrival, when the distance covers the whole chain, and it
    // does nothing while the monster is stunned.
    Move(0, 0);
}

void MonsterController::SetStun(bool stun, int priority) {
    const bool wasStunned = IsStun();
    m_stunMask += stun ? priority : -priority;
    // Stuns overlap, so the animation is told only when the state flips, not for each stun added
    // or removed.
    if (IsStun() != wasStunned) UpdateAnimSpeed();
}

void MonsterController::AddAdditiveSpeed(float speed) {
    if (!m_monster) return;
    // All speed buffs share this one record, so each amount added must be taken off again
    // unchanged: -0.3 and -0.2 make -0.5, and reducing by -0.3 leaves -0.2.
    m_monster->MultiAdditive().Get(EMonsterAdditiveSourceType::Buff)->m_moveSpeedPercent += speed;
    UpdateAnimSpeed();
}

void MonsterController::ReduceAdditiveSpeed(float speed) {
    if (!m_monster) return;
    m_monster->MultiAdditive().Get(EMonsterAdditiveSourceType::Buff)->m_moveSpeedPercent -= speed;
    UpdateAnimSpeed();
}

void MonsterController::UpdateAnimSpeed() const {
    if (m_animator) m_animator->UpdateAnimSpeed();
}

bool MonsterController::IsStunBuff(const UBuffDataStore& data) {
    return data.m_effectData && data.m_effectData->m_eEffectType == EEffectType::Stun;
}

void MonsterController::ReceiveHardControl(UBuffDataStore& data) {
    // Uses the attenuation from before this stun, which is raised only afterwards. With a step of
    // 0.4 and stuns of 2 seconds, each soon after the last expired, the times are 2, 2 and 1.2:
    // the first finds no window open, the second raises the attenuation to 0.4, the third feels
    // it.
    data.m_fRemainTime *= 1 - m_hcAtten;
    // From an attenuation of 1 on, neither this nor an expiry renews the timer, so the window runs
    // out and the monster can be stunned again.
    if (m_hcAttenTimer > 0 && m_hcAtten < 1) {
        m_hcAtten += m_hardControlAtten;
        m_hcAttenTimer = m_hardControlAttenDuration;
    }
}

void MonsterController::OnBuffAttached([[maybe_unused]] const Ref<UnitEntity>& source, UBuffDataStore& data,
                                       [[maybe_unused]] UnitEntity& target) {
    // The attachment after a replacement by higher priority is not counted as a new stun; the flag
    // covers just one attachment, whatever its effect.
    if (m_ignoreNextAttached) {
        m_ignoreNextAttached = false;
        return;
    }
    if (IsStunBuff(data)) ReceiveHardControl(data);
}

void MonsterController::OnBuffRefresh([[maybe_unused]] const Ref<UnitEntity>& source, UBuffDataStore& data,
                                      [[maybe_unused]] UnitEntity& target) {
    if (IsStunBuff(data)) ReceiveHardControl(data);
}

void MonsterController::OnBuffTrigger([[maybe_unused]] const Ref<UnitEntity>& source,
                                      [[maybe_unused]] UBuffDataStore& data, [[maybe_unused]] UnitEntity& target) {}

void MonsterController::OnBuffDetached(UBuffDataStore& data, [[maybe_unused]] UnitEntity& target,
                                       EBuffDetachType type) {
    if (type == EBuffDetachType::HighPriorityReplaced) {
        m_ignoreNextAttached = true;
    } else if (type == EBuffDetachType::Expired && IsStunBuff(data) && m_hcAtten < 1) {
        // Only a stun that runs its full course opens or renews the window here; one detached for
        // another reason leaves the timer alone.
        m_hcAttenTimer = m_hardControlAttenDuration;
    }
}

}  // namespace OrvixLogic
