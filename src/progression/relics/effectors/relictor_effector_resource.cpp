/*
 * Turns a relic's change into a change of one of the economy's coefficients, picked by the effect
 * kind. Each is read, adjusted and written back, so the contributions of several relics add up in
 * the same entry. Kinds without a case, and a login without an economy, change nothing.
 */
#include "progression/relics/effectors/relictor_effector_resource.h"

#include "battle/economy/resource_manager.h"
#include "battle/game_manager.h"

namespace OrvixLogic {

namespace {

/// Adds to the economy's kill-coin coefficient of the relics for the monster type.
void AddToDropCoin(ResourceManager& economy, EMonsterType type, float change) {
    const auto source = EDropCoinIncomeCoefSource::Relictor;
    economy.SetDropCoinCoef(source, type, economy.GetDropCoinCoef(source, type) + change);
}

}  // namespace

RelictorEffector_Resource::RelictorEffector_Resource(RelictorData& data)
    : RelictorEffectorBase(data, false), m_resourceManager(Share(GameManager::Instance().Get<ResourceManager>())) {
    // The offline kind writes nothing to the economy, so its absence is no loss there and is not
    // logged.
    if (m_resourceManager.expired() && m_eRelicEffect != ERelictorEffect::OfflineCoinIncomeCoef) LogLacking("economy");
}

void RelictorEffector_Resource::AddToFigure(float change) {
    const Ref<ResourceManager> economy = m_resourceManager.lock();
    if (!economy) return;
    switch (m_eRelicEffect) {
        case ERelictorEffect::BuildPriceIncomeCoef:
            // Subtracted, unlike the others, because a lower coefficient makes building cheaper: a
            // change of 0.05 takes 1 down to 0.95.
            economy->SetBuildPriceIncomeCoef(economy->BuildPriceIncomeCoef() - change);
            break;
        case ERelictorEffect::RelicIncomeCoef: {
            const auto source = ERelicIncomeCoefSource::RelictorEffector;
            economy->SetRelicIncomeCoef(source, economy->GetRelicIncomeCoef(source) + change);
            break;
        }
        case ERelictorEffect::AllCoinIncomeCoef: AddToDropCoin(*economy, EMonsterType::All, change); break;
        // The normal monsters' entry serves the strong ones too.
        case ERelictorEffect::MonsterCoinIncomeCoef: AddToDropCoin(*economy, EMonsterType::Normal, change); break;
        case ERelictorEffect::BossCoinIncomeCoef: AddToDropCoin(*economy, EMonsterType::Boss, change); break;
        default: break;
    }
}

}  // namespace OrvixLogic
