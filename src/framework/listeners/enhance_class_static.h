#pragma once

#include "framework/listeners/listener_registry.h"
#include "framework/singleton_static.h"

/// The base of a manager that announces its events through the listener interface `CB`.
template <class CB>
class EnhanceClassStatic : public Object, public ListenerRegistry<CB> {};

/// A singleton that owns such a registry.
template <class T, class CB>
class EnhanceSingletonStatic : public SingletonStatic<T> {
public:
    void Regist(CB* cb) { m_callbackHandler.Regist(cb); }
    void Deregist(CB* cb) { m_callbackHandler.Deregist(cb); }

protected:
    EnhanceClassStatic<CB> m_callbackHandler;

private:
    // Only `T` itself may derive, so that `Instance` never hands out a `T` that is some other class.
    EnhanceSingletonStatic() = default;
    friend T;
};
