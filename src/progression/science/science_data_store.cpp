/*
 * Keeps one node's level, invested points and active flag in step with its effect. Level changes
 * go through `SetLevel` or `ClearPoint`, which use `SetActive` to attach or detach the effect.
 */
#include "progression/science/science_data_store.h"

#include <cstddef>

#include <fmt/format.h>

#include "config/records/science_data.h"
#include "framework/logging/odebug.h"
#include "progression/science/effectors/science_effector.h"

namespace OrvixLogic {

UScienceDataStore::UScienceDataStore(const Ref<ScienceData>& data, int points)
    : m_data(data), m_scienceEffector(ScienceEffectorFactory::Spawn(data)), m_iPoint(points) {
    int left = points;
    while (left > 0 && static_cast<std::size_t>(m_iLevel) < m_data->m_iNeedPointForLevel.size()) {
        left -= m_data->m_iNeedPointForLevel[static_cast<std::size_t>(m_iLevel)];
        ++m_iLevel;
    }
    // With 0 points the loop does not run, and the node starts at level 0 with nothing attached.
    if (m_iLevel > 0) SetActive(true);
}

int UScienceDataStore::NeedPoint() const {
    if (m_iLevel >= m_data->m_iMaxLevel || static_cast<std::size_t>(m_iLevel) >= m_data->m_iNeedPointForLevel.size()) {
        return -1;
    }
    // The price list is indexed by the level being left: at level 2, entry 2 is the price of level
    // 3.
    return m_data->m_iNeedPointForLevel[static_cast<std::size_t>(m_iLevel)];
}

void UScienceDataStore::SetActive(bool active) {
    if (active && m_iLevel > 0) {
        if (m_scienceEffector) {
            // Effects add to running sums, so attaching level 3 over level 2 without this would
            // apply both.
            if (m_bIsActive) m_scienceEffector->Detach();
            m_scienceEffector->Attach(m_iLevel);
        }
        m_bIsActive = true;
    } else if (m_bIsActive) {
        if (m_scienceEffector) m_scienceEffector->Detach();
        m_bIsActive = false;
    }
}

void UScienceDataStore::SetLevel(int level, bool andActive) {
    if (level <= 0) {
        ClearPoint();
        return;
    }
    // Going from 1 to 3 with prices 1, 2, 3 adds 2 + 3 = 5.
    for (int step = m_iLevel; step < level; ++step)
        m_iPoint += PriceOf(step);
    // An unchanged level leaves the effect attached as it is.
    if (level == m_iLevel) return;
    m_iLevel = level;
    if (andActive) SetActive(true);
}

void UScienceDataStore::ClearPoint() {
    m_iLevel = 0;
    m_iPoint = 0;
    SetActive(false);
}

int UScienceDataStore::PriceOf(int level) const {
    if (level >= 0 && static_cast<std::size_t>(level) < m_data->m_iNeedPointForLevel.size()) {
        return m_data->m_iNeedPointForLevel[static_cast<std::size_t>(level)];
    }
    ODebug::LogError(fmt::format("Science {} has no price for level {}; it counts 0", m_data->ID(), level + 1));
    return 0;
}

}  // namespace OrvixLogic
