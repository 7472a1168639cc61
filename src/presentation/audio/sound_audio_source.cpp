/*
 * Wraps one scene sound source and works out when its clip will end, on the real-time clock.
 * SetAudioClip has to come before Play, which reads the clip's length.
 */
#include "presentation/audio/sound_audio_source.h"

#include "platform/frame/frame_clock.h"
#include "platform/scene/scene_object.h"

namespace OrvixLogic {

SoundAudioSource::SoundAudioSource(SceneObject& parent)
    : m_audioSource(parent.CreateChild("Audio")->AddComponent<SoundSource>()) {
    m_audioSource->SetEnabled(false);
    m_audioSource->SetEnabled(true);
}

std::string SoundAudioSource::clipName() const {
    const Ref<SoundClip>& clip = m_audioSource->Clip();
    return clip ? clip->Name() : "";
}

bool SoundAudioSource::isPlaying() const {
    // Either condition ends the sound: the source has stopped by itself, or the end time has
    // passed.
    return m_audioSource->IsPlaying() && m_endTime > FrameClock::RealTime();
}

void SoundAudioSource::SetAudioClip(const Ref<SoundClip>& clip, float volume, int id) {
    m_audioSource->SetClip(clip);
    m_audioSource->SetVolume(volume);
    m_audioSource->SetLoops(false);
    m_SoundType = id;
}

void SoundAudioSource::Play() {
    const Ref<SoundClip>& clip = m_audioSource->Clip();
    // A clip of 2 s played at 10 ends at 12. Without a clip the end is now, so the source counts
    // as ended at once.
    m_endTime = (Exists(clip) ? clip->Length() : 0) + FrameClock::RealTime();
    m_audioSource->Play();
}

void SoundAudioSource::Stop() {
    m_audioSource->Stop();
    // The sound id stays, as the player still needs it to lower the count.
    m_endTime = 0;
}

int SoundAudioSource::CompareTo(const Object& other) const {
    const float otherEnd = static_cast<const SoundAudioSource&>(other).m_endTime;
    return m_endTime < otherEnd ? 1 : m_endTime > otherEnd ? -1 : 0;
}

}  // namespace OrvixLogic
