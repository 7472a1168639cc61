/*
 * Implements the effects that act once when applied: attaching a buff, clearing buffs and spawning
 * a summon. Each `Attach` hands the work to the unit's buff controller or to the summon manager
 * and keeps no running total, which is why the `Detach` methods are empty.
 */
#include "effects/kinds/buff_effectors.h"

#include <fmt/format.h>

#include "battle/game_manager.h"
#include "config/indexer_static.h"
#include "effects/buffs/unit_buff_controller.h"
#include "effects/targets/effect_services.h"
#include "effects/targets/effect_units.h"
#include "framework/logging/odebug.h"

namespace OrvixLogic {

namespace {

constexpr float MILLISECONDS = 1000;
constexpr int BY_TYPE = 1;  ///< The first parameter of a purify that clears one type only.

}  // namespace

Effector_AttachBuff::Effector_AttachBuff(const Ref<EffectData>& data, UnitEntity& unit)
    : m_entity(&unit), m_buffController(unit.GetComponent<UnitBuffController>().get()) {
    m_data = data;
}

void Effector_AttachBuff::Attach(const Ref<UnitEntity>& source, [[maybe_unused]] EEffectSourceType sourceType) {
    if (!m_buffController) return;
    const Ref<BuffData> buff = IndexerStatic::GetBuff(Params1());
    if (!buff) {
        ODebug::LogError(fmt::format("An effect attaches buff {}, which the buff table lacks", Params1()));
        return;
    }
    // The table gives milliseconds and the controller is passed seconds: 2500 becomes 2.5.
    m_buffController->AttachBuff(buff, source, static_cast<float>(Params2()) / MILLISECONDS);
}

void Effector_AttachBuff::Detach() {}

Effector_Purify::Effector_Purify(const Ref<EffectData>& data, UnitEntity& unit)
    : m_buffController(unit.GetComponent<UnitBuffController>().get()) {
    m_data = data;
}

void Effector_Purify::Attach([[maybe_unused]] const Ref<UnitEntity>& source,
                             [[maybe_unused]] EEffectSourceType sourceType) {
    if (!m_buffController) return;
    if (Params1() != BY_TYPE) {
        m_buffController->ClearAllBuff(false);
        return;
    }
    const int type = Unit1();
    // The number is checked before the cast, so a type outside 0 to 2, such as 3, clears nothing.
    if (type >= static_cast<int>(EBuffType::All) && type <= static_cast<int>(EBuffType::Debuff)) {
        m_buffController->ClearBuffByType(static_cast<EBuffType>(type), false);
    }
}

void Effector_Purify::Detach() {}

Effector_Call::Effector_Call(const Ref<EffectData>& data, UnitEntity& unit) : m_entity(&unit) {
    m_data = data;
}

void Effector_Call::Attach(const Ref<UnitEntity>& source, [[maybe_unused]] EEffectSourceType sourceType) {
    Ref<UnitEntity> owner;
    // The source is asked first, so a tower that makes another tower call a summon owns it. With
    // no tower on either side nothing is spawned.
    if (source && As<IEffectTower>(source.get())) {
        owner = source;
    } else if (As<IEffectTower>(m_entity)) {
        owner = Share(m_entity);
    } else {
        return;
    }
    const Ref<ISummonSpawner> summons = GameManager::Instance().FindManager<ISummonSpawner>();
    if (summons) summons->SpawnSummon(Params1(), owner, m_entity->position, Rotation::IDENTITY);
}

void Effector_Call::Detach() {}

}  // namespace OrvixLogic
