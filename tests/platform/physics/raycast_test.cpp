/*
 * Casts rays at boxes placed in a scene and checks which collider is hit, where and how far away.
 * Box builds an object with a collider at a given pose, and most rays fall straight down, so that
 * heights can be subtracted by hand. The cases cover layers, reach, triggers, transforms and rays
 * that start inside a box.
 */
#include <gmock/gmock.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene_object.h"

namespace {

constexpr float FAR = 100;

/// A box collider on an object of its own, at a pose in the world.
Ref<BoxCollider> Box(Vector3 position, Vector3 size, Rotation rotation = Rotation::IDENTITY, int layer = 0) {
    const Ref<SceneObject> object = SceneObject::Create("Box");
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetRotation(rotation);
    object->SetLayer(layer);
    const Ref<BoxCollider> collider = object->AddComponent<BoxCollider>();
    collider->SetSize(size);
    return collider;
}

const Ray DOWN_AT_2_3 = {{2, 5, 3}, Vector3::DOWN};

TEST(RaycastTest, DownwardRayHitsTheGroundsTopFace) {
    // Centred at -0.5 and 1 high, the ground has its top at y = 0, which is 5 below the ray's
    // origin.
    const Ref<BoxCollider> ground = Box({0, -0.5f, 0}, {10, 1, 10});

    const std::optional<RaycastHit> hit = Physics::Raycast(DOWN_AT_2_3, FAR);

    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ground.get());
    EXPECT_TRUE(NearlyEqual(hit->point, {2, 0, 3}));
    EXPECT_FLOAT_EQ(hit->distance, 5);
}

TEST(RaycastTest, NearestColliderInTheMaskWithinReachIsHit) {
    const Ref<BoxCollider> ground = Box({0, -0.5f, 0}, {10, 1, 10});
    // Its top is at y = 2.5, nearer than the ground's. It lies on layer 3, which the mask ~(1 <<
    // 3) leaves out.
    const Ref<BoxCollider> roof = Box({0, 2, 0}, {10, 1, 10}, Rotation::IDENTITY, 3);

    EXPECT_EQ(Physics::Raycast(DOWN_AT_2_3, FAR)->collider, roof.get());
    EXPECT_EQ(Physics::Raycast(DOWN_AT_2_3, FAR, ~(1 << 3))->collider, ground.get());
    // The ground is 5 away and a reach of 2 ends above it, at y = 3.
    EXPECT_FALSE(Physics::Raycast(DOWN_AT_2_3, 2, ~(1 << 3)));
    EXPECT_FALSE(Physics::Raycast({{2, 5, 3}, Vector3::UP}, FAR));
    EXPECT_FALSE(Physics::Raycast({{2, 5, 3}, Vector3::ZERO}, FAR));

    // Rays pass through triggers, so the ground is hit again.
    roof->SetIsTrigger(true);
    EXPECT_EQ(Physics::Raycast(DOWN_AT_2_3, FAR)->collider, ground.get());
}

TEST(RaycastTest, BoxesTurnScaleAndSwitchOffWithTheirObjects) {
    // Long along x; turned a quarter about y it runs along z, and no longer lies under x = 4.
    const Ref<BoxCollider> beam = Box({0, 0, 0}, {10, 1, 1}, Rotation::FromEuler(0, 90, 0));
    EXPECT_FALSE(Physics::Raycast({{4, 5, 0}, Vector3::DOWN}, FAR));
    // The turned beam reaches from z = -5 to 5, and its top is half its height of 1.
    EXPECT_TRUE(NearlyEqual(Physics::Raycast({{0, 5, 4}, Vector3::DOWN}, FAR)->point, {0, 0.5f, 4}));

    beam->GetTransform().SetLocalScale({1, 4, 1});
    // The scale applies to the box's size: 1 * 4 / 2 = 2.
    EXPECT_TRUE(NearlyEqual(Physics::Raycast({{0, 5, 4}, Vector3::DOWN}, FAR)->point, {0, 2, 4}));

    beam->Owner().SetActive(false);
    EXPECT_FALSE(Physics::Raycast({{0, 5, 4}, Vector3::DOWN}, FAR));
}

TEST(RaycastTest, RayFromInsideHitsAtItsOrigin) {
    // The returned reference is dropped; the scene keeps the box.
    Box({0, 0, 0}, {2, 2, 2});
    const std::optional<RaycastHit> hit = Physics::Raycast({{0.5f, 0.5f, 0}, Vector3::DOWN}, FAR);
    ASSERT_TRUE(hit);
    // The hit is the origin itself, not the face at y = -1 where the ray leaves, 1.5 further on.
    EXPECT_EQ(hit->distance, 0);
    EXPECT_TRUE(NearlyEqual(hit->point, {0.5f, 0.5f, 0}));
}

}  // namespace
