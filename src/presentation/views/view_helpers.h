#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/delegate.h"
#include "platform/scene/transform.h"

class ITimerManager;
class SceneObject;

namespace OrvixLogic {

/// A copy out of a pool that goes back to it after some milliseconds of a timer service, whatever has become
/// of the view that showed it: the timer holds this record and not the view, so a view freed at a logout is never
/// called, and a copy that went back already (with the root it hung under) or was spawned anew meanwhile is left
/// alone.
class PooledCopy : public Object {
public:
    /// `then` runs after the copy has gone back, while its target exists. Nothing for what is not out of a pool. The
    /// frame-clock timers run on while the battle is paused; `GameTimerManager` gives the battle's, which do not.
    static void GiveBackAfter(SceneObject& copy, int milliseconds, Action then = {}, ITimerManager* timers = nullptr);
    /// At once, unless it went back already.
    static void GiveBack(SceneObject& copy);

    PooledCopy(SceneObject& copy, Action then);

private:
    void GiveBackNow(int timer);

    Ref<SceneObject> m_copy;
    std::uint64_t m_ticket;
    Action m_then;
};

/// Plays a sound id through the audio player; nothing for 0 or while there is no player.
void PlayViewSound(int soundId);

/// The transform at `path` below `root`, or null with a warning that names what was looked for in what, once per
/// template and path.
Ref<Transform> FindAnchor(Transform& root, std::string_view path);

/// A warning for a template or row that the data names and does not have, once for each text: the battle goes on
/// without that visual.
void ReportMissing(std::string_view what);

}  // namespace OrvixLogic
