#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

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

/// The frames of one sound in what the output wrote, from its first sample that is not silent to after its last.
struct Stretch {
    std::size_t begin = 0, end = 0;
    std::size_t Frames() const { return end - begin; }
};

/// The sounds in the left channel of what was written, each set apart from the next by at least 5 ms of silence.
std::vector<Stretch> SoundsIn(const std::vector<std::int16_t>& written) {
    constexpr std::size_t GAP = WRITTEN_RATE / 200;
    std::vector<Stretch> sounds;
    for (std::size_t frame = 0; frame < written.size() / 2; ++frame) {
        if (written[frame * 2] == 0) continue;
        if (sounds.empty() || frame - sounds.back().end >= GAP) sounds.push_back({frame, frame});
        sounds.back().end = frame + 1;
    }
    return sounds;
}

std::string Describe(const std::vector<Stretch>& sounds) {
    std::string text = "sounds at frames:";
    for (const Stretch& sound : sounds) {
        text += fmt::format(" {}..{} ({})", sound.begin, sound.end, sound.Frames());
    }
    return text;
}

/// The root mean square of the left channel from `seconds` after `begin` for `span` seconds, as `Levels` gives it.
float LevelAt(const std::vector<std::int16_t>& written, std::size_t begin, float seconds, float span) {
    const auto first = begin + static_cast<std::size_t>(seconds * WRITTEN_RATE);
    const auto count = static_cast<std::size_t>(span * WRITTEN_RATE);
    double sum = 0;
    for (std::size_t frame = first; frame < first + count && frame * 2 < written.size(); ++frame) {
        sum += static_cast<double>(written[frame * 2]) * written[frame * 2];
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(count)) / 32768);
}

/// Samples that hold one value, so that the sound they make starts and ends with a sample that is not silent.
Samples Steady(int channels, int rate, int frames) {
    return {channels, rate, std::vector<std::int16_t>(static_cast<std::size_t>(frames * channels), 8000)};
}

/// Runs frames until the source has played its clip, and a little longer.
void RunUntilEnded(DiskSound& output, const SoundSource& source) {
    for (int frame = 0; frame < 300 && source.IsPlaying(); ++frame) {
        output.RunRealSeconds(0.016f);
    }
    // What the mixer holds still goes out after the source's clock has ended; a busy machine writes it late.
    output.RunRealSeconds(0.25f);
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

// A shot is loud for its first moments only. The source may have been played a while before the output looks, as in a
// long frame: the output still begins it at its first sample.
TEST(SoundDeviceTest, AShortSoundIsHeardWholeFromItsFirstSample) {
    Samples shot = ToneSamples(880, 0.02f);
    const Samples tail = ToneSamples(880, 0.1f, 0.05f);
    shot.values.insert(shot.values.end(), tail.values.begin(), tail.values.end());
    const std::size_t shotFrames = shot.values.size() * WRITTEN_RATE / static_cast<std::size_t>(shot.rate);

    DiskSound output;
    const Ref<SoundSource> source = SceneObject::Create("Speaker")->AddComponent<SoundSource>();
    source->SetClip(Make<SoundClip>("shot", shot));
    output.RunRealSeconds(0.1f);
    source->Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    output.RunRealSeconds(0.3f);
    EXPECT_FALSE(source->IsPlaying());

    const std::vector<std::int16_t> written = output.Written();
    const std::vector<Stretch> sounds = SoundsIn(written);
    SCOPED_TRACE(Describe(sounds));
    ASSERT_EQ(sounds.size(), 1);
    EXPECT_NEAR(static_cast<double>(sounds[0].Frames()), static_cast<double>(shotFrames), WRITTEN_RATE / 1000.0);
    EXPECT_THAT(LevelAt(written, sounds[0].begin, 0.002f, 0.015f), FloatNear(TONE_LEVEL, 0.03f));
    EXPECT_THAT(LevelAt(written, sounds[0].begin, 0.04f, 0.05f), FloatNear(TONE_LEVEL / 10, 0.005f));
}

// A frame may last longer than a short sound: one played that much before the output looks is still heard, whole.
TEST(SoundDeviceTest, ASoundShorterThanTheFrameItWasPlayedInIsHeard) {
    constexpr int RATE = 22050, FRAMES = 513;
    DiskSound output;
    const Ref<SoundSource> source = SceneObject::Create("Speaker")->AddComponent<SoundSource>();
    source->SetClip(Make<SoundClip>("click", Steady(1, RATE, FRAMES)));
    output.RunRealSeconds(0.05f);
    source->Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    output.RunRealSeconds(0.3f);
    EXPECT_FALSE(source->IsPlaying());

    const std::vector<Stretch> sounds = SoundsIn(output.Written());
    SCOPED_TRACE(Describe(sounds));
    ASSERT_EQ(sounds.size(), 1);
    EXPECT_EQ(sounds[0].Frames(), static_cast<std::size_t>(FRAMES * WRITTEN_RATE / RATE));
}

// The output converts each clip to its own rate and channels: every sample of the clip is heard, however many there
// are and whatever their rate.
TEST(SoundDeviceTest, AConvertedClipKeepsItsLengthToTheFrame) {
    struct Case {
        int channels, rate, frames;
    };
    const std::vector<Case> cases{
        {1, 22050, 513}, {1, 22050, 4417}, {2, 22050, 1024}, {2, 44100, 2999}, {1, 11025, 3001}};
    DiskSound output;
    const Ref<SoundSource> source = SceneObject::Create("Speaker")->AddComponent<SoundSource>();
    output.RunRealSeconds(0.05f);
    for (const Case& each : cases) {
        source->SetClip(Make<SoundClip>("steady", Steady(each.channels, each.rate, each.frames)));
        source->Play();
        RunUntilEnded(output, *source);
    }

    const std::vector<Stretch> sounds = SoundsIn(output.Written());
    SCOPED_TRACE(Describe(sounds));
    ASSERT_EQ(sounds.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(sounds[i].Frames(), static_cast<std::size_t>(cases[i].frames * WRITTEN_RATE / cases[i].rate))
            << cases[i].channels << " channels at " << cases[i].rate;
    }
}

// A loop begins again right after its clip's last sample.
TEST(SoundDeviceTest, ALoopRepeatsAtItsClipsLength) {
    constexpr int RATE = 22050, FRAMES = 4411, BEAT = 220;
    Samples clip{1, RATE, std::vector<std::int16_t>(FRAMES)};
    std::fill_n(clip.values.begin(), BEAT, std::int16_t{8000});

    DiskSound output;
    const Ref<SoundSource> source = SceneObject::Create("Speaker")->AddComponent<SoundSource>();
    source->SetClip(Make<SoundClip>("beat", clip));
    source->SetLoops(true);
    source->Play();
    output.RunRealSeconds(1);

    const std::vector<Stretch> sounds = SoundsIn(output.Written());
    SCOPED_TRACE(Describe(sounds));
    ASSERT_GE(sounds.size(), 4);
    for (std::size_t i = 1; i + 1 < sounds.size(); ++i) {
        EXPECT_EQ(sounds[i].begin - sounds[i - 1].begin, static_cast<std::size_t>(FRAMES * WRITTEN_RATE / RATE))
            << "round " << i;
    }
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
