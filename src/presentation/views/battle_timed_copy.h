#pragma once

#include <cstdint>

#include "platform/core/object.h"

class SceneObject;

namespace OrvixLogic {

/// A pooled copy that goes back to its pool after some milliseconds of the battle's timers, which stand still while
/// the battle is paused. The timer holds this record and not the view that spawned the copy, so the copy goes back
/// also after that view is gone, and a copy that went back meanwhile (with the root it hung under) or was spawned anew
/// is left alone.
class BattleTimedCopy : public Object {
public:
    /// Nothing for what is not out of a pool.
    static void GiveBackAfter(SceneObject& copy, int milliseconds);

    explicit BattleTimedCopy(SceneObject& copy);

private:
    void GiveBackNow(int timer);

    Ref<SceneObject> m_copy;
    std::uint64_t m_ticket;
};

}  // namespace OrvixLogic
