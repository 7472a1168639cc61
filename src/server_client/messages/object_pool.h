#pragma once

#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/object.h"

namespace Drovik {

/// Gives `T`, which derives from this, one process-wide stack of idle instances. Any thread may use it.
template <class T>
class ObjectPool : public Object {
public:
    /// An idle instance, or a new one.
    static Ref<T> createObject() {
        if (Ref<T> idle = TakeIdle()) return idle;
        return Make<T>();
    }

    static void reclaimObject(Ref<T> item) {
        const std::scoped_lock lock(s_mutex);
        if (item) s_idle.push_back(std::move(item));
    }

    static void FreeIdle() {
        const std::scoped_lock lock(s_mutex);
        s_idle.clear();
    }

private:
    // Only T derives from its pool.
    ObjectPool() = default;
    friend T;

    static Ref<T> TakeIdle() {
        const std::scoped_lock lock(s_mutex);
        if (s_idle.empty()) return nullptr;
        Ref<T> idle = std::move(s_idle.back());
        s_idle.pop_back();
        return idle;
    }

    static inline std::mutex s_mutex;
    static inline std::vector<Ref<T>> s_idle;
};

}  // namespace Drovik
