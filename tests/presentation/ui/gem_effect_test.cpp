/*
 * Puts particles by hand into the system of a GemEffect and steps frames to see when they fly to
 * the target and what the effect reports. SetUp loads a small scene and calls Init with the
 * target, a limit of 20 particles and a pause of 0.5 s. Burst then sets particles with chosen
 * lifetimes, and after RunSeconds a test reads their positions through Moved or what the callbacks
 * have recorded.
 */
#include <gmock/gmock.h>

#include "platform/assets/stores/scene_loader.h"
#include "platform/scene/scenes.h"
#include "presentation/ui/gem_effect.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/test_content.h"

namespace {

using testing::ElementsAre;

/// An effect at the origin whose particles stand still, and a target 10 units to the right.
class GemEffects : public testing::Test {
protected:
    void SetUp() override {
        // With a rate and a start speed of 0 the system adds and moves nothing by itself, so the
        // particles come from Burst and a change of place is the effect's work.
        m_content.Write("builtin/gems.prax", R"({"children": {
            "Effect": {"ParticleSystem": {"rate": 0, "startSpeed": 0, "looping": false}, "GemEffect": "."},
            "Target": {"position": [10, 0, 0]}}})");
        m_content.Pack();
        ASSERT_TRUE(SceneLoader::Load("gems"));
        gem = Scenes::FindObject("Effect")->FindComponent<GemEffect>();
        gem->Init(Share(&Scenes::FindObject("Target")->GetTransform()), 20, 0.5f);
    }

    /// Particles at the origin that live this long.
    void Burst(const std::vector<float>& lifetimes) const {
        std::vector<Particle> particles;
        for (const float lifetime : lifetimes) {
            Particle particle;
            particle.lifetime = lifetime;
            particles.push_back(particle);
        }
        gem->lizi->SetParticles(particles);
    }

    /// How many are farther than `distance` from the origin.
    int Moved(float distance = 0.01f) const {
        int count = 0;
        for (const Particle& particle : gem->lizi->GetParticles()) {
            count += particle.position.Length() > distance;
        }
        return count;
    }

    Ref<GemEffect> gem;

private:
    TestContent m_content;
};

TEST_F(GemEffects, ParticlesAreDrawnInOnlyAfterThePauseAndOnlyNearTheirEnd) {
    EXPECT_EQ(gem->lizi->MaxParticles(), 20);
    Burst({0.8f, 0.8f, 0.8f, 3, 3});
    // At 0.4 s the pause of 0.5 s still holds. At 0.65 s the three short particles have 0.15 s
    // left and have moved, while the two long ones, with 2.35 s left, stand still.
    RunSeconds(0.4f);
    EXPECT_EQ(Moved(), 0);
    RunSeconds(0.25f);
    EXPECT_EQ(Moved(), 3);
    // At 0.75 s, with 0.05 s left, the short ones must be past the middle of the 10 units.
    RunSeconds(0.1f);
    for (const Particle& particle : gem->lizi->GetParticles()) {
        if (particle.lifetime < 1) {
            EXPECT_GT(particle.position.x, 5);
        }
    }
    RunSeconds(3);
    EXPECT_EQ(gem->lizi->ParticleCount(), 0);
    EXPECT_FALSE(gem->isFly);
}

TEST_F(GemEffects, TheScreenHearsEachFrameWithFewerParticlesAndThenTheEndOnce) {
    std::vector<std::string> heard;
    gem->particleChangedAction = [&] { heard.push_back(std::to_string(gem->parNumber)); };
    gem->endAction = [&] { heard.push_back("end"); };
    // Six particles start and nothing is reported for that. Three end at 0.6 s, which leaves 3,
    // one at 0.7 s leaves 2, and the last two go together, so 1 is skipped and 0 comes before the
    // end.
    Burst({0.6f, 0.6f, 0.6f, 0.7f, 0.8f, 0.8f});
    RunSeconds(2);
    EXPECT_THAT(heard, ElementsAre("3", "2", "0", "end"));

    const LogCapture log;
    Scenes::FindObject("Target")->AddComponent<GemEffect>()->Init(nullptr, 5, 0);
    EXPECT_TRUE(log.Has("has no particle system"));
}

TEST_F(GemEffects, OneWithoutATargetSaysSoAndStillEnds) {
    const LogCapture log;
    bool ended = false;
    gem->endAction = [&] { ended = true; };
    // Calls Init a second time, now without a target and with a shorter pause. A screen waiting
    // for endAction must still hear it once the particles are gone.
    gem->Init(nullptr, 5, 0.1f);
    EXPECT_TRUE(log.Has("has no target to fly to"));
    Burst({0.6f, 0.6f});
    RunSeconds(1);
    EXPECT_TRUE(ended);
}

}  // namespace
