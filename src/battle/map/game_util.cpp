/*
 * Answers distance, range and overlap questions with plain arithmetic on x and z. The distance and
 * round range tests share one squared-distance helper, while the box test turns the point instead
 * of the box. The sphere queries go to the manager that owns the units; the box query walks the
 * monster list here and puts the live ones through the box test. No state is kept between calls.
 */
#include "battle/map/game_util.h"

#include <cmath>

#include "battle/game_manager.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_health.h"
#include "combat/monsters/monster_manager.h"
#include "combat/towers/tower_manager.h"

namespace OrvixLogic {

namespace {

// `EulerAngles` is read as degrees while `std::cos` and `std::sin` take radians: 90 becomes about
// 1.5708.
constexpr float DEGREES_TO_RADIANS = 0.017453292f;
/// How much further than asked an overlap query reaches.
constexpr float OVERLAP_SLACK = 1;

/// The squared distance on the ground plane, x and z only. The range and distance tests compute it here and not through
/// `SqrMagnitude`: a range test runs for every monster of every tower's query, and each operation it calls adds its
/// slot test.
float GroundSquaredDistance(Vector3 a, Vector3 b) {
    const float x = a.x - b.x;
    const float z = a.z - b.z;
    return x * x + z * z;
}

}  // namespace

bool GameUtil::InRange(Vector3 a, Vector3 b, float range) {
    // Comparing squares avoids the root. Points 3 apart in x and 4 in z give 25, which is inside a
    // range of 5 and outside one of 4.9, whose square is 24.01.
    return GroundSquaredDistance(a, b) <= range * range;
}

bool GameUtil::InRange(Vector3 point, Vector3 center, Vector3 halfExtents, Rotation rotation) {
    const float angle = rotation.EulerAngles().y * DEGREES_TO_RADIANS;
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    const Vector3 offset = point - center;
    // Turns the point about the centre, so that the box can be tested as if it were not turned. At
    // 90 degrees an offset of 2 in x and 0 in z becomes 0 and 2: a box with half extents 1 by 3
    // then holds the point, which it would not do unturned.
    const float x = center.x + offset.x * cosine - offset.z * sine;
    const float z = center.z + offset.x * sine + offset.z * cosine;
    // The comparisons are strict, so a half extent of 0 in x or z holds no point at all.
    return center.x - halfExtents.x < x && x < center.x + halfExtents.x && center.z - halfExtents.z < z &&
           z < center.z + halfExtents.z;
}

float GameUtil::SqrMagnitude(Vector3 a, Vector3 b) {
    return GroundSquaredDistance(a, b);
}

float GameUtil::Distance(Vector3 mPoint, Vector3 point) {
    return std::sqrt(GroundSquaredDistance(mPoint, point));
}

Vector3 GameUtil::Bezier(Vector3 p0, Vector3 p1, Vector3 p2, float t) {
    const float u = 1 - t;
    // The three weights add up to 1: at `t` = 0.5 they are 0.25, 0.5 and 0.25. `t` is not clamped;
    // 0 gives `p0` and 1 gives `p2`.
    return p0 * (u * u) + p1 * (t * 2 * u) + p2 * (t * t);
}

int GameUtil::OverlapSphere_Monster(Vector3 point, float radius, RangeQueryBuffer& results) {
    MonsterManager* monsters = GameManager::Instance().Get<MonsterManager>();
    return monsters ? monsters->OverlapSphere_Monster(point, radius, results) : 0;
}

int GameUtil::OverlapSphere_Tower(Vector3 point, float radius, RangeQueryBuffer& results) {
    TowerManager* towers = GameManager::Instance().Get<TowerManager>();
    return towers ? towers->OverlapSphere_Tower(point, radius, results) : 0;
}

int GameUtil::OverlapBox_Monster(Vector3 point, Vector3 halfExtents, RangeQueryBuffer& results, Rotation rotation) {
    MonsterManager* monsters = GameManager::Instance().Get<MonsterManager>();
    if (!monsters) return 0;
    const Vector3 reach = {halfExtents.x + OVERLAP_SLACK, halfExtents.y, halfExtents.z + OVERLAP_SLACK};
    const std::vector<Ref<MonsterBehavior>>& live = monsters->GetAllMonster();
    std::size_t count = 0;
    // Stops at the end of the list or when the buffer is full, whichever comes first. Monsters
    // later in the list are then left out, however near they are.
    for (std::size_t index = 0; index < live.size() && count < results.size(); ++index) {
        const Ref<MonsterBehavior>& monster = live[index];
        // The order matters: null and invalid entries are skipped before `Health()` is called on
        // them.
        if (!monster || !monster->IsValid() || !monster->Health()->IsAlive()) continue;
        if (InRange(monster->position, point, reach, rotation)) results[count++] = monster;
    }
    return static_cast<int>(count);
}

}  // namespace OrvixLogic
