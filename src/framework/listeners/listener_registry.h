#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "framework/containers/live_walk.h"
#include "platform/core/delegate.h"

namespace detail {

void LogListenerRegisteredTwice();
void LogListenerNotRegistered();

}  // namespace detail

/// The first entry that is the same object as `listener`, through whichever base either is seen; else the end.
template <class CB>
auto FindListener(const std::vector<Ref<CB>>& listeners, const std::type_identity_t<CB>* listener) {
    const Object* whole = ObjectOf(listener);
    return std::find_if(listeners.begin(), listeners.end(),
                        [whole](const Ref<CB>& entry) { return ObjectOf(entry.get()) == whole; });
}

/// The listeners of one interface, in the order they registered; a base for whatever announces events. The registry
/// holds its listeners until they deregister. It is no `Object` itself, so that a class that is one can add it.
template <class CB>
class ListenerRegistry {
public:
    virtual ~ListenerRegistry() = default;

    /// Logs an error for a listener that is registered already.
    virtual void Regist(CB* cb) {
        if (FindListener(m_allRegistedCB, cb) != m_allRegistedCB.end()) {
            detail::LogListenerRegisteredTwice();
        } else {
            m_allRegistedCB.push_back(Share(cb));
        }
    }

    /// Logs an error for a listener that is not registered. Inside `SafeFor` and `SafeForr` the listener stays, and is
    /// still called, until the walk ends.
    void Deregist(CB* cb) {
        const auto entry = FindListener(m_allRegistedCB, cb);
        if (entry == m_allRegistedCB.end()) {
            detail::LogListenerNotRegistered();
            return;
        }
        const Ref<CB> listener = *entry;  // Freed only once the list is whole again.
        if (m_bIsPolling) {
            m_allRemovedCB.push_back(listener);
        } else {
            m_allRegistedCB.erase(entry);
        }
    }

    /// First to last. A listener that registers during the walk is reached by it.
    void SafeFor(const Delegate<void(CB&)>& action) {
        Poll([&] {
            for (std::size_t index = 0; index < m_allRegistedCB.size();) {
                if (CallOrDrop(index, action)) ++index;
            }
        });
    }

    /// Last to first. A listener that registers during the walk is not reached.
    void SafeForr(const Delegate<void(CB&)>& action) {
        Poll([&] {
            for (std::size_t index = m_allRegistedCB.size(); index-- > 0;) {
                if (index < m_allRegistedCB.size()) CallOrDrop(index, action);
            }
        });
    }

    /// The owner's own walks, `NotifyForward(&ITowerCallback::OnFire, tower)`. They defer nothing: see `WalkForward`.
    template <class Method, class... Args>
    void NotifyForward(Method method, Args&&... args) const {
        WalkForward(m_allRegistedCB, [&](CB& listener) { (listener.*method)(args...); });
    }

    template <class Method, class... Args>
    void NotifyBackward(Method method, Args&&... args) const {
        WalkBackward(m_allRegistedCB, [&](CB& listener) { (listener.*method)(args...); });
    }

    /// Cuts the cycles through listeners that hold the owner; for when the owner has announced its last event.
    void DropListeners() {
        const auto registered = std::exchange(m_allRegistedCB, {});
        m_allRemovedCB.clear();
    }

    std::vector<Ref<CB>> m_allRegistedCB;

private:
    template <class Walk>
    void Poll(const Walk& walk) {
        m_bIsPolling = true;
        try {
            walk();
        } catch (...) {
            EndPolling();
            throw;
        }
        EndPolling();
    }

    void EndPolling() {
        m_bIsPolling = false;
        for (const Ref<CB>& listener : std::exchange(m_allRemovedCB, {})) {
            Deregist(listener.get());
        }
    }

    /// False for an empty entry, which is removed.
    bool CallOrDrop(std::size_t index, const Delegate<void(CB&)>& action) {
        const Ref<CB> listener = m_allRegistedCB[index];
        if (!listener) {
            m_allRegistedCB.erase(m_allRegistedCB.begin() + index);
            return false;
        }
        action(*listener);
        return true;
    }

    bool m_bIsPolling = false;  ///< No depth count: once an inner walk has ended, the outer one defers nothing more.
    std::vector<Ref<CB>> m_allRemovedCB;
};
