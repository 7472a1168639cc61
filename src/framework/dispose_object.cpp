/*
 * Runs `OnFree` once, until a derived class clears the flag.
 */
#include "framework/dispose_object.h"

void DisposeObject::Dispose() {
    Dispose(true);
}

void DisposeObject::Dispose(bool isManual) {
    if (m_IsDispose) return;
    // Set before `OnFree`, so that a nested call returns at once.
    m_IsDispose = true;
    const Ref<void> self = Lifetime().lock();
    OnFree(isManual);
}
