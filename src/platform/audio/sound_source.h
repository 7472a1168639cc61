#pragma once

#include <cstdint>
#include <vector>

#include "platform/assets/plain_assets.h"
#include "platform/scene/scene_component.h"

/// What a `SoundDevice` needs to know of one source that is sounding now.
struct SoundVoice {
    ObjectId source = 0;
    Ref<SoundClip> clip;
    std::uint32_t take = 0;  ///< Changes at every `Play`, so that a restart can be told from a source playing on.
    double position = 0;     ///< Seconds into the clip; for a loop, into the present round.
    float gain = 0;          ///< The volume, or 0 when muted.
    bool loops = false;
    bool paused = false;
};

/// Plays a `SoundClip` on its object. It keeps its own time on the real clock, so it plays, pauses and ends the same
/// whether a device is open or not: a headless run hears nothing and sees the rest. A source that is disabled, or whose
/// object is deactivated, stops. While the application is paused, the sources that were playing pause with it.
class SoundSource : public SceneComponent {
public:
    const Ref<SoundClip>& Clip() const { return m_clip; }
    /// Stops what was playing.
    void SetClip(Ref<SoundClip> clip);

    /// From 0 to 1; a value outside is clamped.
    float Volume() const { return m_volume; }
    void SetVolume(float volume);
    bool IsMuted() const { return m_muted; }
    void SetMuted(bool muted) { m_muted = muted; }
    /// Whether the clip starts again at its end. A change takes effect with the next `Play`.
    bool Loops() const { return m_loops; }
    void SetLoops(bool loops) { m_loops = loops; }

    /// Starts the clip from its beginning, also when it was playing or paused. Without a clip, or with an empty one,
    /// nothing plays. On a source that is not running: nothing.
    void Play();
    void Stop();
    /// Holds the playhead where it is; `Resume` goes on from there. Both do nothing unless the source is playing.
    void Pause();
    void Resume();

    /// True from `Play` until the clip ends, `Stop` or a pause.
    bool IsPlaying() const;
    bool IsPaused() const { return IsSounding() && m_pausedAt >= 0; }
    /// Seconds into the clip, or into the present round of a loop; 0 when stopped.
    double Position() const;

    /// The sources that are playing or paused, in the order they began to run.
    static std::vector<SoundVoice> Voices();

    void DescribeFields(FieldVisitor& fields) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnPause(bool paused) override;

private:
    /// Played and not yet ended or stopped, paused or not.
    bool IsSounding() const;
    double Elapsed() const;

    Ref<SoundClip> m_clip;
    float m_volume = 1;
    bool m_muted = false;
    bool m_loops = false;
    bool m_playing = false;
    bool m_loopsNow = false;  ///< `m_loops` as it was at `Play`.
    std::uint32_t m_take = 0;
    double m_startedAt = 0;  ///< On the real clock, moved on by the length of each pause.
    double m_pausedAt = -1;  ///< On the real clock; negative while not paused.
    bool m_pausedWithApplication = false;
};
