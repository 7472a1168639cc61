#pragma once

#include <vector>

#include "effects/buffs/unit_buff_controller.h"
#include "effects/targets/effect_units.h"

namespace OrvixLogic {

/// A monster's buffs. Debuffs last as long as the monster's type allows, no-heal and reveal buffs as long as the
/// relics make them, and the mask also shows a slow that comes from a bonus record other than the buffs' own.
class MonsterBuffController : public UnitBuffController {
public:
    void Awake() override;
    void Update(float deltaTime, float gameSpeed) override;
    /// Scales the duration, once, and then attaches by the rule.
    void AttachBuff(const Ref<BuffData>& buff, const Ref<UnitEntity>& source, float duration, bool attachIfFirstly,
                    const Ref<IBuffEffectCallback>& callback) override;
    using UnitBuffController::AttachBuff;

    /// The duration that a buff gets on this monster.
    float ScaledDuration(const BuffData& buff, float duration) const;

protected:
    void Attach(UBuffDataStore& data, const Ref<UnitEntity>& source) override;
    void Detach(UBuffDataStore& data) override;

    IEffectMonster* m_monster = nullptr;  ///< The unit, while it is a monster.
};

}  // namespace OrvixLogic
