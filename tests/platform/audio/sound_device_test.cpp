#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include "platform/audio/sound_source.h"
#include "platform/scene/scene_object.h"
#include "support/sound_capture.h"

namespace {

using testing::FloatNear;

constexpr float WINDOW = 0.05f;
constexpr float SILENCE = 0.01f;
/// A sine's root mean square at amplitude 0.5.
constexpr float TONE_LEVEL = 0.3536f;

/// How far the lengths of what was heard may be off, since the output may lag the wall clock a little on a busy
/// machine.
constexpr float SECONDS_OFF = 0.15f;

/// The first window at or after `from` that is louder than silence, or `levels.size()`.
std::size_t FirstSound(const std::vector<float>& levels, std::size_t from = 0) {
    while (from < levels.size() && levels[from] <= SILENCE)
        ++from;
    return from;
}

std::size_t FirstSilence(const std::vector<float>& levels, std::size_t from) {
    while (from < levels.size() && levels[from] > SILENCE)
        ++from;
    return from;
}

// What the output played is written to a file, so the levels over time show what a listener heard.
TEST(SoundDeviceTest, OutputCarriesAToneAtItsVolumeForAsLongAsItPlays) {
    DiskSound output;
    const Ref<SoundSource> source = SceneObject::Create("Speaker")->AddComponent<SoundSource>();
    source->SetClip(Make<SoundClip>("tone", ToneSamples(440, 0.6f)));
    source->Play();
    output.RunRealSeconds(0.3f);
    source->SetVolume(0.5f);
    output.RunRealSeconds(0.6f);

    const std::vector<float> levels = output.Levels(WINDOW);
    RecordProperty("levels", fmt::format("{:.3f}", fmt::join(levels, " ")));
    SCOPED_TRACE(fmt::format("levels every {} s: {:.3f}", WINDOW, fmt::join(levels, " ")));
    const std::size_t onset = FirstSound(levels);
    const std::size_t end = FirstSilence(levels, onset);
    ASSERT_LT(onset + 12, levels.size());
    EXPECT_NEAR(static_cast<float>(end - onset) * WINDOW, 0.6f, SECONDS_OFF);
    EXPECT_THAT(levels[onset + 2], FloatNear(TONE_LEVEL, 0.03f));
    EXPECT_THAT(levels[end - 2], FloatNear(TONE_LEVEL / 2, 0.02f));
    EXPECT_EQ(FirstSound(levels, end), levels.size());
}

TEST(SoundDeviceTest, PausedAndStoppedSourcesAreSilent) {
    DiskSound output;
    const Ref<SoundSource> source = SceneObject::Create("Speaker")->AddComponent<SoundSource>();
    source->SetClip(Make<SoundClip>("tone", ToneSamples(440, 0.5f)));
    source->SetLoops(true);
    source->Play();
    output.RunRealSeconds(0.2f);
    source->Pause();
    output.RunRealSeconds(0.3f);
    source->Resume();
    output.RunRealSeconds(0.2f);
    source->Stop();
    output.RunRealSeconds(0.2f);

    const std::vector<float> levels = output.Levels(WINDOW);
    SCOPED_TRACE(fmt::format("levels every {} s: {:.3f}", WINDOW, fmt::join(levels, " ")));
    const std::size_t firstEnd = FirstSilence(levels, FirstSound(levels));
    const std::size_t again = FirstSound(levels, firstEnd);
    const std::size_t secondEnd = FirstSilence(levels, again);
    EXPECT_NEAR(static_cast<float>(again - firstEnd) * WINDOW, 0.3f, SECONDS_OFF);
    EXPECT_NEAR(static_cast<float>(secondEnd - again) * WINDOW, 0.2f, SECONDS_OFF);
    EXPECT_EQ(FirstSound(levels, secondEnd), levels.size());
}

}  // namespace
