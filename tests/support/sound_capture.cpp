/*
 * Makes test tones and measures what the sound output really played. DiskSound points SDL at its
 * disk driver through the environment, so the opened device writes raw samples into a file. Frames
 * then run in real time, and Written closes the device to read the file back. Sounds to be
 * measured must therefore be played before Written or Levels is called.
 */
#include "support/sound_capture.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <thread>

#include "platform/frame/frame_clock.h"
#include "platform/frame/frame_loop.h"

namespace {

constexpr int TONE_RATE = 22050;
constexpr const char* DRIVER_VARIABLE = "SDL_AUDIODRIVER";
constexpr const char* FILE_VARIABLE = "SDL_DISKAUDIOFILE";
/// What the output is opened with and the disk driver keeps: 16-bit stereo.
constexpr int OUTPUT_CHANNELS = 2;

}  // namespace

// The amplitude is a share of full scale, 0 to 1; above 1 the peaks no longer fit 16 bits. Half a
// second gives 11025 values.
Samples ToneSamples(float hertz, float seconds, float amplitude) {
    Samples samples{1, TONE_RATE, {}};
    const int count = static_cast<int>(std::lround(seconds * TONE_RATE));
    for (int i = 0; i < count; ++i) {
        const double phase = 2 * std::numbers::pi * hertz * i / TONE_RATE;
        samples.values.push_back(static_cast<std::int16_t>(std::lround(amplitude * 32767 * std::sin(phase))));
    }
    return samples;
}

DiskSound::DiskSound() {
    // Both variables must be set before the device opens, as SDL reads them then.
    setenv(DRIVER_VARIABLE, "disk", true);
    setenv(FILE_VARIABLE, (m_folder / "out.raw").c_str(), true);
    FrameClock::FollowWallClock();
    m_device = SoundDevice::Open();
}

DiskSound::~DiskSound() {
    m_device.reset();
    unsetenv(DRIVER_VARIABLE);
    unsetenv(FILE_VARIABLE);
}

void DiskSound::RunRealSeconds(float seconds) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<float>(seconds);
    for (auto last = Clock::now(); last < end;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        const auto now = Clock::now();
        // Passes the time measured, not the 16 ms asked for, since a sleep may last longer.
        FrameLoop::RunFrame(std::chrono::duration<float>(now - last).count());
        last = now;
    }
}

std::vector<std::int16_t> DiskSound::Written() {
    m_device.reset();
    const std::string raw = m_folder.Read("out.raw");
    // Rounds down to whole samples: 5 bytes give 2.
    std::vector<std::int16_t> samples(raw.size() / sizeof(std::int16_t));
    std::memcpy(samples.data(), raw.data(), samples.size() * sizeof samples[0]);
    return samples;
}

std::vector<float> DiskSound::Levels(float window) {
    const std::vector<std::int16_t> samples = Written();
    const std::size_t count = samples.size();
    // Counts the values of both channels. The window must span at least one sample, or the loop
    // below would not advance.
    const auto stretch = static_cast<std::size_t>(window * WRITTEN_RATE) * OUTPUT_CHANNELS;

    std::vector<float> levels;
    // A last stretch shorter than the window is left out.
    for (std::size_t begin = 0; begin + stretch <= count; begin += stretch) {
        double sum = 0;
        for (std::size_t i = begin; i < begin + stretch; ++i) {
            sum += static_cast<double>(samples[i]) * samples[i];
        }
        // Root mean square against full scale: a sine with a peak of 0.5 gives about 0.35, silence
        // 0.
        levels.push_back(static_cast<float>(std::sqrt(sum / static_cast<double>(stretch)) / 32768));
    }
    return levels;
}
