/*
 * Picks a tower's targets and turns the tower toward them. Each update scales the time by the game
 * speed, chooses targets and then turns, so the turn follows the choice just made. A timed query
 * fills a buffer with the monsters in range, and the choice copies some of them into the target
 * array. Both arrays are valid only below their counts, since clearing resets the counts and
 * leaves old entries in place. While the attacker is attacking, no new query or choice is made.
 */
#include "combat/towers/tower_controller.h"

#include <algorithm>
#include <utility>

#include "battle/game_manager.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_behavior.h"
#include "config/records/tower_data.h"

namespace OrvixLogic {

namespace {

/// Below any monster's progress, so that the first targetable entry is taken.
constexpr float NO_PROGRESS = -999;

const ITowerTarget* TargetOf(const Ref<UnitEntity>& monster) {
    return monster && monster->IsValid() ? As<ITowerTarget>(monster.get()) : nullptr;
}

bool IsValidAndAlive(const Ref<UnitEntity>& monster) {
    const ITowerTarget* target = TargetOf(monster);
    return target && target->IsAlive();
}

}  // namespace

void TowerController::Awake() {
    const Ref<UnitEntity> owner = entity();
    m_tower = As<TowerBehavior>(owner.get());
    if (GameManager::HasInstance()) m_monsters = GameManager::Instance().FindManager<ITowerMonsters>();
}

// The tower adds its attacker after this component, so the pointer is taken here and not in Awake.
// Without it Update does nothing.
void TowerController::Start() {
    if (m_tower) m_attacker = m_tower->m_attacker.get();
}

void TowerController::Update(float deltaTime, float gameSpeed) {
    if (!m_tower || !m_attacker || !m_tower->m_data) return;
    const float step = deltaTime * gameSpeed;
    ChooseTargets(step);
    Turn(step);
}

bool TowerController::AddPriorityMonster(const Ref<UnitEntity>& monster) {
    if (!monster || std::ranges::find(m_priorityMonsterSet, monster) != m_priorityMonsterSet.end()) return false;
    m_priorityMonsterSet.push_back(monster);
    return true;
}

bool TowerController::RemovePriorityMonster(const Ref<UnitEntity>& monster) {
    const auto listed = std::ranges::find(m_priorityMonsterSet, monster);
    if (listed == m_priorityMonsterSet.end()) return false;
    m_priorityMonsterSet.erase(listed);
    return true;
}

// Replaces a turn still running and starts from the current rotation. A time of 0 sets the
// rotation on the next step, without reaching the division in Turn.
void TowerController::SetRotation(Rotation rotation, float time) {
    m_bIsRotating = true;
    m_fRotateTimer = 0;
    m_fRotateDuration = time;
    m_fTargetRotation = rotation;
}

// Sources add up, so each must be switched off with the priority it was switched on with. After 2
// and 1 are added, taking 2 away leaves 1, and invisible monsters remain targets.
void TowerController::SetIgnoreInvisible(bool enable, int priority) {
    m_ignoreInvisibleMask += enable ? priority : -priority;
}

void TowerController::ChooseTargets(float deltaTime) {
    const Ref<ITowerMonsters> monsters = m_monsters.lock();
    const bool stopped = m_tower->m_bIsDragging && m_tower->m_bStopAttackWhenDragged;
    if (stopped || !m_tower->m_bInStage || !monsters || monsters->MonsterCount() == 0) {
        m_validMonsterCount = 0;
        m_validTargetCount = 0;
        return;
    }
    // With steps of 0.1, a wait of 0.25 ends on the third step. The timer also runs during an
    // attack, so an overdue query happens on the first step after it.
    m_fUpdateInRangeTimer -= deltaTime;
    bool refreshed = false;
    if (m_fUpdateInRangeTimer <= 0 && !IsAttacking()) {
        m_validMonsterCount = monsters->OverlapSphere_Targets(m_tower->position, m_attacker->Range(),
                                                              m_monsterBehaviors, m_monsterStates);
        m_fUpdateInRangeTimer = RANGE_QUERY_SECONDS;
        refreshed = true;
    }
    if (m_validMonsterCount == 0) {
        m_validTargetCount = 0;
        return;
    }
    if (IsAttacking()) return;
    // The target array holds ten: a larger count aims at the ten furthest.
    const int damageCount = std::min(m_attacker->DamageCount(), MAX_TARGETS);
    if (!refreshed && KeepsTargets(damageCount)) return;
    // Earlier choices only reordered the buffer, so with the count back at 0 all its monsters are
    // candidates again.
    m_validTargetCount = 0;
    if (damageCount == 1) {
        ChooseOne();
    } else {
        ChooseSeveral(damageCount);
    }
}

bool TowerController::KeepsTargets(int damageCount) const {
    // With fewer targets than wanted, the choice is repeated each step, so a monster in the buffer
    // that becomes visible is taken before the next query.
    if (m_validTargetCount < damageCount) return false;
    for (int index = 0; index < m_validTargetCount; ++index) {
        if (!IsTargetable(m_targets[index], m_targetStates[index])) return false;
    }
    return true;
}

void TowerController::ChooseOne() {
    for (const Ref<UnitEntity>& priority : m_priorityMonsterSet) {
        if (!IsValidAndAlive(priority)) continue;
        if (FindInRange(*priority, 0) >= 0) {
            m_targets[0] = priority;
            m_targetStates[0] = TargetOf(priority);
            m_validTargetCount = 1;
        }
        // The search ends at the first living priority monster; if that one is out of range, the
        // furthest monster is taken instead.
        break;
    }
    if (m_validTargetCount > 0) return;
    const int furthest = FurthestFrom(0);
    if (furthest >= 0) {
        m_targets[0] = m_monsterBehaviors[furthest];
        m_targetStates[0] = m_monsterStates[furthest];
        m_validTargetCount = 1;
    }
}

void TowerController::ChooseSeveral(int damageCount) {
    // With 4 monsters in range and a damage count of 6, at most 4 are wanted.
    const int wanted = std::min(m_validMonsterCount, damageCount);
    for (const Ref<UnitEntity>& priority : m_priorityMonsterSet) {
        if (m_validTargetCount >= wanted) break;
        if (!IsValidAndAlive(priority)) continue;
        const int found = FindInRange(*priority, m_validTargetCount);
        if (found >= 0) TakeTarget(found);
    }
    while (m_validTargetCount < wanted) {
        const int furthest = FurthestFrom(m_validTargetCount);
        // Nothing targetable is left, so the tower goes with fewer targets than wanted.
        if (furthest < 0) break;
        TakeTarget(furthest);
    }
}

int TowerController::FindInRange(const UnitEntity& monster, int from) const {
    for (int index = from; index < m_validMonsterCount; ++index) {
        if (m_monsterBehaviors[index].get() == &monster) return index;
    }
    return -1;
}

int TowerController::FurthestFrom(int from) const {
    int furthest = -1;
    float furthestProgress = NO_PROGRESS;
    for (int index = from; index < m_validMonsterCount; ++index) {
        const ITowerTarget* target = m_monsterStates[index];
        if (!IsTargetable(m_monsterBehaviors[index], target)) continue;
        const float progress = target->Progress();
        if (progress >= furthestProgress) {
            furthest = index;
            furthestProgress = progress;
        }
    }
    return furthest;
}

// Swaps the entry to the front, so the entries below the count are the chosen ones and searches
// starting at the count cannot pick one twice. With A, B, C, D and a count of 1, taking index 3
// gives A, D, C, B and a count of 2.
void TowerController::TakeTarget(int index) {
    std::swap(m_monsterBehaviors[index], m_monsterBehaviors[m_validTargetCount]);
    std::swap(m_monsterStates[index], m_monsterStates[m_validTargetCount]);
    m_targets[m_validTargetCount] = m_monsterBehaviors[m_validTargetCount];
    m_targetStates[m_validTargetCount] = m_monsterStates[m_validTargetCount];
    ++m_validTargetCount;
}

bool TowerController::IsAttacking() const {
    return m_attacker->IsAttacking();
}

void TowerController::Turn(float deltaTime) {
    if (m_bIsRotating) {
        m_fRotateTimer += deltaTime;
        if (m_fRotateTimer < m_fRotateDuration) {
            // Blends from the current rotation, not from the starting one, so the turn closes in
            // faster than linearly. For a duration of 1 and steps of 0.25, the fractions 0.25, 0.5
            // and 0.75 apply to what remains, and the fourth step sets the target exactly.
            m_tower->rotation = Lerp(m_tower->rotation, m_fTargetRotation, m_fRotateTimer / m_fRotateDuration);
        } else {
            m_tower->rotation = m_fTargetRotation;
            m_bIsRotating = false;
        }
        return;
    }
    if (m_validTargetCount == 0 || IsAttacking() || m_tower->m_data->m_eAttackMode == ETowerAttackMode::Call) return;
    const Vector3 toTarget = (m_targets[0]->position - m_tower->position).Horizontal().Normalized();
    // A monster straight above or below the tower gives no direction, so the tower keeps its
    // facing.
    if (toTarget == Vector3::ZERO) return;
    const Vector3 forward = m_tower->forward();
    // The clamp prevents turning past the target: at speed 5, a step of 0.1 covers half the
    // difference, and a step of 0.3 gives 1.5, cut to 1.
    const float fraction = std::clamp(deltaTime * m_tower->m_data->m_fRotateSpeed, 0.0f, 1.0f);
    const Vector3 turned = forward + (toTarget - forward) * fraction;
    // Facing exactly away with a fraction of 0.5 gives a zero vector, which is no direction to
    // face.
    if (turned.LengthSquared() > 0) m_tower->Setforward(turned);
}

}  // namespace OrvixLogic
