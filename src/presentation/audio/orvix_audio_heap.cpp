/*
 * Adds to the heap of playing short sounds what the audio player needs: volume and mute for the
 * sources in it, and taking out the one with a given id that ends first.
 */
#include "presentation/audio/orvix_audio_heap.h"

#include <fmt/format.h>

#include "platform/frame/frame_clock.h"

namespace OrvixLogic {

void OrvixAudioHeap::SetVolume(float volume) {
    for (const Ref<SoundAudioSource>& source : _dataArray) {
        source->SetVolume(volume);
    }
}

void OrvixAudioHeap::SetMute(bool mute) {
    for (const Ref<SoundAudioSource>& source : _dataArray) {
        source->SetMute(mute);
    }
}

Ref<SoundAudioSource> OrvixAudioHeap::deleteNearestAudio(int soundType) {
    Ref<SoundAudioSource> nearest;
    // The heap is ordered by end time and not by id, so the whole array is searched. For ends at
    // 12, 10 and 11 with the same id, the one at 10 is taken.
    for (const Ref<SoundAudioSource>& source : _dataArray) {
        if (source->soundType() == soundType && (!nearest || source->endTime() < nearest->endTime())) nearest = source;
    }
    if (!nearest) {
        ODebug::LogError(fmt::format("音频缓存数据错误。{}", soundType), true);
        return nullptr;
    }
    // Stopping resets the end time to 0, so the source has to be played again before it is pushed
    // back.
    nearest->Stop();
    delete_(*nearest);
    return nearest;
}

void OrvixAudioHeap::print() {
    const Ref<SoundAudioSource> top = getTop();
    std::string text = fmt::format("Now Time is {}", FrameClock::RealTime());
    // An empty heap has no top, and the text is then just the time.
    if (top) {
        text += fmt::format("\nTop:{},endTime:{},isPlaying:{}", top->clipName(), top->endTime(),
                            top->isPlaying() ? "true\n" : "false\n");
    }
    for (std::size_t index = 0; index < _dataArray.size(); ++index) {
        text +=
            fmt::format("{}: {}, endTime:{};\n", index, _dataArray[index]->clipName(), _dataArray[index]->endTime());
    }
    ODebug::LogError(text);
}

}  // namespace OrvixLogic
