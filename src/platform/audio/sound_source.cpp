/*
 * Works out from the real clock what each source is playing. A source stores when it started and
 * when it was paused; its position and its end are derived from those when asked for, with no
 * update per frame. Enabled sources stand in one shared list, through which an output takes a
 * snapshot with `Voices` and reports back with `Joined`. The take number ties such a report to the
 * `Play` it belongs to.
 */
#include "platform/audio/sound_source.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/numbers.h"
#include "platform/frame/frame_clock.h"
#include "platform/scene/component_types.h"
#include "platform/scene/field_visitor.h"

namespace {

const ComponentRegistration<SoundSource> registration;

/// The running sources, in the order they began to run. Each takes itself out in `OnDisabled`.
std::vector<SoundSource*>& RunningSources() {
    static std::vector<SoundSource*> sources;
    return sources;
}

float LengthOf(const Ref<SoundClip>& clip) {
    return Exists(clip) ? clip->Length() : 0;
}

}  // namespace

void SoundSource::SetClip(Ref<SoundClip> clip) {
    Stop();
    m_clip = std::move(clip);
}

void SoundSource::SetVolume(float volume) {
    // NaN is caught first, because `std::clamp` would hand it on unchanged.
    m_volume = std::isnan(volume) ? 0 : std::clamp(volume, 0.0f, 1.0f);
}

void SoundSource::Play() {
    Stop();
    if (!IsRunning() || LengthOf(m_clip) <= 0) return;
    m_playing = true;
    m_loopsNow = m_loops;
    m_joined = false;
    // From here a late `Joined` for the previous take no longer matches this source.
    ++m_take;
    m_playedInFrame = FrameClock::FrameCount();
    m_startedAt = FrameClock::ExactRealTime();
}

void SoundSource::Stop() {
    m_playing = false;
    m_pausedAt = -1;
    m_pausedWithApplication = false;
}

void SoundSource::Pause() {
    if (IsPlaying()) m_pausedAt = FrameClock::ExactRealTime();
}

void SoundSource::Resume() {
    if (!IsPaused()) return;
    // Moves the start on by the length of the pause. Started at 10, paused at 12 and resumed at
    // 15, it becomes 13, so the elapsed time is still 2.
    m_startedAt += FrameClock::ExactRealTime() - m_pausedAt;
    m_pausedAt = -1;
}

bool SoundSource::IsPlaying() const {
    return IsSounding() && m_pausedAt < 0;
}

double SoundSource::Position() const {
    if (!IsSounding()) return 0;
    const double elapsed = Elapsed();
    return m_loopsNow ? std::fmod(elapsed, static_cast<double>(LengthOf(m_clip))) : elapsed;
}

std::vector<SoundVoice> SoundSource::Voices() {
    std::vector<SoundVoice> voices;
    for (const SoundSource* source : RunningSources()) {
        // Such a take has passed its end, where `Position` would give 0, so the clip's length is
        // reported instead.
        const bool ranOut = source->RanOutUnheard();
        if (!ranOut && !source->IsSounding()) continue;
        voices.push_back({source->InstanceId(), source->m_clip, source->m_take,
                          ranOut ? LengthOf(source->m_clip) : source->Position(),
                          source->m_muted ? 0 : source->m_volume, source->m_loopsNow, source->IsPaused(),
                          source->m_joined});
    }
    return voices;
}

void SoundSource::Joined(ObjectId source, std::uint32_t take, double position) {
    const auto& sources = RunningSources();
    const auto found = std::ranges::find_if(sources, [&](const SoundSource* each) {
        return each->InstanceId() == source && each->m_take == take && (each->IsSounding() || each->RanOutUnheard());
    });
    if (found == sources.end()) return;
    SoundSource& joined = **found;
    joined.m_joined = true;
    if (!joined.IsSounding()) return;  // Ran out unheard: it has ended by its own time, and the output plays it whole.
    // Sets the start back so that `Elapsed` gives `position` at this moment: joined at 100 with
    // position 0.25, the start becomes 99.75. For a paused source the moment is that of the pause,
    // since its time stands still there.
    joined.m_startedAt = (joined.m_pausedAt >= 0 ? joined.m_pausedAt : FrameClock::ExactRealTime()) - position;
}

void SoundSource::DescribeFields(FieldVisitor& fields) {
    fields.Field("clip", m_clip);
    fields.Field("volume", m_volume);
    fields.Field("loop", m_loops);
    fields.Field("mute", m_muted);
}

void SoundSource::OnEnabled() {
    RunningSources().push_back(this);
}

void SoundSource::OnDisabled() {
    Stop();
    std::erase(RunningSources(), this);
}

void SoundSource::OnPause(bool paused) {
    // A source that was already paused by a call is not marked, so it stays paused when the
    // application goes on.
    if (paused && IsPlaying()) {
        Pause();
        m_pausedWithApplication = true;
    } else if (!paused && std::exchange(m_pausedWithApplication, false)) {
        Resume();
    }
}

bool SoundSource::IsSounding() const {
    if (!m_playing || !IsRunning()) return false;
    const float length = LengthOf(m_clip);
    return length > 0 && (m_loopsNow || Elapsed() < length);
}

bool SoundSource::RanOutUnheard() const {
    const int frame = FrameClock::FrameCount();
    // The frame count may wrap around, so the next frame is found with a wrapping addition.
    return m_playing && !m_joined && IsRunning() && !IsSounding() &&
           (m_playedInFrame == frame || WrappingAdd(m_playedInFrame, 1) == frame);
}

double SoundSource::Elapsed() const {
    return (m_pausedAt >= 0 ? m_pausedAt : FrameClock::ExactRealTime()) - m_startedAt;
}
