#pragma once

#include "platform/core/object.h"

namespace OrvixLogic {

/// A slow clock on real time that several managers share, so that each can run a check a few times a second without
/// a timer of its own. It ignores the pause and the game speed.
class TimeClock : public Object {
public:
    explicit TimeClock(float count);

    /// The one clock of this rate; rates that agree to a thousandth share it.
    static Ref<TimeClock> GetClock(float count);

    /// True once the tick count has moved on since the last test and is even, so a rate of 1 fires about every 2 s:
    /// the managers rely on that spacing. Once it fires, it is true for every caller until the frame ends.
    bool IsTimeUp();

private:
    float m_fCountPerSecond;  ///< Ticks per second of real time.
    int m_iLastTime = 0;      ///< The tick seen by the last test.
    int m_iValidTick = -1;    ///< The frame in which it last fired.
};

}  // namespace OrvixLogic
