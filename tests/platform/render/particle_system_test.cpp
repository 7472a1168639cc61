/*
 * Drives a particle system through frames of chosen length and checks how many particles live,
 * where they are and whether the system plays. Each test starts from the fixture's stopped, empty
 * system with no emission, sets what it needs and then calls Play. Frame lengths are binary
 * fractions such as 1/4 and 1/64, so their sums are exact and limits can be tested right at the
 * edge.
 */
#include <gmock/gmock.h>

#include "platform/render/particle_system.h"
#include "platform/scene/scene_object.h"
#include "support/frames.h"

namespace {

/// A system that gives off nothing by itself until a test sets it up; it has been running for no time yet.
class Particles : public testing::Test {
protected:
    Particles() {
        system->SetEmissionRate(0);
        system->Stop(true);
    }

    // Must stay above `system`, whose initializer uses it.
    const Ref<SceneObject> object = SceneObject::Create("Sparks");
    const Ref<ParticleSystem> system = object->AddComponent<ParticleSystem>();
};

TEST_F(Particles, ABurstLivesItsLifetimeAndAStopWithClearingEndsItAtOnce) {
    system->SetBurst(5);
    system->SetStartLifetime(0.5f);
    system->Play();
    // The burst comes within Play itself, before a frame has run.
    EXPECT_EQ(system->ParticleCount(), 5);
    // Without clearing, a stop ends only the emission; the particles live on, so the system is
    // alive but not playing.
    system->Stop();
    RunSeconds(0.25f);
    EXPECT_EQ(system->ParticleCount(), 5);
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_TRUE(system->IsAlive());
    RunSeconds(0.25f);
    // 0.25 + 0.25 reaches the lifetime of 0.5 exactly, and that already ends a particle.
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_FALSE(system->IsAlive());

    system->Play();
    system->Stop(true);
    EXPECT_EQ(system->ParticleCount(), 0);
}

TEST_F(Particles, EmissionKeepsItsRateWhateverTheFrameLengthAndItsLimit) {
    system->SetStartLifetime(100);
    system->SetEmissionRate(10);
    system->SetDuration(100);
    system->Play();
    // 3 * 0.25 + 16 / 64 is one second, hence 10 particles. A frame is due 2.5 or about 0.16 of
    // them, so fractions must carry over from frame to frame.
    RunFrames(3, 0.25f);
    RunFrames(16, 1.0f / 64);
    EXPECT_EQ(system->ParticleCount(), 10);
    // Another second would bring 20, and none die of age within 100 seconds.
    system->SetMaxParticles(12);
    RunSeconds(1);
    EXPECT_EQ(system->ParticleCount(), 12);
}

TEST_F(Particles, OneThatDoesNotLoopStopsAfterItsDurationAndALoopingOneGoesOn) {
    system->SetEmissionRate(4);
    system->SetDuration(1);
    system->SetLooping(false);
    system->Play();
    RunSeconds(1.5f);
    EXPECT_FALSE(system->IsPlaying());
    system->SetLooping(true);
    system->Play();
    RunSeconds(1.5f);
    EXPECT_TRUE(system->IsPlaying());
}

TEST_F(Particles, InWorldSpaceTheyStayBehindWhenTheObjectMovesAndInLocalSpaceTheyGoAlong) {
    system->SetBurst(1);
    system->SetStartSpeed(0);
    system->SetStartLifetime(10);
    system->Play();
    // Changing the space converts the living particles, so that they stay in place in the world.
    system->SetSimulationSpace(SimulationSpace::World);
    object->GetTransform().SetPosition({5, 0, 0});
    EXPECT_EQ(system->GetParticles().at(0).position, Vector3::ZERO);

    system->SetSimulationSpace(SimulationSpace::Local);
    // World 0 seen from an object at 5 is -5. Once the object is at 9, the particle has gone along
    // to 4.
    EXPECT_EQ(system->GetParticles().at(0).position, (Vector3{-5, 0, 0}));
    object->GetTransform().SetPosition({9, 0, 0});
    EXPECT_EQ(object->GetTransform().PointToWorld(system->GetParticles().at(0).position), (Vector3{4, 0, 0}));
}

TEST_F(Particles, ParticlesThatAreWrittenMoveOnAndTheLimitHolds) {
    system->SetMaxParticles(2);
    // The third exceeds the limit and is dropped. The first rises at 4 a second, so 16 / 64 of a
    // second takes it to y = 1.
    system->SetParticles({{{0, 0, 0}, {0, 4, 0}, 0, 1, 1, Color::WHITE}, {}, {}});
    ASSERT_EQ(system->ParticleCount(), 2);
    RunFrames(16, 1.0f / 64);
    const Particle moved = system->GetParticles().at(0);
    EXPECT_FLOAT_EQ(moved.position.y, 1);
    EXPECT_FLOAT_EQ(moved.age, 0.25f);
}

TEST_F(Particles, ASystemSwitchedOffLosesItsParticlesAndPlaysAfreshWhenShownAgain) {
    system->SetBurst(3);
    system->Play();
    object->SetActive(false);
    EXPECT_EQ(system->ParticleCount(), 0);
    RunFrames();
    EXPECT_EQ(system->ParticleCount(), 0);
    // Showing the object plays the system at once, burst included, without a frame.
    object->SetActive(true);
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_EQ(system->ParticleCount(), 3);
}

}  // namespace
