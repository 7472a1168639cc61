#pragma once

#include "platform/core/object.h"

class PetData;

namespace OrvixLogic {

class GameManager;

/// A pet's passive bonus, scaled by the pet's level. Its record attaches it while the pet is owned and the player is
/// in neither challenge, and never attaches it twice without a `Detach` between; `Detach` takes away all that the
/// attachment added, so the targets hold exactly the value of the current level.
class IPetEffector : public Object {
public:
    virtual const Ref<PetData>& Data() const = 0;
    /// The number of per-level values.
    virtual int MaxLevel() const = 0;
    virtual void Attach(int level) = 0;
    virtual void Detach() = 0;
    /// A fraction: 0 at level 0, else the value of the level, the highest one above `MaxLevel`.
    virtual float GetValue(int level) const = 0;
};

/// Makes the bonus object of a pet's passive kind.
class PetEffectorFactory {
public:
    /// Null for a kind without a bonus; logged when the kind is none that the table may name. The object finds the
    /// managers that it writes to in `manager`, and goes without one that the login lacks.
    static Ref<IPetEffector> Spawn(const Ref<PetData>& petData, GameManager* manager);
};

}  // namespace OrvixLogic
