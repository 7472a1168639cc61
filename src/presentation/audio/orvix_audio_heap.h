#pragma once

#include <vector>

#include "framework/containers/orvix_heap.h"
#include "presentation/audio/sound_audio_source.h"

namespace OrvixLogic {

/// The short sounds that are playing, the one that ends first on top.
class OrvixAudioHeap : public OrvixHeap<SoundAudioSource> {
public:
    OrvixAudioHeap() = default;
    explicit OrvixAudioHeap(std::vector<Ref<SoundAudioSource>> sources) : OrvixHeap(std::move(sources)) {}

    void SetVolume(float volume);
    void SetMute(bool mute);
    int count() const { return static_cast<int>(_dataArray.size()); }

    /// Of the sources playing `soundType`, the one that ends first, stopped and out of the heap; on equal end times
    /// the first stored. Null, with an error line, when none plays it.
    Ref<SoundAudioSource> deleteNearestAudio(int soundType);

    /// Every source with its end time, as an error line.
    void print() override;
};

}  // namespace OrvixLogic
