#pragma once

#include <string>
#include <vector>

#include "config/enums/item_enums.h"
#include "framework/value/value.h"
#include "platform/core/object.h"
#include "progression/relics/relictor_effector.h"

class RelictorDataItem;

namespace OrvixLogic {

/// One enchant attribute of a relic, as the server rolled it.
class RelictorEnchantData : public Object {
public:
    ERelictorEnchantType enchantType = ERelictorEnchantType::TowerDamage;
    EItemQuality quality = EItemQuality::Normal;
    float value = 0;   ///< `rawValue` / `s_enchantDivValue`.
    int rawValue = 0;  ///< As the server sent it.
};

/// One relic: its row, the player's level and star of it, whether its effect is on the battle, and its enchants. Made
/// once per relic row when the relic manager wakes, and kept for the login.
class RelictorData : public Object {
public:
    /// With `active`, the effect is attached at `level` at once.
    RelictorData(const Ref<RelictorDataItem>& row, int level, int star, bool active);

    int Level() const { return m_iLevel; }
    int Star() const { return m_iStar; }
    float LevelCoef() const { return m_fLevelCoef; }
    bool IsActive() const { return m_bIsActive; }
    /// Null for an effect kind that has none.
    const Ref<IRelictorEffector>& RelictorEffector() const { return m_relictorEffector; }
    /// The effect's damage percent at the relic's level and star; zero without an effect object.
    Value DamagePercent() const;
    /// The effect's figure at the relic's level; 0 without an effect object.
    float GetValue() const;
    Value GetDamagePercent(int level, int star) const;
    float GetValue(int level) const;
    std::string m_sRelicName() const;
    std::string m_sRelicDesc() const;
    std::string GetTransName() const;
    std::string GetTransDesc() const;

    /// On: detaches an attached effect first, then attaches it at the relic's level. Off: detaches it if attached.
    void SetActive(bool active);
    /// Only store the number: a new level reaches the battle at the next activation.
    void SetLevel(int level) { m_iLevel = level; }
    void SetStar(int star) { m_iStar = star; }

    Ref<RelictorDataItem> m_rawRelic;
    ERelictorEffect m_eRelicEffect = ERelictorEffect::TowerDamage;
    unsigned m_iRelicNameID = 0;
    unsigned m_iRelicDescID = 0;
    std::vector<Ref<RelictorEnchantData>> m_enchantDataList;
    /// The best quality of which the enchants make a set; `Normal` for none. Set by the damage refresh.
    EItemQuality m_enchantSetQuality = EItemQuality::Normal;

private:
    int m_iLevel = 0;
    int m_iStar = 0;
    bool m_bIsActive = false;
    float m_fLevelCoef = 0;  ///< The row's `level_coef` / 10000.
    Ref<IRelictorEffector> m_relictorEffector;
};

}  // namespace OrvixLogic
