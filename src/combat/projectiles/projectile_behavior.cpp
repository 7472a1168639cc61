/*
 * Flies a shot from where it stands to a fixed point or after a unit. SetTarget and
 * SetFollowTarget both open a flight through BeginFlight, which fixes its duration and resets its
 * clock. Update then advances the clock by game time, announces the step, and lets the motion mode
 * move the shot or end the flight in Arrive. Listeners may start a new flight or destroy the shot
 * during an announcement, so flight state is rechecked or settled around each one.
 */
#include "combat/projectiles/projectile_behavior.h"

#include <algorithm>

#include "battle/game_manager.h"
#include "combat/towers/tower_behavior.h"
#include "config/records/tower_data.h"
#include "presentation/views/monster_view_manager.h"

namespace OrvixLogic {

void ProjectileBehavior::Awake() {
    m_monsterViewManager = GameManager::Instance().FindManager<IMonsterViewGetInterface>();
    const Ref<TowerBehavior> tower = As<TowerBehavior>(m_owner);
    if (!tower || !tower->Data()) return;
    const TowerData& row = *tower->Data();
    m_eBulletMotionMode = row.m_eBulletMotionMode;
    m_fBulletRotateSpeed = row.m_sBulletRotateSpeed;
    m_fBulletParams = static_cast<float>(row.m_fBulletParams);
}

void ProjectileBehavior::OnDestroy() {
    DropListeners();
}

void ProjectileBehavior::Update([[maybe_unused]] float deltaTime, [[maybe_unused]] float gameSpeed) {
    if (m_bMoveFinish || !m_owner) return;
    const float before = m_fElapsedTime;
    m_fElapsedTime += deltaTime * gameSpeed;
    switch (m_eBulletMotionMode) {
        case EBulletMotionMode::Lock:
        case EBulletMotionMode::Lock_parabolic: {
            const bool parabolic = m_eBulletMotionMode == EBulletMotionMode::Lock_parabolic;
            // Lock homes on the unit's hit point, while the parabola ends at the unit's own
            // position.
            const Vector3 aim = AimPoint(!parabolic);
            Turn(aim, deltaTime * gameSpeed);
            if (AnnounceUpdate()) FlyLocked(aim, before, parabolic);
            break;
        }
        case EBulletMotionMode::Delay:
            if (AnnounceUpdate()) FlyDelayed();
            break;
        default: break;
    }
}

void ProjectileBehavior::SetTarget(Vector3 targetPoint) {
    m_bFollow = false;
    m_targetPoint = targetPoint;
    BeginFlight(Distance(position, targetPoint));
}

void ProjectileBehavior::SetFollowTarget(const Ref<UnitEntity>& target) {
    m_target = target;
    m_bFollow = true;
    BeginFlight(target ? Distance(position, target->position) : 0);
}

int ProjectileBehavior::Item(std::string_view key) const {
    const auto found = m_projectileDataMap.find(std::string(key));
    return found == m_projectileDataMap.end() ? 0 : found->second;
}

void ProjectileBehavior::SetItem(std::string_view key, int value) {
    m_projectileDataMap[std::string(key)] = value;
}

void ProjectileBehavior::BeginFlight(float distance) {
    m_bMoveFinish = false;
    m_fElapsedTime = 0;
    m_startPosition = position;
    const float speed = m_fBulletParams / SPEED_UNITS;
    // At a parameter of 30000 the speed is 3, so a distance of 6 takes 2 seconds.
    m_fDoingAllTime = speed > 0 ? distance / speed : 0;
    ++m_iFlight;
}

Vector3 ProjectileBehavior::HitPoint(UnitEntity& unit) const {
    const Ref<IMonsterViewGetInterface> views = m_monsterViewManager.lock();
    return views ? views->GetHitPointPosition(unit) : unit.position;
}

Vector3 ProjectileBehavior::AimPoint(bool atHitPoint) const {
    // Following without a unit falls back to the last fixed point.
    if (!m_bFollow || !m_target) return m_targetPoint;
    return atHitPoint ? HitPoint(*m_target) : m_target->position;
}

void ProjectileBehavior::Turn(Vector3 aim, float step) {
    // A step of 0.02 at turn speed 10 covers a fifth of the turn; the cap at 1 keeps a long step
    // from turning past the aim.
    const float share = std::clamp(step * m_fBulletRotateSpeed, 0.0f, 1.0f);
    if (share <= 0) return;
    Setforward(Lerp(forward(), (aim - position).Normalized(), share));
}

bool ProjectileBehavior::AnnounceUpdate() {
    const int flight = m_iFlight;
    NotifyBackward(&IProjectileBahaviorCallback::Update, *this);
    // A new flight has reset the clock and start point, so the caller's older aim and elapsed time
    // must not move it.
    return IsValid() && flight == m_iFlight;
}

void ProjectileBehavior::FlyLocked(Vector3 aim, float before, bool parabolic) {
    const float total = m_fDoingAllTime;
    if (m_fElapsedTime >= total) {
        Arrive(aim);
        return;
    }
    // Scales the remaining gap by time left after and before the step: with total 2, from 1 to
    // 1.5, half the gap stays. The arrival test above keeps the divisor from being zero.
    Vector3 next = aim + (position - aim) * ((total - m_fElapsedTime) / (total - before));
    if (parabolic) {
        const float fall = m_startPosition.y - aim.y;
        // Replaces the straight-line height: falling from 10 to 0, the shot is at 7.5 at half
        // time, since a quarter of the fall is done.
        next.y = m_startPosition.y - fall * (m_fElapsedTime * m_fElapsedTime) / (total * total);
    }
    position = next;
}

void ProjectileBehavior::FlyDelayed() {
    // The shot stands still until then, 1.5 seconds for 1500, and jumps to wherever the target is
    // at that moment.
    if (m_fElapsedTime >= m_fBulletParams / DELAY_UNITS) Arrive(AimPoint(false));
}

void ProjectileBehavior::Arrive(Vector3 point) {
    position = point;
    // Set before Finish is raised, so that a flight begun by a listener there can clear it again
    // and keep running.
    m_bMoveFinish = true;
    m_endPosition = point;
    NotifyBackward(&IProjectileBahaviorCallback::Finish, *this);
}

void ProjectileThroughBehaviour::SetTarget(Vector3 targetPoint) {
    // The height is replaced before the base measures the distance, so only the horizontal way
    // counts toward the flight time.
    ProjectileBehavior::SetTarget({targetPoint.x, position.y, targetPoint.z});
}

}  // namespace OrvixLogic
