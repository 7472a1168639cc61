#pragma once

#include "platform/core/object.h"
#include "platform/core/process_state.h"

/// Gives `T`, which derives from this, one process-wide instance that is made on first use. Main thread only.
template <class T>
class SingletonStatic : public Object {  // NOLINT(bugprone-crtp-constructor-accessibility): bases derive for a T
public:
    /// Good until `DestroyInstance`.
    static T& Instance() {
        if (!s_instance) CreateInstance();
        return *s_instance;
    }

    /// The instance is stored before its `Init` runs, so `Init` may use `Instance`.
    static void CreateInstance() {
        if (s_instance) return;
        const Ref<T> instance = Make<T>();
        s_instance = instance;
        AtNextReset(&DestroyInstance);
        static_cast<SingletonStatic&>(*instance).Init();
    }

    static void DestroyInstance() {
        const Ref<T> instance = s_instance;
        if (!instance) return;
        static_cast<SingletonStatic&>(*instance).UnInit();
        s_instance = nullptr;
    }

    static bool HasInstance() { return s_instance != nullptr; }

    virtual void Init() {}
    virtual void UnInit() {}

private:
    static inline Ref<T> s_instance;
};
