#pragma once

#include <algorithm>

namespace OrvixLogic {

/// A factor on its way from one value to another, fast at first and slowing to a stop (a quadratic ease-out).
class SoundFade {
public:
    SoundFade(float from, float to, float seconds) : m_from(from), m_to(to), m_seconds(seconds) {}

    /// True once it has arrived, which a fade of 0 s does at its first step.
    bool Advance(float seconds) {
        m_elapsed = std::min(m_elapsed + seconds, m_seconds);
        return IsDone();
    }

    bool IsDone() const { return m_elapsed >= m_seconds; }

    float Value() const {
        if (IsDone()) return m_to;
        const float left = 1 - m_elapsed / m_seconds;
        return m_from + (m_to - m_from) * (1 - left * left);
    }

private:
    float m_from;
    float m_to;
    float m_seconds;
    float m_elapsed = 0;
};

}  // namespace OrvixLogic
