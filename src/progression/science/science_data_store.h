#pragma once

#include "platform/core/object.h"

class ScienceData;

namespace OrvixLogic {

class IScienceEffector;

/// One node of the player's science tree: its level, the points put into it, and its effect, which is attached at the
/// level while the node is active. The science tree makes one per row of the science table.
class UScienceDataStore : public Object {
public:
    /// With `points` above 0, the node takes every level that they pay for, and is active when it reaches one.
    UScienceDataStore(const Ref<ScienceData>& data, int points);

    const Ref<ScienceData>& Data() const { return m_data; }
    /// Null for a node whose effect type is none: such a node attaches nothing.
    const Ref<IScienceEffector>& ScienceEffector() const { return m_scienceEffector; }
    int CurrentLevel() const { return m_iLevel; }
    int InvestPoint() const { return m_iPoint; }
    bool IsActive() const { return m_bIsActive; }
    /// The points of the next level; −1 at the node's highest, and where the table gives no price for it.
    int NeedPoint() const;

    /// Active at a level above 0 attaches the effect at the level, after detaching it when it was attached; anything
    /// else detaches it.
    void SetActive(bool active);
    /// Level 0 clears the node. A higher level adds the price of each step to the points; a lower one keeps them. With
    /// `andActive` the effect is attached again at the new level; without, it stays as it was.
    void SetLevel(int level, bool andActive);
    /// Level 0, no points, detached.
    void ClearPoint();

private:
    /// The price of going from `level` to the next; 0, with a log line, where the table gives none.
    int PriceOf(int level) const;

    Ref<ScienceData> m_data;
    Ref<IScienceEffector> m_scienceEffector;
    int m_iLevel = 0;
    int m_iPoint = 0;
    bool m_bIsActive = false;
};

}  // namespace OrvixLogic
