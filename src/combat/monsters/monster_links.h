#pragma once

#include "config/enums/damage_type.h"
#include "platform/core/object.h"

namespace OrvixLogic {

// What the monsters ask of their neighbours. The stage flow, the projectile manager and the relics implement these
// under the same names as in their own interfaces; the monsters find them among the login's managers
// (`GameManager::FindManager`) and go without one that a login lacks: levels then read 0, no level completes, no
// shot is dropped, and the relics' factor is 1.

/// The stage flow's levels, and the end of a level.
class IMonsterStageFlow {
public:
    virtual ~IMonsterStageFlow() = default;

    virtual int CurrentMapLevel() const = 0;
    /// The best level of the current map.
    virtual int CurrentMapMaxLevel() const = 0;
    /// The best level the player ever reached.
    virtual int MaxLevel_Real() const = 0;
    virtual bool CheckBossLevel(int level) const = 0;
    /// The key of the level's spawn sequence.
    virtual int GetSequenceByLevel(int level) const = 0;
    /// The level is won.
    virtual void CompleteLevel() = 0;
};

/// The projectile manager, which drops every shot in flight when a monster arrives.
class IMonsterProjectiles {
public:
    virtual ~IMonsterProjectiles() = default;

    virtual void DestroyAll() = 0;
};

/// The relics' enchant factor of hits by damage type; 1 in the challenge modes.
class IMonsterRelics {
public:
    virtual ~IMonsterRelics() = default;

    virtual double GetEnchantDamageByDamageType(EDamageType type) = 0;
};

}  // namespace OrvixLogic
