/*
 * Checks how PathSimulation turns a travelled distance into a point and a facing, and how PathData
 * keeps its curves in step with its waypoints. Corner and BentCorner build a fresh path on each
 * call, so a test can damage its own copy. Most simulation tests walk such a path, while one
 * builds it from the children of a transform. The cache tests depend on the order of their calls,
 * since earlier answers are reused until ClearCache.
 */
#include <cmath>
#include <stdexcept>

#include <gmock/gmock.h>

#include "battle/map/path_simulation.h"
#include "platform/scene/scene_object.h"

namespace OrvixLogic {
namespace {

const float ROOT5 = std::sqrt(5.0f);

/// (0,0,0) to (10,0,0) to (10,0,10), on an object of the scene.
Ref<PathData> Corner() {
    const Ref<PathData> data = SceneObject::Create("Corner")->AddComponent<PathData>();
    data->m_points = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
    data->m_lengths = {10, 10};
    data->m_totalLength = 20;
    return data;
}

/// The corner with segment 0 bent out through (2,0,1) and (8,0,1).
Ref<PathData> BentCorner() {
    const Ref<PathData> data = Corner();
    // Two inner points split the segment into three chords, hence three lengths: √5, 6 and √5. The
    // segment length and the total below have to grow with them.
    data->m_bezierDatas.push_back({0, {}, {{2, 0, 1}, {8, 0, 1}}, {ROOT5, 6, ROOT5}});
    data->m_lengths[0] = 6 + 2 * ROOT5;
    data->m_totalLength = data->m_lengths[0] + 10;
    return data;
}

// The expected point and facing at a distance along the path.
struct Spot {
    float distance;
    Vector3 point;
    Vector3 forward;
};

// Expected values are compared with a tolerance, but GetPoint must match the point of GetTransform
// exactly, so both have to calculate it alike.
void ExpectSpots(PathSimulation& path, std::initializer_list<Spot> spots) {
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.distance);
        Vector3 point, pointAlone;
        Rotation rotation;
        path.GetTransform(spot.distance, point, rotation);
        path.GetPoint(spot.distance, pointAlone);
        EXPECT_TRUE(NearlyEqual(point, spot.point)) << point.x << " " << point.y << " " << point.z;
        EXPECT_TRUE(NearlyEqual(rotation.Forward(), spot.forward));
        EXPECT_EQ(pointAlone, point);
    }
}

TEST(PathSimulationTest, StraightSegmentsGivePointAndFacingAlongThem) {
    PathSimulation path(*Corner());
    ExpectSpots(path, {
                          {5, {5, 0, 0}, Vector3::RIGHT},
                          {10, {10, 0, 0}, Vector3::RIGHT},  // The end of a segment stays on it.
                          {15, {10, 0, 5}, Vector3::FORWARD},
                          {25, {10, 0, 10}, Vector3::FORWARD},  // Past the end: the last waypoint.
                          {-2, {-2, 0, 0}, Vector3::RIGHT},
                      });
    EXPECT_EQ(path.Length(), 20);
    EXPECT_EQ(path.PathWps().size(), 3u);

    Vector3 point, byDistance;
    Rotation rotation, byDistanceRotation;
    // Progress is a share of the whole length: 0.5 × 20 = 10.
    path.GetTransformByProgress(0.5f, point, rotation);
    path.GetTransform(10, byDistance, byDistanceRotation);
    EXPECT_EQ(point, byDistance);
    EXPECT_EQ(rotation, byDistanceRotation);
}

TEST(PathSimulationTest, CurvedSegmentWalksItsSamples) {
    PathSimulation path(*BentCorner());
    const Vector3 outwards = Vector3{2, 0, 1} / ROOT5;
    // Distance 1 lies on the first chord. √5 + 3 is 3 into the middle one, so x = 2 + 3 = 5. The
    // third uses up the whole curve and goes 5 into the straight segment.
    ExpectSpots(path, {
                          {1, {0.8944272f, 0, 0.4472136f}, outwards},
                          {ROOT5 + 3, {5, 0, 1}, Vector3::RIGHT},
                          {6 + 2 * ROOT5 + 5, {10, 0, 5}, Vector3::FORWARD},
                          // Past the end the facing is straight from the second-last waypoint, curve or not.
                          {100, {10, 0, 10}, Vector3::FORWARD},
                      });
}

TEST(PathSimulationTest, LocatingADistanceCountsSegmentsAndTheRemainder) {
    PathSimulation path(*Corner());
    struct Case {
        float distance;
        int index;
        float remainder;
    };
    // The distance is replaced by what is left after the passed segments. 10 stays on segment 0,
    // while 10.5 leaves 0.5 on segment 1. 23 passes both segments, so the index becomes 2, one
    // past the last segment, with 3 left over. A negative distance comes back unchanged.
    for (const Case& c : {Case{5, 0, 5}, Case{10, 0, 10}, Case{10.5f, 1, 0.5f}, Case{23, 2, 3}, Case{-1, 0, -1}}) {
        // Starts at a wrong value, so the call has to set the index even when the answer is 0.
        int index = 7;
        float distance = c.distance;
        path.CalculateIndexAndDistance_Path(index, distance);
        EXPECT_EQ(index, c.index) << c.distance;
        EXPECT_FLOAT_EQ(distance, c.remainder) << c.distance;
    }
}

