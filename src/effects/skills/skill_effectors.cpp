/*
 * Holds the side effects that shift a shared battle value while a skill's effect stands, and the
 * factory that picks one by the skill's sign. Each `Attach` adds to the manager's current value
 * and to a running sum, and `Detach` subtracts that sum and resets it.
 */
#include "effects/skills/skill_effectors.h"

#include <utility>

#include <fmt/format.h>

#include "battle/economy/resource_manager.h"
#include "battle/game_manager.h"
#include "combat/towers/tower_manager.h"
#include "config/records/skill_data.h"
#include "config/tables/cell_text.h"
#include "framework/logging/odebug.h"

namespace OrvixLogic {

SkillEffector::SkillEffector(Ref<SkillData> data) : m_data(std::move(data)) {}

// SkillEffector_DropCoin

SkillEffector_DropCoin::SkillEffector_DropCoin(Ref<SkillData> data)
    : SkillEffector(std::move(data)), m_resourceManager(GameManager::Instance().FindManager<ResourceManager>()) {}

void SkillEffector_DropCoin::Attach() {
    const float delta = FromTenThousandths(Data()->m_iSkillParams3);
    if (const Ref<ResourceManager> economy = m_resourceManager.lock()) {
        // Read and written back as a sum, so what is already in this slot is kept. A parameter of
        // 500 adds 0.05.
        const float coef = economy->GetDropCoinCoef(EDropCoinIncomeCoefSource::Skill, EMonsterType::All);
        economy->SetDropCoinCoef(EDropCoinIncomeCoefSource::Skill, EMonsterType::All, coef + delta);
    }
    m_fDelta += delta;
}

void SkillEffector_DropCoin::Detach() {
    if (const Ref<ResourceManager> economy = m_resourceManager.lock()) {
        const float coef = economy->GetDropCoinCoef(EDropCoinIncomeCoefSource::Skill, EMonsterType::All);
        // After two attachments of 0.05 this takes back 0.1 in one go; a further `Detach` takes
        // back 0.
        economy->SetDropCoinCoef(EDropCoinIncomeCoefSource::Skill, EMonsterType::All, coef - m_fDelta);
    }
    m_fDelta = 0;
}

// SkillEffector_Builder

SkillEffector_Builder::SkillEffector_Builder(Ref<SkillData> data)
    : SkillEffector(std::move(data)), m_towerManager(GameManager::Instance().FindManager<ITowerManager>()) {}

void SkillEffector_Builder::Attach() {
    const int delta = Data()->m_iSkillParams3;
    const Ref<ITowerManager> towers = m_towerManager.lock();
    if (towers && Data()->m_iSkillSign == ESkillSign::BuilderBetterLevel)
        towers->SetBuildBetterLevel(towers->BuildBetterLevel() + delta);
    m_fDelta += delta;
}

void SkillEffector_Builder::Detach() {
    const Ref<ITowerManager> towers = m_towerManager.lock();
    // The sign is tested as in `Attach`, so levels are taken back only for a skill that raises
    // them.
    if (towers && Data()->m_iSkillSign == ESkillSign::BuilderBetterLevel)
        towers->SetBuildBetterLevel(towers->BuildBetterLevel() - m_fDelta);
    m_fDelta = 0;
}

// SkillEffectorFactory

Ref<ISkillEffector> SkillEffectorFactory::Spawn(const Ref<SkillData>& skillData) {
    // Null is a normal answer that means no side effect, so callers have to test for it.
    if (!skillData) return nullptr;
    // There is no default case: a number from the table that matches no sign falls through to the
    // error below, and the skill goes on without a side effect.
    switch (skillData->m_iSkillSign) {
        case ESkillSign::None: return nullptr;
        case ESkillSign::BuilderExp: return Make<SkillEffector_BuilderExp>(skillData);
        case ESkillSign::FoundItem: return Make<SkillEffector_FoundItem>(skillData);
        case ESkillSign::DropCoin: return Make<SkillEffector_DropCoin>(skillData);
        case ESkillSign::BuilderBetterLevel: return Make<SkillEffector_Builder>(skillData);
    }
    ODebug::LogError(fmt::format("skill {} has sign {}, which names no side effect; it has none", skillData->m_iId,
                                 static_cast<int>(skillData->m_iSkillSign)));
    return nullptr;
}

}  // namespace OrvixLogic
