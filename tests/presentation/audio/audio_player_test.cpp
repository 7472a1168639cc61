/*
 * Drives an AudioPlayer through simulated frames and reads its SoundSource components to see what
 * plays, from where and how loud. A test wakes a player, asks it for music, short sounds or loops,
 * lets time pass with RunSeconds and then looks at the sources. Music and short sounds are looked
 * for on and below the object "OrvixClient", loops below the player's own object. Volumes and
 * mutes also live in Preferences, which a player reads as it wakes, so a value meant for it has to
 * be stored before Wake.
 */
#include <limits>

#include <gmock/gmock.h>

#include "platform/scene/scene_object.h"
#include "platform/storage/preferences.h"
#include "presentation/audio/audio_player.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/test_content.h"
#include "support/test_module.h"

namespace OrvixLogic {
namespace {

using testing::ElementsAre;
using testing::FloatNear;

constexpr int SECOND_SOUND = 1, HALF_SECOND_SOUND = 2, MISSING_FILE_SOUND = 3, UNREGISTERED_SOUND = 9;
// The length of a test clip is its sample count over this rate: 8000 samples last one second, 4000
// half a second. The times in the tests below rest on that.
constexpr int SAMPLES_A_SECOND = 8000;

struct AudioPlayerTest : testing::Test {
    // Both clips are written before Pack. No none.wav is written, so MISSING_FILE_SOUND has a
    // registered path without a file behind it, while UNREGISTERED_SOUND has no path at all.
    AudioPlayerTest() {
        content.Write("builtin/@sound/second.wav", TestWav(SAMPLES_A_SECOND));
        content.Write("builtin/@sound/half.wav", TestWav(SAMPLES_A_SECOND / 2));
        content.Pack();
    }

    // The player wakes inside AddComponent, as its object is active, so the paths are registered
    // on a player that is already awake. A second call in one test makes a second player, and
    // Instance() then gives the newer one.
    Ref<AudioPlayer> Wake() const {
        const Ref<AudioPlayer> player = SceneObject::Create("Player")->AddComponent<AudioPlayer>();
        player->AddFilePathDic(SECOND_SOUND, "resources/@sound/second.wav");
        player->AddFilePathDic(HALF_SECOND_SOUND, "resources/@sound/half.wav");
        player->AddFilePathDic(MISSING_FILE_SOUND, "resources/@sound/none.wav");
        return player;
    }

    // Takes the first SoundSource on the holder itself, so it relies on the music source sitting
    // there and not on a child.
    Ref<SoundSource> Music() const { return holder->FindComponent<SoundSource>(); }

    /// Of the short sounds, or of the loops below `Player`.
    static std::vector<Ref<SoundSource>> Playing(const SceneObject& parent) {
        std::vector<Ref<SoundSource>> playing;
        for (const Ref<SoundSource>& source : parent.FindComponentsBelow<SoundSource>()) {
            // A source on `parent` itself is left out. For the holder that drops the music, so the
            // count covers the short sounds on its children.
            if (source->IsPlaying() && &source->Owner() != &parent) playing.push_back(source);
        }
        return playing;
    }
    std::size_t PlayingShortSounds() const { return Playing(*holder).size(); }

