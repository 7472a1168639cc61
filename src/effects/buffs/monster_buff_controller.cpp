/*
 * Fits the common buff rules to a monster. The shorter base overloads of `AttachBuff` call the
 * virtual five-argument one, so their durations pass through `ScaledDuration` here too before
 * `AttachByRule` applies the rule. `Update` adds to the mask that the base has just rebuilt. Both
 * the scaling by monster type and the extra mask bit need the `m_monster` that `Awake` looks up,
 * and are left out when it is null.
 */
#include "effects/buffs/monster_buff_controller.h"

#include "battle/game_manager.h"
#include "config/constants/common_dic_config.h"
#include "config/indexer_static.h"
#include "config/records/buff_data.h"
#include "config/records/effect_data.h"
#include "effects/targets/effect_services.h"

namespace OrvixLogic {

namespace {

/// The relics' factor, 1 + its coefficient; 1 without a relic manager.
float RelicFactor(float (IBuffDurationCoefs::*coef)() const) {
    const Ref<IBuffDurationCoefs> relics = GameManager::Instance().FindManager<IBuffDurationCoefs>();
    return relics ? 1 + ((*relics).*coef)() : 1;
}

}  // namespace

void MonsterBuffController::Awake() {
    UnitBuffController::Awake();
    m_monster = As<IEffectMonster>(entity().get());
}

void MonsterBuffController::Update(float deltaTime, float gameSpeed) {
    // Has to come first: the base starts the mask from 0 and would wipe a bit set below.
    UnitBuffController::Update(deltaTime, gameSpeed);
    if (!m_monster) return;
    const MonsterAdditiveTable& table = m_monster->MultiAdditive();
    for (std::size_t index = 0; index < table.m_list.size(); ++index) {
        // Slows from buffs are already in the mask through `DebuffBits`.
        if (table.m_keyList[index] == EMonsterAdditiveSourceType::Buff) continue;
        if (table.m_list[index]->m_moveSpeedPercent < 0) {
            m_currentDebuffMask |= 1 << (static_cast<int>(EMonsterDebuffType::Slow) + 1);
            break;
        }
    }
}

void MonsterBuffController::AttachBuff(const Ref<BuffData>& buff, const Ref<UnitEntity>& source, float duration,
                                       bool attachIfFirstly, const Ref<IBuffEffectCallback>& callback) {
    AttachByRule(buff, source, buff ? ScaledDuration(*buff, duration) : duration, attachIfFirstly, callback);
}

// The factors multiply: a 4 second no-heal debuff with a type coefficient of 0.5 and a relic
// coefficient of 0.2 lasts 4 × 0.5 × 1.2 = 2.4 seconds. A duration of 0 stays 0, so a buff without
// expiry keeps that property.
float MonsterBuffController::ScaledDuration(const BuffData& buff, float duration) const {
    if (buff.m_eBuffType == EBuffType::Debuff && m_monster) {
        duration *= CommonDicConfig::Instance().GetMonsterDebuffIncomeCoef(m_monster->MonsterType());
    }
    if (buff.m_iEffectId == 0) return duration;
    const Ref<EffectData> effect = IndexerStatic::GetEffect(buff.m_iEffectId);
    if (!effect) return duration;
    if (effect->m_eEffectType == EEffectType::NoHeal) {
        duration *= RelicFactor(&IBuffDurationCoefs::NoHealBuffDurationIncomeCoef);
    } else if (effect->m_eEffectType == EEffectType::Visible && effect->m_iEffectParams1 == 1) {
        duration *= RelicFactor(&IBuffDurationCoefs::VisibleBuffDurationIncomeCoef);
    }
    return duration;
}

void MonsterBuffController::Attach(UBuffDataStore& data, const Ref<UnitEntity>& source) {
    UnitBuffController::Attach(data, source);
    AttachEffect(data, source);
}

void MonsterBuffController::Detach(UBuffDataStore& data) {
    UnitBuffController::Detach(data);
    DetachEffect(data);
}

}  // namespace OrvixLogic
