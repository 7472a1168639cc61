#pragma once

#include <atomic>
#include <functional>

#include "platform/core/object.h"

namespace detail {
class LoadQueue;
}

/// A load that reads and decodes on the loading thread and finishes on the main thread, at the start of a frame. It
/// runs from its construction to its end whether or not anyone holds it. Main thread only.
class BackgroundOperation : public Object {
public:
    bool IsDone() const { return m_done; }
    /// From 0 to 1; it never falls.
    float Progress() const { return m_progress; }

    /// Of the operations that wait for the loading thread, the highest goes first, and then the oldest. Usually 0.
    int Priority() const { return m_priority; }
    void SetPriority(int priority) { m_priority = priority; }

    /// Makes every frame wait for the loading thread, until the next reset. What begins in one frame then ends at the
    /// start of the next, however slow the machine: for tests, and for runs that must repeat exactly.
    static void SetLockstep(bool lockstep);

protected:
    BackgroundOperation();

    /// Called on the main thread in each frame, unless work is under way. True ends the operation, as does an
    /// exception, which is logged.
    virtual bool Advance() = 0;

    /// Hands `work` to the loading thread; one at a time. The operation outlasts it, and must leave alone what it
    /// touches until the next `Advance`.
    void RunOnLoadingThread(std::function<void()> work);

    void SetProgress(float progress) { m_progress = progress; }

private:
    friend class detail::LoadQueue;

    std::atomic<int> m_priority = 0;
    std::atomic<bool> m_working = false;
    unsigned m_handovers = 0;  ///< How often work went to the loading thread; main thread only.
    float m_progress = 0;
    bool m_done = false;
};
