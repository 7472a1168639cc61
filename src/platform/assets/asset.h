#pragma once

#include <string>

#include "platform/assets/reserved_memory.h"
#include "platform/scene/platform_object.h"

/// The base of all that is loaded from content, but for object templates, which are trees of `SceneObject`s. An asset
/// is named after its file, without folder and extension. Destroying it unloads it: it is empty from then on, and
/// its store loads a new one when asked again.
class Asset : public PlatformObject {
protected:
    explicit Asset(std::string name) : PlatformObject(std::move(name)) {}
};

/// An asset's bulk, which counts as reserved memory until it is cleared.
template <class T>
class AssetPayload {
public:
    AssetPayload(std::uint64_t bytes, T&& value) : m_value(std::move(value)), m_charge(bytes) {}

    const T& Get() const { return m_value; }

    void Clear() {
        m_value = T();
        m_charge.Set(0);
    }

private:
    T m_value;
    MemoryCharge m_charge;
};
