#pragma once

#include "platform/core/object.h"

/// An object that gives back what it holds once, at a moment of its user's choosing.
///
/// A destructor cannot reach a derived class's `OnFree`. So a class whose `OnFree` does more than its members'
/// destructors would calls `Dispose(false)` in its own destructor.
class DisposeObject : public Object {
public:
    virtual void Dispose();

    bool IsDispose() const { return m_IsDispose; }

protected:
    /// Runs `OnFree` unless the object is disposed already, and keeps the object alive meanwhile.
    void Dispose(bool isManual);

    /// `isManual` is false when the object is being freed without having been disposed.
    virtual void OnFree([[maybe_unused]] bool isManual) {}

    bool m_IsDispose = false;  ///< A class that recycles its objects clears it.
};
