/*
 * Paces frames by a due time that moves on by one frame length per call, so short oversleeping is
 * made up for and does not add up.
 */
#include "app/frame_pacer.h"

#include <algorithm>
#include <thread>
#include <utility>

float FramePacer::WaitForFrame() {
    using Seconds = std::chrono::duration<float>;

    // A late frame does not make the following ones hurry.
    m_due = std::max(m_due + std::chrono::duration_cast<Clock::duration>(Seconds(FRAME_SECONDS)), Clock::now());
    std::this_thread::sleep_until(m_due);
    const Clock::time_point now = Clock::now();
    return std::min(Seconds(now - std::exchange(m_last, now)).count(), MAX_FRAME_SECONDS);
}

float FramePacer::SkipToFrame() {
    m_due = m_last = Clock::now();
    return FRAME_SECONDS;
}
