/*
 * Checks the plain geometry of GameUtil: distances and circle and box tests on the ground plane,
 * and a quadratic curve through all three axes.
 */
#include <gmock/gmock.h>

#include "battle/map/game_util.h"

namespace OrvixLogic {
namespace {

TEST(GameUtilTest, CircleCountsItsBoundaryAndIgnoresHeight) {
    // 3² + 4² = 5², so the point lies on the circle.
    EXPECT_TRUE(GameUtil::InRange({3, 50, 4}, {0, -7, 0}, 5));
    EXPECT_FALSE(GameUtil::InRange({3, 0, 4.001f}, {0, 0, 0}, 5));
    EXPECT_FLOAT_EQ(GameUtil::SqrMagnitude({3, 9, 4}, {0, 0, 0}), 25);
    // The offset is (3, 2, 4); counting height would give √29.
    EXPECT_FLOAT_EQ(GameUtil::Distance({4, 1, 6}, {1, -1, 2}), 5);
}

TEST(GameUtilTest, TurnedBoxTestsInItsOwnFrameWithoutItsEdge) {
    const Rotation quarter = Rotation::FromEuler(0, 90, 0);
    const Vector3 half = {2, 0, 5};
    EXPECT_TRUE(GameUtil::InRange({4, 0, 0}, {0, 0, 0}, half, quarter));   // x' = 0, z' = 4.
    EXPECT_FALSE(GameUtil::InRange({0, 0, 4}, {0, 0, 0}, half, quarter));  // x' = −4.
    EXPECT_TRUE(GameUtil::InRange({0, 0, 4}, {0, 0, 0}, half, Rotation::IDENTITY));
    EXPECT_FALSE(GameUtil::InRange({2, 0, 0}, {0, 0, 0}, half, Rotation::IDENTITY));  // On the edge.
    // Offsets 1.5 and 3 are taken from the centre, within 2 and 5.
    EXPECT_TRUE(GameUtil::InRange({11.5f, 9, 13}, {10, 0, 10}, half, Rotation::IDENTITY));
}

TEST(GameUtilTest, BezierBlendsItsThreePoints) {
    // Weights ¼, ½, ¼ give x = 1 + 1 and y = 2.
    EXPECT_EQ(GameUtil::Bezier({0, 0, 0}, {2, 4, 0}, {4, 0, 0}, 0.5f), (Vector3{2, 2, 0}));
    EXPECT_EQ(GameUtil::Bezier({1, 1, 1}, {2, 4, 0}, {4, 0, 0}, 0), (Vector3{1, 1, 1}));
}

}  // namespace
}  // namespace OrvixLogic
