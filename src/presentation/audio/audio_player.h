#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/sound_source.h"
#include "platform/core/link.h"
#include "platform/scene/scene_component.h"
#include "presentation/audio/orvix_audio_heap.h"
#include "presentation/audio/sound_fade.h"

namespace OrvixLogic {

/// Plays all that the game lets the player hear: one music track at a time, faded out and in at a change; short sounds
/// by sound id on 18 pooled sources, at most 3 of them for one id; and looping sounds by key on sources made as
/// needed. The volumes and mutes are kept in the preferences. The sounds themselves are registered by the module
/// (`AddFilePathDic`) before they are played. The music and the short sounds play on the scene object "OrvixClient",
/// the loops on the player's own. Main thread only.
class AudioPlayer : public SceneComponent {
public:
    /// The player that woke last; null before, and once it is destroyed.
    static Ref<AudioPlayer> Instance() { return s_instance.lock(); }
    static void SetInstance(const Ref<AudioPlayer>& player) { s_instance = player; }

    static constexpr int s_iMaxSoundsCount = 18;
    /// How many short sources may play one sound id at once.
    static constexpr int MAX_SOURCES_OF_ONE_SOUND = 3;

    void AddFilePathDic(int id, const std::string& name) { m_filePathDic[id] = name; }
    /// Loads the clip now, so that its first play does not wait for it.
    void PreInitAudio(int id) { GetAudioClip(id); }
    /// The clip loaded once and kept for the rest of the run, also when its load failed. Null, with an error line for
    /// an id that was never registered, when there is none.
    Ref<SoundClip> GetAudioClip(int id);

    void ChangeMusicVolume(float volume);
    void ChangeSoundVolume(float volume);
    void SetMusicMute(bool mute);
    void SetSoundMute(bool mute);
    float GetMusicVolume() const { return m_fMusicVolume; }
    float GetSoundVolume() const { return m_fSoundVolume; }
    bool GetMusicMute() const { return m_bMusicMute; }
    bool GetSoundMute() const { return m_bSoundMute; }

    /// Fades the music out over 1 s from where it stands, then starts this track and fades it in over 1.5 s to half
    /// the music volume. An id without a clip leaves the music silent.
    void PlayBGM(int id);
    void StopBGM();

    /// Nothing plays when the id has no clip or all 18 sources are busy. A fourth play of one id restarts the one of
    /// its three sources that would end first.
    void PlaySound(int id);

    /// A new key for a looping sound: 1, 2, 3, … for the run.
    int GetPersistId() { return ++m_iPersistId; }
    /// A key already playing is pointed at the new loop; take a fresh key for every loop.
    void PlayPersistSound(int key, int id);
    /// Fades the loop out over 0.5 s, then frees its source. A key that is unknown, or whose loop is fading out
    /// already, is passed over.
    void StopPersistSound(int key);
    void PausePersistSound(int key);
    /// Goes on from where the loop was paused.
    void ContinuePersistSound(int key);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    /// The music's fade, and the track that starts once it has faded out.
    struct MusicFade {
        SoundFade fade;
        std::optional<int> nextTrack;
    };

    /// A loop on its way out.
    struct LoopFade {
        int key;
        Ref<SoundSource> source;
        SoundFade fade;
    };

    void OnFrame() override;

    SceneObject& SourceHolder() const;
    void ReadPreferences();
    void StartTrack(int id);
    void SetMusicScale(float scale);
    void AdvanceMusicFade(float seconds);
    void AdvanceLoopFades(float seconds);
    void ReturnEndedSounds();
    void CountDown(int id);
    Ref<SoundSource> TakeLoopSource();

    static Link<AudioPlayer> s_instance;

    std::unordered_map<int, std::string> m_filePathDic;
    std::unordered_map<int, Ref<SoundClip>> m_audioClipDic;
    float m_fMusicVolume = 1;
    float m_fSoundVolume = 1;
    bool m_bMusicMute = false;
    bool m_bSoundMute = false;
    float m_fMusicScale = 1;  ///< The music plays at this times its volume.
    std::optional<MusicFade> m_musicTweener;
    Ref<SoundSource> m_musicSource =
        Make<SoundSource>();  ///< Until the player wakes, one on no object, which is silent.

    std::vector<Ref<SoundAudioSource>> m_unusedAudioSource;  ///< Used from the back.
    Ref<OrvixAudioHeap> m_usingAudioSource = Make<OrvixAudioHeap>();
    std::unordered_map<int, int> m_AudioSourceTypeCount;  ///< How many short sources play each id now.

    int m_iPersistId = 0;
    std::vector<Ref<SoundSource>> m_allpersistAudiosources;
    std::vector<Ref<SoundSource>> m_persistAudiosources;  ///< Free, used from the front.
    std::unordered_map<int, Ref<SoundSource>> m_persistSoundDic;
    std::vector<LoopFade> m_loopFades;
};

}  // namespace OrvixLogic
