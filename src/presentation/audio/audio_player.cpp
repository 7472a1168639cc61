/*
 * Turns sound ids into clips and plays them on three kinds of sources: one for music, a fixed pool
 * for short sounds, and loop sources that are reused once freed. Fades are only set up by the
 * calls from outside; OnFrame moves them on and takes ended short sounds back. A short source is
 * either in the unused list or in the heap, and the count per id has to change along with it.
 * OnCreate fills the pool, so no short sound plays before it.
 */
#include "presentation/audio/audio_player.h"

#include <cmath>

#include <fmt/format.h>

#include "framework/logging/odebug.h"
#include "platform/core/log_sink.h"
#include "platform/core/process_state.h"
#include "platform/frame/frame_clock.h"
#include "platform/scene/component_types.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scenes.h"
#include "platform/storage/preferences.h"
#include "resources/orvix_resource_mgr.h"

namespace OrvixLogic {

namespace {

const ComponentRegistration<AudioPlayer> registration;
const ResetHook resetInstance(ResetStage::Game, [] { AudioPlayer::SetInstance(nullptr); });

constexpr std::string_view HOLDER_NAME = "OrvixClient";
constexpr std::string_view MUSIC_VOLUME_KEY = "MusicVolume", SOUND_VOLUME_KEY = "SoundVolume";
constexpr std::string_view MUSIC_MUTE_KEY = "MusicMute", SOUND_MUTE_KEY = "SoundMute";
constexpr float DEFAULT_MUSIC_VOLUME = 0.5f, DEFAULT_SOUND_VOLUME = 0.4f;

constexpr float MUSIC_FADE_OUT_SECONDS = 1, MUSIC_FADE_IN_SECONDS = 1.5f;
/// A new track comes in at half the music volume, and stays there.
constexpr float MUSIC_SCALE_AFTER_FADE_IN = 0.5f;
constexpr float LOOP_FADE_OUT_SECONDS = 0.5f;

/// A source made for the player, on a child "Audio" of `parent`.
Ref<SoundSource> MakeSource(SceneObject& parent) {
    const Ref<SoundSource> source = parent.AddComponent<SoundSource>();
    source->SetEnabled(false);
    source->SetEnabled(true);
    return source;
}

/// A damaged preference file may hold anything.
float StoredVolume(std::string_view key, float otherwise) {
    const float volume = Preferences::GetFloat(key, otherwise);
    // Only NaN and infinity are replaced; a finite volume is passed on whatever its range.
    if (std::isfinite(volume)) return volume;
    ODebug::LogError(fmt::format("The preference \"{}\" holds no volume; {} is used.", key, otherwise));
    return otherwise;
}

}  // namespace

Link<AudioPlayer> AudioPlayer::s_instance;

Ref<SoundClip> AudioPlayer::GetAudioClip(int id) {
    // The test is for the entry, not for a clip, so a failed load is not tried again at each play.
    // An unregistered id gets no entry and works once its name is added.
    if (const auto cached = m_audioClipDic.find(id); cached != m_audioClipDic.end()) return cached->second;
    const auto name = m_filePathDic.find(id);
    if (name == m_filePathDic.end()) {
        LogSink::Error(fmt::format("Can'find audioClip by ID ,id is {}", id));
        return nullptr;
    }
    return m_audioClipDic[id] =
               OrvixResourceMgr::Instance().LoadResource<SoundClip>(name->second, ResourceCacheType::rctRefAdd);
}

void AudioPlayer::ChangeMusicVolume(float volume) {
    m_fMusicVolume = volume;
    // Sets the source anew from the unchanged scale: with scale 0.5, a new volume of 0.6 gives
    // 0.3. A running fade goes on undisturbed, since it moves the scale and not the volume.
    SetMusicScale(m_fMusicScale);
    Preferences::SetFloat(MUSIC_VOLUME_KEY, volume);
}

void AudioPlayer::ChangeSoundVolume(float volume) {
    m_fSoundVolume = volume;
    // The heap and the unused list together hold the whole pool, so both are needed to reach a
    // source whether or not it plays.
    m_usingAudioSource->SetVolume(volume);
    for (const Ref<SoundAudioSource>& source : m_unusedAudioSource) {
        source->SetVolume(volume);
    }
    for (const Ref<SoundSource>& source : m_allpersistAudiosources) {
        source->SetVolume(volume);
    }
    Preferences::SetFloat(SOUND_VOLUME_KEY, volume);
}

void AudioPlayer::SetMusicMute(bool mute) {
    m_musicSource->SetMuted(mute);
    m_bMusicMute = mute;
    Preferences::SetInt(MUSIC_MUTE_KEY, mute ? 1 : 0);
}

void AudioPlayer::SetSoundMute(bool mute) {
    // Idle sources are muted as well, because PlaySound does not set the mute when it takes one.
    m_usingAudioSource->SetMute(mute);
    for (const Ref<SoundAudioSource>& source : m_unusedAudioSource) {
        source->SetMute(mute);
    }
    for (const Ref<SoundSource>& source : m_allpersistAudiosources) {
        source->SetMuted(mute);
    }
    m_bSoundMute = mute;
    Preferences::SetInt(SOUND_MUTE_KEY, mute ? 1 : 0);
}

void AudioPlayer::PlayBGM(int id) {
    // Starting from the current scale avoids a jump when a fade is cut short. A second call during
    // the fade out replaces the waiting track and begins a new fade of 1 s from there.
    m_musicTweener = MusicFade{SoundFade(m_fMusicScale, 0, MUSIC_FADE_OUT_SECONDS), id};
}

void AudioPlayer::StopBGM() {
    // Dropping the fade also drops the track waiting in it, which would otherwise start after the
    // stop.
    m_musicTweener.reset();
    m_musicSource->Stop();
}

void AudioPlayer::PlaySound(int id) {
    const Ref<SoundClip> clip = GetAudioClip(id);
    if (!clip || m_unusedAudioSource.empty()) return;

    int& playing = m_AudioSourceTypeCount[id];
    // Three plays of one id raise its count from 0 to 3; the fourth goes on to the restart below.
    if (playing < MAX_SOURCES_OF_ONE_SOUND) {
        const Ref<SoundAudioSource> source = m_unusedAudioSource.back();
        source->SetAudioClip(clip, m_fSoundVolume, id);
        source->Play();
        // Pushed after Play, which sets the end time that the heap sorts by.
        m_usingAudioSource->push(source);
        m_unusedAudioSource.pop_back();
        ++playing;
        return;
    }
    // One play ends and another begins on the same source, so the count stays as it is.
    if (const Ref<SoundAudioSource> source = m_usingAudioSource->deleteNearestAudio(id)) {
        source->SetAudioClip(clip, m_fSoundVolume, id);
        source->Play();
        m_usingAudioSource->push(source);
    }
}

void AudioPlayer::PlayPersistSound(int key, int id) {
    const Ref<SoundClip> clip = GetAudioClip(id);
    if (!clip) return;
    const Ref<SoundSource> source = TakeLoopSource();
    source->SetClip(clip);
    // A reused source was faded down before it was freed, and a new one has neither the player's
    // volume nor its mute, so both are set at each play.
    source->SetVolume(m_fSoundVolume);
    source->SetMuted(m_bSoundMute);
    source->SetLoops(true);
    source->Play();
    m_persistSoundDic[key] = source;
}

void AudioPlayer::StopPersistSound(int key) {
    const auto found = m_persistSoundDic.find(key);
    if (found == m_persistSoundDic.end()) return;
    // A second stop within the fade would free the source twice, and two later loops would share it.
    const Ref<SoundSource>& source = found->second;
    // Compared by source, not by key: a key given a new loop while its old one fades can still be
    // stopped.
    if (std::ranges::any_of(m_loopFades, [&](const LoopFade& fade) { return fade.source == source; })) return;
    // The key keeps its entry until the fade is over, so pausing and continuing still reach the
    // loop.
    m_loopFades.push_back({key, source, SoundFade(1, 0, LOOP_FADE_OUT_SECONDS)});
}

void AudioPlayer::PausePersistSound(int key) {
    if (const auto found = m_persistSoundDic.find(key); found != m_persistSoundDic.end()) found->second->Pause();
}

void AudioPlayer::ContinuePersistSound(int key) {
    if (const auto found = m_persistSoundDic.find(key); found != m_persistSoundDic.end()) found->second->Resume();
}

void AudioPlayer::OnCreate() {
    s_instance = this;
    SceneObject& holder = SourceHolder();
    m_musicSource = MakeSource(holder);
    for (int i = 0; i < s_iMaxSoundsCount; ++i) {
        m_unusedAudioSource.push_back(Make<SoundAudioSource>(holder));
    }
    // Comes last, because the volumes and mutes it reads are applied to the sources made above.
    ReadPreferences();
}

void AudioPlayer::OnDestroy() {
    // An older player destroyed after a newer one woke must not clear the newer one.
    if (s_instance.get() == this) s_instance = nullptr;
}

void AudioPlayer::OnFrame() {
    // Unscaled time lets the fades run on while the game is slowed or paused.
    const float seconds = FrameClock::UnscaledDelta();
    AdvanceMusicFade(seconds);
    AdvanceLoopFades(seconds);
    ReturnEndedSounds();
}

SceneObject& AudioPlayer::SourceHolder() const {
    if (const Ref<SceneObject> holder = Scenes::FindObject(HOLDER_NAME)) return *holder;
    ODebug::LogError(fmt::format("The audio player finds no object \"{}\": its sounds play on \"{}\".", HOLDER_NAME,
                                 Owner().Name()));
    return Owner();
}

void AudioPlayer::ReadPreferences() {
    // These calls also write the values back, so a default taken here is stored.
    ChangeMusicVolume(StoredVolume(MUSIC_VOLUME_KEY, DEFAULT_MUSIC_VOLUME));
    ChangeSoundVolume(StoredVolume(SOUND_VOLUME_KEY, DEFAULT_SOUND_VOLUME));
    SetMusicMute(Preferences::GetInt(MUSIC_MUTE_KEY) == 1);
    SetSoundMute(Preferences::GetInt(SOUND_MUTE_KEY) == 1);
}

void AudioPlayer::StartTrack(int id) {
    const Ref<SoundClip> clip = GetAudioClip(id);
    m_musicSource->SetClip(clip);
    // Without a clip the old track must not go on, nor a fade in to nothing.
    if (!clip) return;
    m_musicSource->SetLoops(true);
    SetMusicScale(m_fMusicScale);
    m_musicSource->Play();
    // The fade in carries no next track, so AdvanceMusicFade just ends it. At a music volume of
    // 0.5 the source comes to rest at 0.5 * 0.5 = 0.25.
    m_musicTweener = MusicFade{SoundFade(m_fMusicScale, MUSIC_SCALE_AFTER_FADE_IN, MUSIC_FADE_IN_SECONDS), {}};
}

void AudioPlayer::SetMusicScale(float scale) {
    m_fMusicScale = scale;
    m_musicSource->SetVolume(m_fMusicScale * m_fMusicVolume);
}

void AudioPlayer::AdvanceMusicFade(float seconds) {
    if (!m_musicTweener) return;
    const bool done = m_musicTweener->fade.Advance(seconds);
    SetMusicScale(m_musicTweener->fade.Value());
    if (!done) return;
    // The track is copied out and the fade cleared before StartTrack, which sets a new fade that a
    // later reset would wipe out.
    const std::optional<int> nextTrack = m_musicTweener->nextTrack;
    m_musicTweener.reset();
    if (nextTrack) StartTrack(*nextTrack);
}

void AudioPlayer::AdvanceLoopFades(float seconds) {
    std::erase_if(m_loopFades, [&](LoopFade& loop) {
        const bool done = loop.fade.Advance(seconds);
        // The sound volume is multiplied in anew each frame, so a change during the fade is
        // followed.
        loop.source->SetVolume(loop.fade.Value() * m_fSoundVolume);
        if (!done) return false;
        loop.source->Stop();
        // The key may have been given a new loop meanwhile, which plays on.
        if (const auto found = m_persistSoundDic.find(loop.key);
            found != m_persistSoundDic.end() && found->second == loop.source) {
            m_persistSoundDic.erase(found);
        }
        m_persistAudiosources.push_back(loop.source);
        return true;
    });
}

void AudioPlayer::ReturnEndedSounds() {
    while (const Ref<SoundAudioSource> top = m_usingAudioSource->getTop()) {
        // The top ends first, so once it still plays the search can stop.
        if (top->isPlaying()) return;
        m_unusedAudioSource.push_back(top);
        m_usingAudioSource->pop();
        top->Stop();
        CountDown(top->soundType());
    }
}

void AudioPlayer::CountDown(int id) {
    const auto found = m_AudioSourceTypeCount.find(id);
    if (found == m_AudioSourceTypeCount.end()) return;
    // A count below 0 would later let more than three sources play this id.
    if (found->second <= 0) {
        ODebug::LogError(fmt::format("Error Count Sound Type: {} num: {}", id, found->second), true);
        return;
    }
    --found->second;
}

Ref<SoundSource> AudioPlayer::TakeLoopSource() {
    if (!m_persistAudiosources.empty()) {
        const Ref<SoundSource> source = m_persistAudiosources.front();
        m_persistAudiosources.erase(m_persistAudiosources.begin());
        return source;
    }
    const Ref<SoundSource> source = MakeSource(*Owner().CreateChild("Audio"));
    // Kept here for good, so that volume and mute changes reach loop sources both in use and free.
    m_allpersistAudiosources.push_back(source);
    return source;
}

}  // namespace OrvixLogic
