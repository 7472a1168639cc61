#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include "platform/scene/scene_object.h"
#include "presentation/audio/audio_player.h"
#include "support/frames.h"
#include "support/sound_capture.h"
#include "support/test_content.h"

namespace OrvixLogic {
namespace {

using testing::FloatNear;

constexpr int LOW_TRACK = 1, HIGH_TRACK = 2, SHOT = 3;
constexpr float WINDOW = 0.05f;
/// A sine's root mean square at amplitude 0.5, which all three have.
constexpr float TONE_LEVEL = 0.3536f;
/// The default music volume, 0.5, times the half that a faded-in track plays at.
constexpr float MUSIC_LEVEL = TONE_LEVEL * 0.25f;
constexpr float SHOT_LEVEL = TONE_LEVEL * 0.4f;

std::size_t At(float seconds) {
    return static_cast<std::size_t>(seconds / WINDOW);
}

// What a listener hears at a change of track, with a shot at the same moment: the old track fades out to silence
// within a second, the shot stands out at once, and the new track comes in to where the old one was.
TEST(AudioPlayerSoundTest, ACrossFadeAndAShotAsHeard) {
    const TestContent content{{
        {"builtin/@sound/low.wav", WavFile(ToneSamples(330, 1))},
        {"builtin/@sound/high.wav", WavFile(ToneSamples(660, 1))},
        {"builtin/@sound/shot.wav", WavFile(ToneSamples(880, 0.2f))},
    }};
    SceneObject::Create("OrvixClient");
    const Ref<AudioPlayer> player = SceneObject::Create("Player")->AddComponent<AudioPlayer>();
    player->AddFilePathDic(LOW_TRACK, "resources/@sound/low.wav");
    player->AddFilePathDic(HIGH_TRACK, "resources/@sound/high.wav");
    player->AddFilePathDic(SHOT, "resources/@sound/shot.wav");
    player->PlayBGM(LOW_TRACK);
    RunSeconds(2.5f);

    DiskSound output;
    output.RunRealSeconds(0.3f);
    player->PlayBGM(HIGH_TRACK);
    player->PlaySound(SHOT);
    output.RunRealSeconds(3.3f);

    const std::vector<float> levels = output.Levels(WINDOW);
    RecordProperty("levels", fmt::format("{:.3f}", fmt::join(levels, " ")));
    SCOPED_TRACE(fmt::format("levels every {} s: {:.3f}", WINDOW, fmt::join(levels, " ")));
    const auto shot = std::ranges::find_if(levels, [](float level) { return level > MUSIC_LEVEL * 1.4f; });
    ASSERT_NE(shot, levels.end());
    const auto change = static_cast<std::size_t>(shot - levels.begin());
    ASSERT_LT(change + At(2.6f), levels.size());  // The output may lag the wall clock a little.

    EXPECT_THAT(levels[change - 2], FloatNear(MUSIC_LEVEL, 0.01f));
    EXPECT_THAT(levels[change + 1], FloatNear(std::hypot(SHOT_LEVEL, MUSIC_LEVEL), 0.02f));
    EXPECT_THAT(levels[change + At(0.5f)], FloatNear(MUSIC_LEVEL / 4, 0.01f));  // (1 - t)² of the way down.
    const auto dip = std::min_element(levels.begin() + change + At(0.8f), levels.begin() + change + At(1.2f));
    EXPECT_LT(*dip, 0.01f);
    EXPECT_THAT(levels[change + At(1.75f)], FloatNear(MUSIC_LEVEL * 0.75f, 0.01f));
    EXPECT_THAT(levels.back(), FloatNear(MUSIC_LEVEL, 0.01f));
}

}  // namespace
}  // namespace OrvixLogic
