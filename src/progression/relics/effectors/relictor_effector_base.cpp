/*
 * Computes a relic's figures from its row and a level, and keeps account of what the effect has
 * added elsewhere. Attach passes GetValue to the virtual AddToFigure and sums it in the delta,
 * which Detach hands back negated. A derived effect thus need only say where the figure goes.
 */
#include "progression/relics/effectors/relictor_effector_base.h"

#include <algorithm>

#include <fmt/format.h>

#include "config/rows/relic_rows.h"
#include "framework/logging/odebug.h"
#include "progression/relics/relictor_data.h"

namespace OrvixLogic {

namespace {

constexpr float TEN_THOUSANDTHS = 10000.0f;
/// The power 2^star goes through this many checkpoints of the relics' cache.
constexpr int STAR_POW_CHECKPOINTS = 3;
constexpr double STAR_POW_BASE = 2;

}  // namespace

// The row is copied into m_rawRelic first, since the initialisers after it read from it.
RelictorEffectorBase::RelictorEffectorBase(RelictorData& data, bool wholeParams)
    : m_data(Share(&data)),
      m_rawRelic(data.m_rawRelic),
      m_eRelicEffect(data.m_eRelicEffect),
      m_effectParams(wholeParams ? static_cast<float>(m_rawRelic->effect_params)
                                 : static_cast<float>(m_rawRelic->effect_params) / TEN_THOUSANDTHS),
      m_damagePercent(static_cast<float>(m_rawRelic->damage) / TEN_THOUSANDTHS) {}

void RelictorEffectorBase::Attach(int level) {
    const float change = GetValue(level);
    AddToFigure(change);
    m_fDelta += change;
}

void RelictorEffectorBase::Detach() {
    // The sum is taken off rather than GetValue at some level: attached at levels 2 and 3 with
    // 0.05 a level, the delta is 0.25, and all of it goes.
    AddToFigure(-m_fDelta);
    m_fDelta = 0;
}

Value RelictorEffectorBase::GetDamagePercent(int level, int star) {
    const Value stars = Value::Pow(EPowSrcType::RelictorDamage, STAR_POW_BASE, star, STAR_POW_CHECKPOINTS);
    // With damage 5000, level 3 and star 2 this gives 4 × (0.5 × 3) = 6.
    return stars * (m_damagePercent * static_cast<float>(ClampLevel(level)));
}

float RelictorEffectorBase::GetValue(int level) {
    return m_effectParams * static_cast<float>(ClampLevel(level));
}

int RelictorEffectorBase::ClampLevel(int level) const {
    // A row with a negative cap gives level 0.
    return std::clamp(level, 0, std::max(m_rawRelic->level_max, 0));
}

void RelictorEffectorBase::LogLacking(std::string_view manager) const {
    ODebug::LogWarning(
        fmt::format("relic {}: this login has no {}, so its effect changes nothing", m_rawRelic->id, manager));
}

}  // namespace OrvixLogic
