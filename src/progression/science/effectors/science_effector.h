#pragma once

#include "platform/core/object.h"

class ScienceData;

namespace OrvixLogic {

/// What one node of the science tree does to the battle while it is active. The node attaches it at its level and
/// detaches it before it attaches it again, so that the effect never holds two levels at once. Levels above the node's
/// highest count as the highest.
class IScienceEffector {
public:
    virtual ~IScienceEffector() = default;

    virtual const Ref<ScienceData>& Data() const = 0;
    /// Applies the effect at the level, from 1 on.
    virtual void Attach(int level) = 0;
    /// Takes off what `Attach` applied; nothing while it is not attached.
    virtual void Detach() = 0;
    /// The figure the science screens show at the level, 0 at level 0; `index` picks the second figure of a node that
    /// has two. For a node that raises a tower stat, it is the bonus itself, which the science tree adds into its
    /// per-class records.
    virtual float GetValue(int index, int level) = 0;
};

/// Makes the effect of a node, by its `m_eEffectType`.
class ScienceEffectorFactory {
public:
    /// Null, with a log line naming the node, for a type that is none of the 25. The effect finds the managers that it
    /// changes among the process's game manager's when it is made, holds them weakly, and goes without one that the
    /// login lacks or that has gone.
    static Ref<IScienceEffector> Spawn(const Ref<ScienceData>& data);
};

}  // namespace OrvixLogic
