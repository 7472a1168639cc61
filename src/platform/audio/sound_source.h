#pragma once

#include <cstdint>
#include <vector>

#include "platform/assets/plain_assets.h"
#include "platform/scene/scene_component.h"

/// What a `SoundDevice` needs to know of one source that is sounding now, or whose clip ran out before an output
/// began it; the position of such a one is its clip's length.
struct SoundVoice {
    ObjectId source = 0;
    Ref<SoundClip> clip;
    std::uint32_t take = 0;  ///< Changes at every `Play`, so that a restart can be told from a source playing on.
    double position = 0;     ///< Seconds into the clip; for a loop, into the present round.
    float gain = 0;          ///< The volume, or 0 when muted.
    bool loops = false;
    bool paused = false;
    /// Whether an output has begun to play this take. One that has not starts it from the beginning of its clip.
    bool joined = false;
};

/// Plays a `SoundClip` on its object. It keeps its own time on the real clock, so it plays, pauses and ends the same
/// whether a device is open or not: a headless run hears nothing and sees the rest. A device that begins to play it
/// tells it where, with `Joined`, and its time goes on from there, in step with what is heard. A source that is
/// disabled, or whose object is deactivated, stops. While the application is paused, the sources that were playing
/// pause with it.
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

    /// The sources that are playing or paused, in the order they began to run. Also those whose clip, played in this
    /// frame or the one before, ran out before any output began it, as a short sound does in a long frame: an output
    /// plays such a take once, whole, while the source has ended by its own time as it would without one.
    static std::vector<SoundVoice> Voices();
    /// A device began to play the take of the source now, `position` seconds into its clip (into a round of a loop):
    /// the source's time goes on from there, unless the take had already run out. Nothing for a source that no longer
    /// plays that take.
    static void Joined(ObjectId source, std::uint32_t take, double position);

    void DescribeFields(FieldVisitor& fields) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnPause(bool paused) override;

private:
    /// Played and not yet ended or stopped, paused or not.
    bool IsSounding() const;
    /// Played in this frame or the one before, not stopped, and run out before any device began it.
    bool RanOutUnheard() const;
    double Elapsed() const;

    Ref<SoundClip> m_clip;
    float m_volume = 1;
    bool m_muted = false;
    bool m_loops = false;
    bool m_playing = false;
    bool m_loopsNow = false;  ///< `m_loops` as it was at `Play`.
    bool m_joined = false;    ///< A device plays the present take.
    std::uint32_t m_take = 0;
    double m_startedAt = 0;  ///< On the real clock, moved on by the length of each pause.
    double m_pausedAt = -1;  ///< On the real clock; negative while not paused.
    bool m_pausedWithApplication = false;
    int m_playedInFrame = 0;  ///< `FrameClock::FrameCount` at `Play`.
};
