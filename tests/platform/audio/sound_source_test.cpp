/*
 * Drives sound sources through simulated frames, with no output device created, and checks the
 * playhead, the play and pause state, and the voices they offer to an output. Time passes only
 * where a test calls `RunSeconds` or `RunFrames`, so positions can be compared almost exactly.
 * Where an output matters, the test plays its part by hand: it reads `SoundSource::Voices()` and
 * hands a voice's take back through `SoundSource::Joined`. The list of voices is shared by the
 * sources, so tests with two sources rely on their order in it.
 */
#include <gmock/gmock.h>

#include "platform/assets/stores/folder_store.h"
#include "platform/audio/sound_source.h"
#include "platform/frame/application.h"
#include "platform/scene/scene_object.h"
#include "support/frames.h"
#include "support/sound_capture.h"
#include "support/test_content.h"

namespace {

using testing::DoubleNear;

/// Half a second of tone.
Ref<SoundClip> HalfSecondClip() {
    return Make<SoundClip>("tone", ToneSamples(440, 0.5f));
}

struct SoundSourceTest : testing::Test {
    Ref<SoundSource> source = SceneObject::Create("Speaker")->AddComponent<SoundSource>();
};

TEST_F(SoundSourceTest, KeepsTimeWithoutADeviceAndEndsWithItsClip) {
    source->SetClip(HalfSecondClip());
    source->Play();
    RunSeconds(0.25f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_THAT(source->Position(), DoubleNear(0.25, 1e-6));
    // The two quarters add up to the clip's 0.5 s. Reaching the end also takes the playhead back
    // to 0 rather than leaving it at 0.5.
    RunSeconds(0.25f);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Position(), 0);
}

TEST_F(SoundSourceTest, LoopGoesRoundUntilStopped) {
    source->SetClip(HalfSecondClip());
    source->SetLoops(true);
    source->Play();
    // Two whole rounds of 0.5 s and 0.125 s of the third, which is where the playhead must stand.
    RunSeconds(1.125f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_THAT(source->Position(), DoubleNear(0.125, 1e-6));
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(SoundSourceTest, PauseHoldsThePlayheadAndResumeGoesOnFromIt) {
    source->SetClip(HalfSecondClip());
    source->Play();
    RunSeconds(0.125f);
    source->Pause();
    // Four times the clip's length, so a clock that still ran during the pause would have ended
    // the clip.
    RunSeconds(2);
    EXPECT_TRUE(source->IsPaused() && !source->IsPlaying());
    EXPECT_THAT(source->Position(), DoubleNear(0.125, 1e-6));
    source->Resume();
    RunSeconds(0.25f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_THAT(source->Position(), DoubleNear(0.375, 1e-6));
    // Completes 0.125 + 0.25 + 0.125 = 0.5 s of playing time; the 2 s spent paused don't count.
    RunSeconds(0.125f);
    EXPECT_FALSE(source->IsPlaying() || source->IsPaused());
}

TEST_F(SoundSourceTest, SourcesPlayingWhenTheApplicationPausesGoOnWhenItResumes) {
    const Ref<SoundSource> paused = SceneObject::Create("Paused")->AddComponent<SoundSource>();
    for (const Ref<SoundSource>& each : {source, paused}) {
        each->SetClip(HalfSecondClip());
        each->Play();
    }
    // Paused by its own call before the application pauses, so the application's resume must not
    // set it going.
    paused->Pause();
    RunSeconds(0.125f);
    Application::AnnouncePause(true);
    // Longer than the clip: the position checked below stays at 0.125 only if the application's
    // pause stops the source's clock.
    RunSeconds(5);
    EXPECT_TRUE(source->IsPaused());
    Application::AnnouncePause(false);
    EXPECT_TRUE(source->IsPlaying() && paused->IsPaused());
    EXPECT_THAT(source->Position(), DoubleNear(0.125, 1e-6));
}

TEST_F(SoundSourceTest, NothingPlaysWithoutAClipOrARunningSource) {
    source->Play();
    EXPECT_FALSE(source->IsPlaying());

    // A clip without samples counts as nothing to play, just like no clip.
    source->SetClip(Make<SoundClip>("empty", Samples()));
    source->Play();
    EXPECT_FALSE(source->IsPlaying());

    source->SetClip(HalfSecondClip());
    source->SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());

    source->SetEnabled(true);
    source->Play();
    // Deactivating the owner ends the playing for good; activating it again doesn't take it up.
    source->Owner().SetActive(false);
    source->Owner().SetActive(true);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(SoundSourceTest, VoicesAreTheSourcesHeardWithTheirGainAndTake) {
    const Ref<SoundSource> other = SceneObject::Create("Other")->AddComponent<SoundSource>();
    source->SetClip(HalfSecondClip());
    other->SetClip(HalfSecondClip());
    // A volume above 1 reaches the output as a gain of 1, as the first voice shows.
    source->SetVolume(3);
    source->Play();
    other->SetVolume(0.5f);
    other->SetMuted(true);
    other->Play();
    // A paused source stays in the list, marked as paused. Its gain is 0 and not 0.5, because
    // muting overrides the volume.
    other->Pause();
    const std::uint32_t firstTake = SoundSource::Voices().at(0).take;

    // Playing a source again while it plays starts a new take. The changed number is how an output
    // can tell the restart from the same sound going on.
    source->Play();
    const std::vector<SoundVoice> voices = SoundSource::Voices();
    ASSERT_EQ(voices.size(), 2);
    EXPECT_EQ(std::tuple(voices[0].source, voices[0].gain, voices[0].paused),
              std::tuple(source->InstanceId(), 1, false));
    EXPECT_NE(voices[0].take, firstTake);
    EXPECT_EQ(std::tuple(voices[1].gain, voices[1].paused), std::tuple(0, true));

    // Stopping and destroying each take a source out of the list, so no voice is left over from
    // either.
    other->Stop();
    source->Owner().DestroyNow();
    EXPECT_TRUE(SoundSource::Voices().empty());
}

// An output that begins a source later than it was played, or a loop at the start of a round, sets the source's time
// to what is heard: it ends, or goes round, that much later.
TEST_F(SoundSourceTest, AnOutputThatJoinsATakeSetsItsTime) {
    const Ref<SoundSource> loop = SceneObject::Create("Loop")->AddComponent<SoundSource>();
    for (const Ref<SoundSource>& each : {source, loop}) {
        each->SetClip(HalfSecondClip());
        each->Play();
    }
    loop->SetLoops(true);
    loop->Play();
    RunSeconds(0.125f);
    const std::vector<SoundVoice> unheard = SoundSource::Voices();
    ASSERT_EQ(unheard.size(), 2);
    EXPECT_FALSE(unheard[0].joined || unheard[1].joined);

    SoundSource::Joined(source->InstanceId(), unheard[0].take + 1, 0);  // A take that is over: nothing.
    EXPECT_THAT(source->Position(), DoubleNear(0.125, 1e-6));
    // Sets the playhead back from 0.125 to 0, so the 0.5 s clip now ends 0.5 s from here and not
    // 0.375 s.
    SoundSource::Joined(source->InstanceId(), unheard[0].take, 0);
    SoundSource::Joined(loop->InstanceId(), unheard[1].take, 0.25);
    EXPECT_TRUE(SoundSource::Voices().at(0).joined);
    // The source reaches 0.375 and still plays. The loop goes from 0.25 to 0.625, which is 0.125
    // into its next round.
    RunSeconds(0.375f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_THAT(source->Position(), DoubleNear(0.375, 1e-6));
    EXPECT_THAT(loop->Position(), DoubleNear(0.125, 1e-6));
    RunSeconds(0.125f);
    EXPECT_FALSE(source->IsPlaying());

    loop->Pause();
    // Joining a paused take moves its playhead to 0 but doesn't resume it, so the second that
    // follows leaves it there.
    SoundSource::Joined(loop->InstanceId(), unheard[1].take, 0);
    RunSeconds(1);
    EXPECT_TRUE(loop->IsPaused());
    EXPECT_EQ(loop->Position(), 0);
    // The new take has not been joined by an output yet, so the mark doesn't carry over from the
    // last one. The other source has ended, which leaves the loop at index 0.
    loop->Play();
    EXPECT_FALSE(SoundSource::Voices().at(0).joined);
}

// A frame longer than a clip ends the clip before an output has looked: the output is still given it, once, to play
// whole, while the source has ended as it would without one. One left unheard for more frames than that is not.
TEST_F(SoundSourceTest, AClipThatRanOutBeforeAnOutputLookedIsAVoiceUntilJoined) {
    const Ref<SoundSource> stale = SceneObject::Create("Stale")->AddComponent<SoundSource>();
    stale->SetClip(HalfSecondClip());
    stale->Play();
    // The first frame of 0.75 s outlasts the 0.5 s clip and the second uses up the time in which
    // it is still offered, so only `source` is listed later.
    RunFrames(2, 0.75f);
    source->SetClip(HalfSecondClip());
    source->Play();
    RunFrames(1, 0.75f);
    EXPECT_FALSE(source->IsPlaying());
    const std::vector<SoundVoice> unheard = SoundSource::Voices();
    ASSERT_EQ(unheard.size(), 1);
    // The voice reports the clip's end, 0.5, and not the 0.75 s that the frame lasted.
    EXPECT_EQ(std::tuple(unheard[0].source, unheard[0].position, unheard[0].joined),
              std::tuple(source->InstanceId(), 0.5, false));

    // Takes the voice off the list without starting the source again.
    SoundSource::Joined(source->InstanceId(), unheard[0].take, 0);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Position(), 0);
    EXPECT_TRUE(SoundSource::Voices().empty());

    source->Play();
    RunFrames(1, 0.75f);
    // Stopping also withdraws a clip that ran out unheard, so an output isn't given it afterwards.
    source->Stop();
    EXPECT_TRUE(SoundSource::Voices().empty());
}

TEST(SoundSourceContentTest, ContentSetsTheClipAndHowItPlays) {
    const TestContent content{{
        {"builtin/beep.wav", TestWav(4000)},
        {"builtin/Speaker.prefab",
         R"({"SoundSource": {"clip": "beep.wav", "volume": 0.25, "loop": true, "mute": true}})"},
    }};
    const Ref<SoundSource> source =
        BuiltInStore()->Load<SceneObject>("Speaker")->Instantiate()->FindComponent<SoundSource>();
    // Ends the test here if the clip was not found, since the next check reads through it.
    ASSERT_TRUE(source->Clip());
    EXPECT_EQ(std::tuple(source->Clip()->Length(), source->Volume(), source->Loops(), source->IsMuted()),
              std::tuple(0.5f, 0.25f, true, true));
}

}  // namespace
