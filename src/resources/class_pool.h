#pragma once

#include "framework/pools/object_pool.h"
#include "framework/singleton_static.h"

namespace detail {

template <class T>
struct SpareObjects : SingletonStatic<SpareObjects<T>> {
    Utils::ObjectPool<T> m_Pool;
};

}  // namespace detail

/// Gives `T`, which derives from this, a class-wide pool that starts empty. It resets nothing: `T` clears its own
/// fields before it goes back. Main thread only.
template <class T>
class ClassPool {
public:
    /// How many objects wait in the pool.
    static int GetPoolCount() { return Pool().Count(); }

protected:
    /// The object that went back last, or a new one.
    static Ref<T> TakeFromPool() {
        Ref<T> object = Pool().GetObject();
        static_cast<ClassPool&>(*object).m_IsInPool = false;
        return object;
    }

    /// Nothing for an object that is in the pool already.
    void InPool() {
        if (!std::exchange(m_IsInPool, true)) Pool().Store(Share(static_cast<T*>(this)));
    }

private:
    static Utils::ObjectPool<T>& Pool() { return detail::SpareObjects<T>::Instance().m_Pool; }

    // Only T derives from its pool.
    ClassPool() = default;
    friend T;

    bool m_IsInPool = false;
};
