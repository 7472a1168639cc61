#pragma once

#include <string>

#include "platform/core/object.h"

/// The base of scene objects, components and assets: something with a name that can be destroyed while others still
/// hold it. They ask `Exists`; using a destroyed object is safe and has no effect on any scene. Main thread only.
class PlatformObject : public Object {
public:
    virtual const std::string& Name() const { return m_name; }
    virtual void SetName(std::string name) { m_name = std::move(name); }

    /// Whether this is of `type`, derives from it or implements it.
    virtual bool IsA(TypeId type) const;

    /// Destroys it at the end of the frame; until then it works as before.
    void Destroy() { DestroyAfter(0); }
    /// At the end of the first frame that is `seconds` later on the scaled clock.
    void DestroyAfter(float seconds);
    void DestroyNow();

    /// False until its last calls have run.
    bool IsDestroyed() const { return m_stage == Stage::Destroyed; }
    /// True from the start of its last calls.
    bool HasBegunDestruction() const { return m_stage != Stage::Whole; }

protected:
    PlatformObject() = default;
    explicit PlatformObject(std::string name) : m_name(std::move(name)) {}

    /// Lets go of what the object holds. Runs once, when it is destroyed; not when it is merely freed.
    virtual void Dismantle() {}

private:
    enum class Stage { Whole, Dismantling, Destroyed };

    std::string m_name;
    Stage m_stage = Stage::Whole;
};

/// Set, and not destroyed.
inline bool Exists(const PlatformObject* object) {
    return object && !object->IsDestroyed();
}

template <class T>
bool Exists(const Ref<T>& object) {
    return Exists(object.get());
}
