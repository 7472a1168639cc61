/*
 * Joins a relic's config row with the player's level and star and drives the effect object made
 * for it. Figures are forwarded to that object and read as zero without one, while names and
 * descriptions are looked up by text id on each call. Activation passes the stored level to the
 * effect.
 */
#include "progression/relics/relictor_data.h"

#include "config/rows/relic_rows.h"
#include "presentation/ui_manager.h"

namespace OrvixLogic {

namespace {

constexpr float TEN_THOUSANDTHS = 10000.0f;

// The lookup is a hook that may be unset, in which case the text is empty.
std::string TextOf(unsigned textId) {
    return UIManager::GetTransStrByID ? UIManager::GetTransStrByID(textId) : std::string();
}

}  // namespace

RelictorData::RelictorData(const Ref<RelictorDataItem>& row, int level, int star, bool active)
    : m_rawRelic(row),
      m_eRelicEffect(static_cast<ERelictorEffect>(row->effect)),
      m_iRelicNameID(static_cast<unsigned>(row->relic_nameid)),
      m_iRelicDescID(static_cast<unsigned>(row->relic_descid)),
      m_iLevel(level),
      m_iStar(star),
      m_fLevelCoef(static_cast<float>(row->level_coef) / TEN_THOUSANDTHS) {
    // Made last, since the effect receives this object and needs its row and kind filled in.
    m_relictorEffector = RelictorEffectorFactory::Spawn(*this);
    if (active) SetActive(true);
}

Value RelictorData::DamagePercent() const {
    return GetDamagePercent(m_iLevel, m_iStar);
}

float RelictorData::GetValue() const {
    return GetValue(m_iLevel);
}

Value RelictorData::GetDamagePercent(int level, int star) const {
    return m_relictorEffector ? m_relictorEffector->GetDamagePercent(level, star) : Value();
}

float RelictorData::GetValue(int level) const {
    return m_relictorEffector ? m_relictorEffector->GetValue(level) : 0;
}

std::string RelictorData::m_sRelicName() const {
    return GetTransName();
}

std::string RelictorData::m_sRelicDesc() const {
    return GetTransDesc();
}

std::string RelictorData::GetTransName() const {
    return TextOf(m_iRelicNameID);
}

std::string RelictorData::GetTransDesc() const {
    return TextOf(m_iRelicDescID);
}

void RelictorData::SetActive(bool active) {
    if (active) {
        // Attachments add up, so the old one must go first: moving from level 3 to 4 without this
        // would leave 7 levels' worth.
        if (m_bIsActive && m_relictorEffector) m_relictorEffector->Detach();
        if (m_relictorEffector) m_relictorEffector->Attach(m_iLevel);
        m_bIsActive = true;
    } else if (m_bIsActive) {
        if (m_relictorEffector) m_relictorEffector->Detach();
        m_bIsActive = false;
    }
}

}  // namespace OrvixLogic
