#pragma once

#include <string>

#include "framework/containers/orvix_heap.h"
#include "platform/audio/sound_source.h"

class SceneObject;

namespace OrvixLogic {

/// One of the audio player's pooled sources for short sounds, on a child "Audio" of its own. It knows when its clip
/// ends, so that the player's heap can put the one that ends first on top.
class SoundAudioSource : public Object, public ICompareFind {
public:
    /// Makes the child "Audio" below `parent`, at its origin.
    explicit SoundAudioSource(SceneObject& parent);

    /// Real seconds since the start at which the clip ends; 0 while stopped.
    float endTime() const { return m_endTime; }
    void SetendTime(float value) { m_endTime = value; }
    int soundType() const { return m_SoundType; }
    /// Empty without a clip.
    std::string clipName() const;
    bool isPlaying() const;

    /// Does not loop.
    void SetAudioClip(const Ref<SoundClip>& clip, float volume, int id);
    void Play();
    void Stop();
    void SetVolume(float volume) { m_audioSource->SetVolume(volume); }
    void SetMute(bool mute) { m_audioSource->SetMuted(mute); }

    /// 1 when this ends earlier than `other`, -1 when later, 0 at the same time.
    int CompareTo(const Object& other) const override;
    bool FindTo(const Object& other) const override { return &other == this; }

private:
    float m_endTime = 0;
    int m_SoundType = 0;
    Ref<SoundSource> m_audioSource;
};

}  // namespace OrvixLogic
