#pragma once

#include <cstdint>
#include <vector>

#include "platform/assets/media.h"
#include "platform/backends/sound_device.h"
#include "support/temp_folder.h"

/// Sample frames a second of what the output writes, in two channels of 16 bits.
inline constexpr int WRITTEN_RATE = 44100;

/// A mono sine tone at 22050 samples a second; `amplitude` is from 0 to 1.
Samples ToneSamples(float hertz, float seconds, float amplitude = 0.5f);

/// The sound output on the library's disk driver, which writes what it plays to a file as a card would play it, in
/// real time. The frame clock follows the wall clock meanwhile. Main thread only; one at a time.
class DiskSound {
public:
    DiskSound();
    DiskSound(const DiskSound&) = delete;
    DiskSound& operator=(const DiskSound&) = delete;
    ~DiskSound();

    /// Runs frames of about 1/60 s, at the wall clock's pace.
    void RunRealSeconds(float seconds);

    /// Closes the output. What it wrote: each frame's left and then its right sample, at `WRITTEN_RATE`.
    std::vector<std::int16_t> Written();

    /// Closes the output. The root mean square of each stretch of `window` seconds from the opening on, from 0
    /// (silence) to 1 (a square wave at full scale).
    std::vector<float> Levels(float window = 0.05f);

private:
    TempFolder m_folder;
    Ref<SoundDevice> m_device;
};
