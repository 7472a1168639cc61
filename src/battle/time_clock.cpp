/*
 * Hands out shared tick counters and decides when each one fires. `GetClock` finds or makes the
 * clock for a rate, and its holders then poll `IsTimeUp`, which compares the current tick with the
 * one seen by the last poll, whoever made it.
 */
#include "battle/time_clock.h"

#include <map>

#include "platform/core/numbers.h"
#include "platform/core/process_state.h"
#include "platform/frame/frame_clock.h"

namespace OrvixLogic {

namespace {

/// Keyed by the rate in thousandths.
std::map<int, Ref<TimeClock>> s_timeClockMap;

const ResetHook resetClocks(ResetStage::Game, [] { s_timeClockMap.clear(); });

constexpr float KEY_SCALE = 1000;

}  // namespace

TimeClock::TimeClock(float count) : m_fCountPerSecond(count) {}

Ref<TimeClock> TimeClock::GetClock(float count) {
    // Rates 2.5 and 2.5004 both give key 2500; the clock then keeps the count of whoever asked
    // first.
    Ref<TimeClock>& clock = s_timeClockMap[SaturatingCast<int>(count * KEY_SCALE)];
    if (!clock) clock = Make<TimeClock>(count);
    return clock;
}

bool TimeClock::IsTimeUp() {
    const int frame = FrameClock::FrameCount();
    // The firing test has already stored this tick, so without this line later callers in the same
    // frame would get false.
    if (frame == m_iValidTick) return true;
    const int tick = SaturatingCast<int>(FrameClock::RealTime() * m_fCountPerSecond);
    // At rate 1, frequent polls fire at ticks 2, 4 and 6. Tick 0 does not fire, because the last
    // tick starts at 0.
    const bool fire = tick != m_iLastTime && tick % 2 == 0;
    if (fire) m_iValidTick = frame;
    m_iLastTime = tick;
    return fire;
}

}  // namespace OrvixLogic
