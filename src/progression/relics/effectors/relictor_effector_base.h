#pragma once

#include <string_view>

#include "progression/relics/relictor_effector.h"

class RelictorDataItem;

namespace OrvixLogic {

/// What every relic effect shares: the row of its relic, the level held to the row's range, the damage percent and
/// the effect's figure at a level.
///
/// By default an effect adds to a figure that another manager keeps (a chance, a coefficient, an amplifier): attaching
/// adds the figure at the level to it through `AddToFigure` and to the delta, detaching takes the delta off again, so
/// that each relic takes back exactly its own share. The effects that work otherwise override `Attach` and `Detach`.
class RelictorEffectorBase : public IRelictorEffector {
public:
    /// Adds the figure at the held level; attaching twice adds twice.
    void Attach(int level) override;
    void Detach() override;
    Value GetDamagePercent(int level, int star) override;
    /// `effect_params` × the held level, in ten-thousandths unless the effect takes its parameter whole.
    float GetValue(int level) override;

    /// The relic; null once it is gone.
    Ref<RelictorData> Data() const { return m_data.lock(); }
    const Ref<RelictorDataItem>& RawRelic() const { return m_rawRelic; }
    ERelictorEffect RelicEffect() const { return m_eRelicEffect; }
    /// What the attachments have added to another manager's figure; 0 while detached.
    float Delta() const { return m_fDelta; }

protected:
    /// With `wholeParams`, `effect_params` counts as it stands, else in ten-thousandths.
    RelictorEffectorBase(RelictorData& data, bool wholeParams);

    /// The level within [0, `level_max`].
    int ClampLevel(int level) const;
    /// Adds to the figure that the effect raises; nothing by default, nor where the login lacks its keeper.
    virtual void AddToFigure([[maybe_unused]] float change) {}
    /// A warning that the effect will change nothing, since the login has no such manager.
    void LogLacking(std::string_view manager) const;

    Weak<RelictorData> m_data;
    Ref<RelictorDataItem> m_rawRelic;
    ERelictorEffect m_eRelicEffect;
    float m_effectParams;   ///< `effect_params`, whole or in ten-thousandths.
    float m_damagePercent;  ///< `damage` / 10000.
    float m_fDelta = 0;
};

}  // namespace OrvixLogic
