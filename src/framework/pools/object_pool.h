#pragma once

#include <algorithm>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/delegate.h"

namespace Utils {

/// A stack of spare objects, without an upper bound. It keeps no record of what it has handed out, so an object that
/// is stored twice is handed out twice. Before `Init` it is an empty pool without callbacks.
template <class T>
class ObjectPool {
public:
    using CreateFunc = Delegate<Ref<T>()>;
    using ResetAction = Delegate<void(T&)>;

    /// Starts afresh with `poolSize` new objects. `resetAction` runs when an object is stored and again when a spare
    /// one is handed out. Either callback may be empty.
    void Init(int poolSize, CreateFunc createFunc = nullptr, ResetAction resetAction = nullptr) {
        Clear();
        m_createFunc = std::move(createFunc);
        m_resetAction = std::move(resetAction);
        for (int made = 0; made < poolSize; ++made) {
            m_objStack.push_back(Create());
        }
    }

    /// The object stored last, or a new one.
    Ref<T> GetObject() {
        if (m_objStack.empty()) return Create();
        Ref<T> obj = std::move(m_objStack.back());
        m_objStack.pop_back();
        if (obj && m_resetAction) m_resetAction(*obj);
        return obj;
    }

    void Store(Ref<T> obj) {
        if (!obj) return;
        if (m_resetAction) m_resetAction(*obj);
        m_objStack.push_back(std::move(obj));
    }

    void Clear() { const auto dropped = std::exchange(m_objStack, {}); }

    int Count() const { return static_cast<int>(m_objStack.size()); }
    bool Contains(const T* obj) const { return std::ranges::count(m_objStack, obj, &Ref<T>::get) > 0; }

    /// The spare objects, the one stored last first.
    std::vector<Ref<T>> GetIter() const { return {m_objStack.rbegin(), m_objStack.rend()}; }

private:
    Ref<T> Create() const {
        if (m_createFunc) return m_createFunc();
        if constexpr (std::is_default_constructible_v<T>) {
            return Make<T>();
        } else {
            throw std::logic_error("A pool of " + TypeId::Of<T>().Name() + " needs a creation function");
        }
    }

    std::vector<Ref<T>> m_objStack;
    ResetAction m_resetAction;
    CreateFunc m_createFunc;
};

}  // namespace Utils
