/*
 * Pins down the conventions of the math types, which other code depends on without restating them:
 * handedness, the order of turns, the range of angles, and the results for degenerate input.
 * Expected values are small enough to work out by hand. Computed vectors are compared through
 * Near, with a tolerance, while exact comparison is kept for results that must come back
 * unrounded, such as a reached target or a fallback.
 */
#include <gtest/gtest.h>

#include "platform/math/convex_hull.h"
#include "platform/math/matrix4.h"

namespace {

testing::AssertionResult Near(Vector3 actual, Vector3 expected) {
    if (Distance(actual, expected) < 1e-3f) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got " << actual.x << ", " << actual.y << ", " << actual.z;
}

TEST(Rotation, TurnsLeftHandedAndAppliesZThenXThenY) {
    EXPECT_TRUE(Near(Rotation::FromEuler(0, 90, 0).Forward(), Vector3::RIGHT));
    EXPECT_TRUE(Near(Rotation::FromEuler(90, 0, 0).Forward(), Vector3::DOWN));
    EXPECT_TRUE(Near(Rotation::FromEuler(0, 0, 90).Right(), Vector3::UP));
    // The turn about z takes right to up, and the one about x then takes up to forward. With x
    // first, right would stay put and end as up.
    EXPECT_TRUE(Near(Rotation::FromEuler(90, 0, 90).Right(), Vector3::FORWARD));
    EXPECT_TRUE(Near(Rotation::FromEuler(90, 90, 0).Up(), Vector3::RIGHT));
}

TEST(Rotation, SurvivesTheWayThroughEulerAnglesAndAxes) {
    for (const float x : {0.f, 30.f, 90.f, 170.f, -90.f}) {
        for (const float y : {0.f, 45.f, 180.f, -135.f}) {
            for (const float z : {0.f, 60.f, 180.f}) {
                const Rotation rotation = Rotation::FromEuler(x, y, z);
                // Compares the rotations and not the angles: at x = 90 the turns about y and z
                // share an axis, so different angles can describe the same rotation.
                EXPECT_LT(AngleBetween(rotation, Rotation::FromEuler(rotation.EulerAngles())), 0.01f);
                EXPECT_LT(AngleBetween(rotation, Rotation::Looking(rotation.Forward(), rotation.Up())), 0.01f);
            }
        }
    }
    // Angles come back without a sign here: -135 + 360 = 225.
    EXPECT_TRUE(Near(Rotation::FromEuler(0, -135, 0).EulerAngles(), {0, 225, 0}));
}

TEST(Rotation, DegenerateDirectionsGiveUsableResults) {
    EXPECT_EQ(Vector3::ZERO.Normalized(), Vector3::ZERO);
    EXPECT_EQ(AngleBetween(Vector3::ZERO, Vector3::UP), 0);
    EXPECT_EQ(OntoPlane(Vector3::ONE, Vector3::ZERO), Vector3::ONE);
    EXPECT_EQ(Rotation::Looking(Vector3::ZERO), Rotation::IDENTITY);
    EXPECT_EQ(Rotation::AroundAxis(Vector3::ZERO, 30), Rotation::IDENTITY);
    EXPECT_TRUE(Near(Rotation::Looking(Vector3::UP).Forward(), Vector3::UP));
    for (const Vector3 direction : {Vector3::UP, Vector3::RIGHT, Vector3{1, 2, 3}}) {
        // Opposite directions have a zero cross product, which gives no axis, so a perpendicular
        // one has to be found in another way.
        EXPECT_TRUE(Near(Rotation::Between(direction, -direction) * direction, -direction));
    }
}

TEST(Rotation, InterpolatesTheShorterWayRound) {
    const Rotation from = Rotation::FromEuler(0, 350, 0);
    const Rotation to = Rotation::FromEuler(0, 70, 0);
    // From 350 to 70 the short way is 80 degrees through 0. A quarter of it is 20, so 370, read as
    // 10; half gives 30, and a limit of 30 degrees gives 20.
    EXPECT_NEAR(Slerp(from, to, 0.25f).EulerAngles().y, 10, 1e-3);
    EXPECT_NEAR(Lerp(from, to, 0.5f).EulerAngles().y, 30, 1e-3);
    EXPECT_NEAR(TurnTowards(from, to, 30).EulerAngles().y, 20, 1e-3);
    EXPECT_EQ(TurnTowards(from, to, 100), to);
    // Unlike the angles read from a rotation, this result is not wrapped: 350 + 20 stays 370.
    EXPECT_FLOAT_EQ(LerpAngle(350, 70, 0.25f), 370);
}

TEST(Vector, MovesTowardsATargetWithoutPassingIt) {
    EXPECT_TRUE(Near(MoveTowards(Vector3::ZERO, {3, 0, 4}, 2.5f), {1.5f, 0, 2}));
    EXPECT_EQ(MoveTowards(Vector3::ZERO, {3, 0, 4}, 6), (Vector3{3, 0, 4}));
    EXPECT_EQ(MoveTowards(Vector3::ONE, Vector3::ONE, 0), Vector3::ONE);
}

TEST(Matrix, ScalesThenRotatesThenMovesAndCanBeUndone) {
    const Matrix4 matrix = Matrix4::Compose({10, 0, 0}, Rotation::FromEuler(0, 90, 0), {1, 1, 2});
    // Forward is (0, 0, 1): scaling makes it (0, 0, 2), the turn (2, 0, 0) and the move (12, 0,
    // 0). Another order would give another point.
    EXPECT_TRUE(Near(matrix.ApplyToPoint(Vector3::FORWARD), {12, 0, 0}));
    EXPECT_TRUE(Near(matrix.Inverse().ApplyToPoint({12, 0, 0}), Vector3::FORWARD));
    // A scale of zero cannot be undone; the inverse then sends the point to zero instead of to
    // infinities.
    EXPECT_EQ(Matrix4::Compose({}, {}, Vector3::ZERO).Inverse().ApplyToPoint(Vector3::ONE), Vector3::ZERO);

    // With a 90 degree view the half height equals the depth, so at depth 10 a height of 10 is the
    // upper edge. Division by w brings both that edge and the far plane to 1.
    const Vector4 farTop = Matrix4::Perspective(90, 2, 1, 10) * Vector4{0, 10, 10, 1};
    EXPECT_TRUE(Near(farTop.XYZ() / farTop.w, {0, 1, 1}));
}

TEST(ConvexHull, KeepsTheOutermostCornersAnticlockwise) {
    using Points = std::vector<Vector2>;
    // Hulls are compared in order, so the starting corner counts as well as the direction. Points
    // along an edge, such as (2, 0), are dropped, and a line leaves its two ends.
    const struct {
        const char* what;
        Points points;
        Points hull;
    } CASES[] = {
        {"inner, repeated and collinear points",
         {{2, 2}, {0, 0}, {4, 0}, {2, 0}, {4, 4}, {0, 4}, {4, 4}, {1, 3}},
         {{0, 0}, {4, 0}, {4, 4}, {0, 4}}},
        {"a triangle given clockwise", {{0, 0}, {0, 3}, {3, 0}}, {{0, 0}, {3, 0}, {0, 3}}},
        {"points on one line", {{0, 0}, {2, 2}, {1, 1}, {3, 3}}, {{0, 0}, {3, 3}}},
        {"one point", {{1, 1}, {1, 1}}, {{1, 1}}},
        {"none", {}, {}},
    };
    for (const auto& [what, points, hull] : CASES) {
        EXPECT_EQ(ConvexHull(points), hull) << what;
    }
}

}  // namespace
