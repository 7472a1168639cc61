#pragma once

#include "battle/power_callback.h"

namespace OrvixLogic {

/// Hears of the levels of the current map, from the first registered listener to the last: the economy, the
/// projectile, monster and tower managers and the summon views register in their `Awake`, cycle-challenge skills
/// while they are active, and classes of the module.
///
/// A level runs: `OnLevelPrepare`, after the preparation time `OnLevelStart`, then `OnLevelComplete` or
/// `OnLevelFail`, each followed by the preparation of the next level.
class IPhaseCallback : public virtual ICallback {
public:
    /// The level and its spawn sequence are announced; its waves start later. `newLevel` is the level as it was asked
    /// for, also below 1.
    virtual void OnLevelPrepare(int newLevel, int monsterSeq) = 0;
    /// The level's waves start now.
    virtual void OnLevelStart(int newLevel, int monsterSeq) = 0;
    /// The last monster of the level died; `newLevel` is prepared next.
    virtual void OnLevelComplete(int oldLevel, int newLevel) = 0;
    /// A monster reached the end of its path; `newLevel` is prepared next.
    virtual void OnLevelFail(int oldLevel, int newLevel) = 0;
    /// Every time the current level is set, also to the level it was.
    virtual void OnLevelChanged(int oldLevel, int newLevel) = 0;
    /// The player challenges the boss that holds them back; its wave has `difCoef` times the health.
    virtual void RechallengeBoss(float difCoef) = 0;
};

/// Hears that the best levels recorded per map changed. Only the module listens.
class IPhaseOtherCallback : public virtual ICallback {
public:
    virtual void OnNtfMaxLevelChange() = 0;
};

}  // namespace OrvixLogic
