/*
 * Feeds a relic's figure into either the tower manager's build chance or the automatic combining's
 * time. The constructor looks up just the manager that the effect needs, and AddToFigure adds to
 * whichever one it can lock. The base's Attach calls the GetValue override, so the scaling done
 * there is already in the change.
 */
#include "progression/relics/effectors/relictor_effector_builder.h"

#include "battle/game_manager.h"
#include "combat/towers/tower_manager.h"
#include "progression/auto_combine/auto_combine_manager.h"

namespace OrvixLogic {

namespace {

constexpr float TEN_THOUSANDTHS = 10000.0f;

}  // namespace

RelictorEffector_Builder::RelictorEffector_Builder(RelictorData& data) : RelictorEffectorBase(data, true) {
    const GameManager& game = GameManager::Instance();
    if (m_eRelicEffect == ERelictorEffect::BuildBetterTower) {
        m_towerManager = Share(game.Get<TowerManager>());
        if (m_towerManager.expired()) LogLacking("tower manager");
    } else {
        m_autoCombineManager = Share(game.Get<AutoCombineManager>());
        if (m_autoCombineManager.expired()) LogLacking("automatic combining");
    }
}

float RelictorEffector_Builder::GetValue(int level) {
    // The base multiplies the whole parameter by the held level. A parameter of 500 at level 2
    // gives 1000, which becomes a chance of 0.1 for BuildBetterTower and stays 1000 for the time.
    const float value = RelictorEffectorBase::GetValue(level);
    return m_eRelicEffect == ERelictorEffect::BuildBetterTower ? value / TEN_THOUSANDTHS : value;
}

void RelictorEffector_Builder::AddToFigure(float change) {
    if (const Ref<TowerManager> towers = m_towerManager.lock()) {
        towers->SetBuildBetterChance(towers->BuildBetterChance() + change);
    }
    if (const Ref<AutoCombineManager> combining = m_autoCombineManager.lock()) {
        combining->SetDeltaTime(combining->DeltaTime() + change);
    }
}

}  // namespace OrvixLogic