TEST(PathSimulationTest, CacheSharesTheFirstAnswerOfAKey) {
    PathSimulation path(*Corner());
    Vector3 point;
    Rotation rotation;
    // With 100 steps per unit, 5.004 and 5.009 share key 500, so the second call returns the first
    // point. Rounding to the nearest step would separate them. NearlyEqual has to tell 0.005 apart
    // for this to prove anything.
    path.GetTransformCache(5.004f, point, rotation, 100);
    path.GetTransformCache(5.009f, point, rotation, 100);
    EXPECT_TRUE(NearlyEqual(point, {5.004f, 0, 0}));

    // A point that only the point cache holds is computed again for a facing, and overwritten.
    path.GetPointCache(12.001f, point, 100);
    path.GetTransformCache(12.009f, point, rotation, 100);
    EXPECT_TRUE(NearlyEqual(point, {10, 0, 2.009f}));
    // Reads key 1200 again, which now holds the point for 12.009 instead of the one for 12.001.
    path.GetPointCache(12.0f, point, 100);
    EXPECT_TRUE(NearlyEqual(point, {10, 0, 2.009f}));

    // The same key is then calculated anew from 5.009.
    path.ClearCache();
    path.GetTransformCache(5.009f, point, rotation, 100);
    EXPECT_TRUE(NearlyEqual(point, {5.009f, 0, 0}));
}

TEST(PathSimulationTest, PathsThatCannotBeWalkedAreRefused) {
    const Ref<PathData> one = Corner();
    one->m_points.resize(1);
    // Emptied too, so that the lengths still fit one point and the lack of a second point is the
    // only fault.
    one->m_lengths.clear();
    EXPECT_THROW(PathSimulation{*one}, std::invalid_argument);

    const Ref<PathData> short_lengths = Corner();
    // Three waypoints need two lengths; one is left.
    short_lengths->m_lengths.pop_back();
    EXPECT_THROW(PathSimulation{*short_lengths}, std::invalid_argument);

    const Ref<PathData> twice = BentCorner();
    // Two curves on the same segment.
    twice->m_bezierDatas.push_back(twice->m_bezierDatas.front());
    EXPECT_THROW(PathSimulation{*twice}, std::invalid_argument);

    const Ref<PathData> bare = BentCorner();
    // The curve keeps its lengths but has no points to walk through.
    bare->m_bezierDatas.front().m_bezierPoints.clear();
    EXPECT_THROW(PathSimulation{*bare}, std::invalid_argument);

    const Ref<SceneObject> lone = SceneObject::Create("Lone");
    // One child gives a single waypoint, too few for a segment.
    lone->CreateChild("Only");
    EXPECT_THROW(PathSimulation{lone->GetTransform()}, std::invalid_argument);
}

TEST(PathSimulationTest, PathFromChildrenIsStraight) {
    const Ref<SceneObject> root = SceneObject::Create("Root");
    root->CreateChild("A")->GetTransform().SetPosition({0, 0, 0});
    root->CreateChild("B")->GetTransform().SetPosition({3, 0, 4});
    root->CreateChild("C")->GetTransform().SetPosition({3, 0, 10});
    PathSimulation path(root->GetTransform());
    // The segments measure 5 and 6. Distance 8 is therefore 3 into the second, at z = 4 + 3.
    EXPECT_FLOAT_EQ(path.Length(), 11);
    Vector3 point;
    path.GetPoint(8, point);
    EXPECT_TRUE(NearlyEqual(point, {3, 0, 7}));
}

TEST(PathDataTest, EditingMovesTheCurvesWithTheirWaypoints) {
    const Ref<PathData> data = BentCorner();
    // A second curve, on segment 1, shows that editing moves more than the first one.
    data->m_bezierDatas.push_back({1, {}, {{11, 0, 5}}, {5, 5}});

    data->Insert(1, {5, 0, -1});
    EXPECT_EQ(data->m_points.size(), 4u);
    EXPECT_EQ(data->m_points[1], (Vector3{5, 0, -1}));
    EXPECT_EQ(data->m_bezierDatas[0].m_index, 1);  // From segment index − 1 on, curves move up.
    EXPECT_EQ(data->m_bezierDatas[1].m_index, 2);

    // The curve on segment 1 goes, and the one on segment 2 drops to 1.
    data->RemovePoint(1);  // Takes the curve that started there along.
    ASSERT_EQ(data->m_bezierDatas.size(), 1u);
    EXPECT_EQ(data->m_bezierDatas[0].m_index, 1);

    data->AddBezier({3, {}, {{1, 1, 1}}, {1, 1}});  // Past the last waypoint: refused.
    // No curve sits on segment 5 and there is no waypoint 9, so both calls change nothing.
    data->RemoveBezier(5);
    data->RemovePoint(9);
    EXPECT_EQ(data->m_bezierDatas.size(), 1u);
    EXPECT_EQ(data->m_points.size(), 3u);
    // After the insertion and the removal there is still one length fewer than waypoints, as
    // PathSimulation demands.
    EXPECT_EQ(data->m_lengths.size(), 2u);
}

}  // namespace
}  // namespace OrvixLogic
