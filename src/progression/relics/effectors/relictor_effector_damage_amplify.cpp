/*
 * Adds a relic's figure to a damage amplifier kept by the relic manager or the inventory.
 * ForRelics decides in the constructor which of the two is looked up, and AddToFigure switches on
 * the effect to pick the amplifier. Both attaching and detaching of the base class end there, the
 * latter with a negative change.
 */
#include "progression/relics/effectors/relictor_effector_damage_amplify.h"

#include "battle/game_manager.h"
#include "config/rows/relic_rows.h"
#include "progression/inventory/inventory_manager.h"
#include "progression/relics/relictor_manager.h"

namespace OrvixLogic {

RelictorEffector_DamageAmplify::RelictorEffector_DamageAmplify(RelictorData& data) : RelictorEffectorBase(data, false) {
    const GameManager& game = GameManager::Instance();
    // The manager chosen here must match the one that AddToFigure uses for the effect, since the
    // other pointer stays empty and its branch would do nothing.
    if (ForRelics()) {
        m_relictorManager = Share(game.Get<RelictorManager>());
        if (m_relictorManager.expired()) LogLacking("relic manager");
    } else {
        m_inventoryManager = Share(game.Get<InventoryManager>());
        if (m_inventoryManager.expired()) LogLacking("inventory");
    }
}

bool RelictorEffector_DamageAmplify::ForRelics() const {
    return m_eRelicEffect == ERelictorEffect::RelictorDamageAmplify ||
           m_eRelicEffect == ERelictorEffect::RelictorStarDamageIncomeCoef;
}

void RelictorEffector_DamageAmplify::AddToFigure(float change) {
    // The meaning of this number depends on the effect: a relic id, an item kind id or an item
    // quality. The star effect ignores it.
    const int id = m_rawRelic->effect_params1;
    const Ref<RelictorManager> relics = m_relictorManager.lock();
    const Ref<InventoryManager> inventory = m_inventoryManager.lock();
    switch (m_eRelicEffect) {
        case ERelictorEffect::RelictorDamageAmplify:
            if (relics) {
                const auto source = ERelictorAmplifySource::RelictorEffector;
                // The setters take the new total, so the change is added to the current figure
                // first: 0.3 with a change of 0.2 is stored as 0.5. Reading and writing use the
                // same source and id, which keeps other sources' shares untouched.
                relics->SetDamageAmplify(source, id, relics->GetDamageAmplify(source, id) + change);
            }
            break;
        case ERelictorEffect::RelictorStarDamageIncomeCoef:
            if (relics) relics->SetStarDamageAmplifyIncome(relics->StarDamageAmplifyIncome() + change);
            break;
        case ERelictorEffect::ItemDamageAmplify:
            if (inventory) {
                const auto source = EItemDamageAmplifySource::RelictorEffector;
                inventory->SetDamageAmplify(source, id, inventory->GetDamageAmplify(source, id) + change);
            }
            break;
        case ERelictorEffect::ItemQualityDamageIncomeCoef:
            if (inventory) {
                const auto quality = static_cast<EItemQuality>(id);
                inventory->SetItemQualityDamageIncomeCoef(quality,
                                                          inventory->GetItemQualityDamageIncomeCoef(quality) + change);
            }
            break;
        default: break;
    }
}

}  // namespace OrvixLogic