    TestContent content;
    // Exists before a test body calls Wake, because the player looks for an object of this name as
    // it wakes.
    Ref<SceneObject> holder = SceneObject::Create("OrvixClient");
};

TEST_F(AudioPlayerTest, FirstStartWritesTheDefaultsAndALaterOneAppliesWhatWasStoredUnlessDamaged) {
    const Ref<AudioPlayer> first = Wake();
    EXPECT_EQ(std::tuple(Preferences::GetFloat("MusicVolume"), Preferences::GetFloat("SoundVolume")),
              std::tuple(0.5f, 0.4f));
    EXPECT_TRUE(Preferences::Has("MusicMute") && Preferences::Has("SoundMute"));
    EXPECT_EQ(AudioPlayer::Instance().get(), first.get());

    // NaN stands for the damaged entry. The later player falls back to 0.5 and writes that back
    // over the NaN, while the 0.8 and both mutes are taken as stored.
    Preferences::SetFloat("MusicVolume", std::numeric_limits<float>::quiet_NaN());
    Preferences::SetFloat("SoundVolume", 0.8f);
    Preferences::SetInt("SoundMute", 1);
    Preferences::SetInt("MusicMute", 1);
    const Ref<AudioPlayer> later = Wake();
    EXPECT_EQ(AudioPlayer::Instance().get(), later.get());
    EXPECT_EQ(std::tuple(later->GetMusicVolume(), Preferences::GetFloat("MusicVolume")), std::tuple(0.5f, 0.5f));
    EXPECT_TRUE(later->GetSoundMute() && later->GetMusicMute() &&
                holder->FindComponents<SoundSource>().back()->IsMuted());
    // A muted player still starts the sound, on a source that carries the mute and the stored
    // volume, so Playing finds it.
    later->PlaySound(SECOND_SOUND);
    const Ref<SoundSource> shot = Playing(*holder).at(0);
    EXPECT_EQ(std::tuple(shot->Volume(), shot->IsMuted()), std::tuple(0.8f, true));
}

// The three plays start at 0, 0.25 and 0.5 s, so at 0.75 s they stand at 0.75, 0.5 and 0.25. The
// fourth play rewinds the one at 0.75, which has the least left, and the sorted positions become
// 0, 0.25 and 0.5.
TEST_F(AudioPlayerTest, AFourthPlayOfOneSoundRestartsTheOneEndingFirst) {
    const Ref<AudioPlayer> player = Wake();
    for (int play = 0; play < 3; ++play) {
        player->PlaySound(SECOND_SOUND);
        RunSeconds(0.25f);
    }
    player->PlaySound(SECOND_SOUND);
    std::vector<double> positions;
    for (const Ref<SoundSource>& source : Playing(*holder)) {
        positions.push_back(source->Position());
    }
    std::ranges::sort(positions);
    EXPECT_THAT(positions, ElementsAre(0, 0.25, 0.5));

    // The three end one after the other, and the id may play three times again.
    RunSeconds(0.5f);
    // Half a second on they stand at 0.5, 0.75 and 1, and the last of these is over. The next half
    // second ends the other two.
    EXPECT_EQ(PlayingShortSounds(), 2);
    RunSeconds(0.5f);
    EXPECT_EQ(PlayingShortSounds(), 0);
    // The limit of three counts per id, so two ids played in turn reach six sounds without a
    // restart.
    for (int play = 0; play < 3; ++play) {
        player->PlaySound(HALF_SECOND_SOUND);
        player->PlaySound(SECOND_SOUND);
    }
    EXPECT_EQ(PlayingShortSounds(), 6);
}

TEST_F(AudioPlayerTest, WithAllSourcesBusyNothingPlaysUntilOneHasEnded) {
    const Ref<AudioPlayer> player = Wake();
    // Seven ids share two files. Id 10 gets the half-second clip, so that its three plays end
    // while those of the others go on.
    for (int id = 10; id < 17; ++id) {
        player->AddFilePathDic(id, "resources/@sound/" + std::string(id == 10 ? "half" : "second") + ".wav");
    }
    // Six ids at three plays, the most for one id, make 18 sounds and use up the sources. The play
    // of id 16 is then dropped and takes no source from a running sound.
    for (int id = 10; id < 16; ++id) {
        for (int play = 0; play < 3; ++play) {
            player->PlaySound(id);
        }
    }
    player->PlaySound(16);
    EXPECT_EQ(PlayingShortSounds(), AudioPlayer::s_iMaxSoundsCount);

    // The three plays of id 10 are over after half a second, which frees three sources. Id 16
    // takes one of them, so the count is two below the maximum.
    RunSeconds(0.5f);
    EXPECT_EQ(PlayingShortSounds(), AudioPlayer::s_iMaxSoundsCount - 3);
    player->PlaySound(16);
    EXPECT_EQ(PlayingShortSounds(), AudioPlayer::s_iMaxSoundsCount - 2);
}

// The fade-out lasts one second and runs even when no music was on, here from the full volume of
// 0.8. Halfway it is at 0.25 * 0.8 = 0.2.
TEST_F(AudioPlayerTest, MusicFadesOutAndTheNewTrackInToHalfTheMusicVolume) {
    const Ref<AudioPlayer> player = Wake();
    player->ChangeMusicVolume(0.8f);
    player->PlayBGM(SECOND_SOUND);
    RunSeconds(0.5f);
    EXPECT_THAT(Music()->Volume(), FloatNear(0.25f * 0.8f, 1e-5f));  // (1 - t)² of the way down.
    RunSeconds(0.5f);
    // At the end of the fade-out the new track is already running as a loop, at volume 0, from
    // where the fade-in lifts it.
    EXPECT_TRUE(Music()->IsPlaying() && Music()->Loops());
    EXPECT_EQ(Music()->Volume(), 0);
    RunSeconds(0.75f);
    // 0.375 * 0.8 = 0.3 is three quarters of the final 0.4. The same curve gives 1 - (1 - 0.5)² =
    // 0.75 at its middle, which fits a fade-in of 1.5 s.
    EXPECT_THAT(Music()->Volume(), FloatNear(0.375f * 0.8f, 1e-5f));
    // Five seconds are far more than the one-second clip, so the track is still playing only
    // because it loops.
    RunSeconds(5);
    EXPECT_THAT(Music()->Volume(), FloatNear(0.5f * 0.8f, 1e-6f));
    EXPECT_TRUE(Music()->IsPlaying());
}

TEST_F(AudioPlayerTest, ASecondTrackWithinTheFadeOutFadesOnFromThereAndAloneIsPlayed) {
    const Ref<AudioPlayer> player = Wake();
    player->PlayBGM(SECOND_SOUND);
    RunSeconds(0.5f);
    // With the default volume of 0.5 this is 0.25 * 0.5 = 0.125. The second request starts a new
    // one-second fade from here, so half a second later the volume is 0.125 * 0.25, about 0.031.
    const float reached = Music()->Volume();
    player->PlayBGM(HALF_SECOND_SOUND);
    RunSeconds(0.5f);
    EXPECT_THAT(Music()->Volume(), FloatNear(reached * 0.25f, 1e-5f));
    // One second after the first request its track would have begun. The second request has taken
    // its place, so nothing plays until the new fade-out is over.
    EXPECT_FALSE(Music()->IsPlaying());
    RunSeconds(0.5f);
    EXPECT_EQ(Music()->Clip()->Name(), "half");
}

TEST_F(AudioPlayerTest, MusicWithoutAClipLeavesTheMusicSilent) {
    const LogCapture log;
    const Ref<AudioPlayer> player = Wake();
    player->PlayBGM(SECOND_SOUND);
    RunSeconds(3);
    // Three seconds cover the fade-out and the moment the new track would start. The source then
    // has no clip, so the earlier track cannot come back.
    for (const int id : {MISSING_FILE_SOUND, UNREGISTERED_SOUND}) {
        player->PlayBGM(id);
        RunSeconds(3);
        EXPECT_FALSE(Music()->IsPlaying()) << id;
        EXPECT_EQ(Music()->Clip(), nullptr);
    }
    EXPECT_EQ(log.Count("Can'find audioClip by ID ,id is 9"), 1);

    player->PlayBGM(HALF_SECOND_SOUND);
    RunSeconds(3);
    EXPECT_TRUE(Music()->IsPlaying());
    // Stopping works at once and without a fade, as no frame runs before the check.
    player->StopBGM();
    EXPECT_FALSE(Music()->IsPlaying());
}

TEST_F(AudioPlayerTest, ShortSoundsWithoutAClipPlayNothing) {
    const LogCapture log;
    const Ref<AudioPlayer> player = Wake();
    player->PlaySound(MISSING_FILE_SOUND);
    player->PlaySound(UNREGISTERED_SOUND);
    // A loop with an unknown id logs the same message as a short sound, which makes two with the
    // PlaySound call above. The id with a missing file does not log this one.
    player->PlayPersistSound(player->GetPersistId(), UNREGISTERED_SOUND);
    EXPECT_EQ(PlayingShortSounds(), 0);
    EXPECT_TRUE(Playing(player->Owner()).empty());
    EXPECT_EQ(log.Count("Can'find audioClip by ID ,id is 9"), 2);
}

TEST_F(AudioPlayerTest, AStoppedLoopFadesOutWhileTheNextPlaysOnAnotherSource) {
    const Ref<AudioPlayer> player = Wake();
    const int first = player->GetPersistId();
    player->PlayPersistSound(first, HALF_SECOND_SOUND);
    const Ref<SoundSource> firstSource = Playing(player->Owner()).at(0);
    // The stop starts a fade of half a second and the source keeps playing meanwhile, so the
    // second loop has to get another one. Keys count up from 1 and are not reused here.
    player->StopPersistSound(first);
    const int second = player->GetPersistId();
    player->PlayPersistSound(second, HALF_SECOND_SOUND);
    EXPECT_EQ(std::tuple(first, second), std::tuple(1, 2));
    EXPECT_EQ(Playing(player->Owner()).size(), 2);

    // Halfway through the fade the curve leaves a quarter of the default sound volume: 0.25 * 0.4
    // = 0.1.
    RunSeconds(0.25f);
    EXPECT_THAT(firstSource->Volume(), FloatNear(0.25f * 0.4f, 1e-5f));
    RunSeconds(0.25f);
    EXPECT_FALSE(firstSource->IsPlaying());
    EXPECT_EQ(Playing(player->Owner()).size(), 1);
    // Once its fade is over the first source is free again, and the next loop gets it rather than
    // a new one.
    player->PlayPersistSound(player->GetPersistId(), SECOND_SOUND);
    EXPECT_TRUE(firstSource->IsPlaying());
}

// If the second stop freed the source again, it would be on offer twice, and the two loops started
// afterwards would share it. One source would then play where two are expected.
TEST_F(AudioPlayerTest, StoppingALoopTwiceWithinItsFadeFreesItsSourceOnce) {
    const Ref<AudioPlayer> player = Wake();
    const int key = player->GetPersistId();
    player->PlayPersistSound(key, HALF_SECOND_SOUND);
    player->StopPersistSound(key);
    RunSeconds(0.25f);
    player->StopPersistSound(key);
    RunSeconds(1);

    for (int loop = 0; loop < 2; ++loop) {
        player->PlayPersistSound(player->GetPersistId(), HALF_SECOND_SOUND);
    }
    EXPECT_EQ(Playing(player->Owner()).size(), 2);
}

TEST_F(AudioPlayerTest, PausedLoopsGoOnWhereTheyStoppedAndAreMutedWithTheRest) {
    const Ref<AudioPlayer> player = Wake();
    const int key = player->GetPersistId();
    player->PlayPersistSound(key, SECOND_SOUND);
    const Ref<SoundSource> loop = Playing(player->Owner()).at(0);
    RunSeconds(0.25f);
    // The mute is set while the loop is paused and has to reach it all the same. The second that
    // passes must not move the position, which is still 0.25 when the loop goes on.
    player->PausePersistSound(key);
    player->SetSoundMute(true);
    RunSeconds(1);
    EXPECT_TRUE(loop->IsPaused() && loop->IsMuted());
    player->ContinuePersistSound(key);
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_EQ(loop->Position(), 0.25);
    EXPECT_EQ(Preferences::GetInt("SoundMute"), 1);
}

TEST_F(AudioPlayerTest, WithoutTheHolderObjectTheSoundsPlayOnThePlayersOwn) {
    const LogCapture log;
    // The holder has to go before Wake, since that is when the player looks for it and logs that
    // it is absent.
    holder->DestroyNow();
    const Ref<AudioPlayer> player = Wake();
    EXPECT_TRUE(log.Has("no object \"OrvixClient\""));
    player->PlaySound(SECOND_SOUND);
    EXPECT_EQ(Playing(player->Owner()).size(), 1);
    player->PlayBGM(HALF_SECOND_SOUND);
    // Waits beyond the one-second fade-out, after which the track starts. The music source is now
    // on the player's own object, with the short sounds below it.
    RunSeconds(1.5f);
    EXPECT_TRUE(player->Owner().FindComponent<SoundSource>()->IsPlaying());
}

TEST_F(AudioPlayerTest, APlayerThatHasNotWokenPlaysNothing) {
    const Ref<SceneObject> asleep = SceneObject::Create("Asleep");
    // Comes before AddComponent: on an active object the component would wake at once. Asleep, it
    // does not become the Instance, and the calls below must pass without a source to act on.
    asleep->SetActive(false);
    const Ref<AudioPlayer> player = asleep->AddComponent<AudioPlayer>();
    player->AddFilePathDic(SECOND_SOUND, "resources/@sound/second.wav");
    player->ChangeMusicVolume(0.2f);
    player->SetMusicMute(true);
    player->PlayBGM(SECOND_SOUND);
    player->StopBGM();
    player->PlaySound(SECOND_SOUND);
    player->PlayPersistSound(player->GetPersistId(), SECOND_SOUND);
    EXPECT_EQ(AudioPlayer::Instance(), nullptr);
    EXPECT_TRUE(Playing(*asleep).empty() && Playing(*holder).empty());
}

TEST_F(AudioPlayerTest, TheModuleRegistersPlaysAndMutesThroughTheInstance) {
    // The returned reference is dropped, as the module reaches the player through Instance().
    Wake();
    RunInModule(R"(
        local player = OrvixLogic.AudioPlayer.Instance()
        player:AddFilePathDic(20, "resources/@sound/half.wav")
        player:PlaySound(20)
        player:PlayPersistSound(player:GetPersistId(), 20)
        player:SetSoundMute(true)
        assert(player:GetSoundMute())
    )");
    // Id 20 was started once as a short sound and once as a loop, so there is one source on each
    // side. The mute came after both had started and still shows on the running loop.
    EXPECT_EQ(PlayingShortSounds(), 1);
    EXPECT_TRUE(Playing(AudioPlayer::Instance()->Owner()).at(0)->IsMuted());
}

}  // namespace
}  // namespace OrvixLogic
