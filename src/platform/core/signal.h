#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/delegate.h"

/// An event: handlers that are called in the order they were added. A raise calls the handlers that were there when it
/// began, whatever they add or remove, and survives the signal being freed. Copying shares the list until it changes.
template <class... Args>
class Signal {
public:
    using Handler = Delegate<void(Args...)>;

    /// A handler added twice runs twice. An empty one is ignored.
    void Add(Handler handler) {
        if (handler) Editable().push_back(std::move(handler));
    }

    /// Removes the last equal handler, if there is one.
    void Remove(const Handler& handler) {
        if (!Contains(handler)) return;
        // The last handler goes without a copy of the list that a raise may share, as a unit's does when it dies.
        if (m_handlers->size() == 1) return Clear();
        // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the handler may be an element that erase ends.
        const Handler unwanted = handler;
        Handlers& handlers = Editable();
        handlers.erase(std::find(handlers.rbegin(), handlers.rend(), unwanted).base() - 1);
    }

    void Clear() { m_handlers.reset(); }

    bool Contains(const Handler& handler) const {
        return m_handlers && std::find(m_handlers->begin(), m_handlers->end(), handler) != m_handlers->end();
    }
    std::size_t Count() const { return m_handlers ? m_handlers->size() : 0; }
    bool Empty() const { return Count() == 0; }

    /// Allocates nothing. A handler's exception ends the raise and reaches the caller.
    void Raise(Args... args) const {
        const Ref<const Handlers> snapshot = m_handlers;
        if (!snapshot) return;
        for (const Handler& handler : *snapshot) {
            handler(args...);
        }
    }

private:
    using Handlers = std::vector<Handler>;

    /// The list, copied first if a raise or another signal shares it.
    Handlers& Editable() {
        if (!m_handlers) {
            m_handlers = std::make_shared<Handlers>();
        } else if (m_handlers.use_count() > 1) {
            m_handlers = std::make_shared<Handlers>(*m_handlers);
        }
        return *m_handlers;
    }

    Ref<Handlers> m_handlers;
};
