#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/config_ui.h"
#include "config/enums/monster_enums.h"
#include "framework/singleton_static.h"
#include "framework/value/value.h"
#include "platform/core/ordered_map.h"
#include "platform/math/color.h"

class QualityData;
class SpawnSequence;
class Sprite;

/// The lookup maps that the hot-update module fills at its start. It may replace one at any time, so a lookup hands
/// out a share or a copy, never a reference into a map. A missing key throws, unless an operation says otherwise.
class CommonDicConfig : public SingletonStatic<CommonDicConfig> {
public:
    /// An item quality: its numbers and how it is shown.
    class UQualityDataCache : public Object {
    public:
        Ref<QualityData> m_qualityData;
        float m_enchantSetDamage = 0;  ///< A complete enchant set multiplies relic damage by 1 + this.
        Ref<Sprite> m_borderSprite;
        Color m_color = Color::TRANSPARENT;
        std::uint32_t m_iNameId = 0;
    };

    /// How the module's screens show an effect.
    class UEffectDataCache : public Object {
    public:
        UEffectDataCache(Color color, std::uint32_t nameId, std::uint32_t descId, std::vector<int> enemyTower);

        /// "RRGGBB".
        std::string HtmlColor() const;
        std::string NameText() const { return LocalizedText(m_iNameId); }
        std::string DescText() const { return LocalizedText(m_iDescId); }

        Color m_color;
        std::uint32_t m_iNameId;
        std::uint32_t m_iDescId;
        std::vector<int> m_enemyTower;
    };

    /// The levels from `x` up to, but without, `y`.
    struct LevelBound {
        int x = 0;
        int y = 0;
    };

    /// The factor of the monsters' health over a range of levels.
    class UMonsterHealthCoef : public Object {
    public:
        LevelBound m_levelBound;
        float m_coef = 0;
    };

    /// From the summed item level `key` on, the bonus factor is `value`.
    struct ItemLevelAdditive {
        int key = 0;
        float value = 0;
    };

    /// The factor of a debuff's duration on that class of monster.
    float GetMonsterDebuffIncomeCoef(EMonsterType type) const;
    Ref<UQualityDataCache> GetQualityDataCache(int quality) const;
    Ref<SpawnSequence> GetMonsterSpawnSequence(int key) const;
    Ref<SpawnSequence> GetCycleChallengeMonsterSpawnSequence(int key) const;
    Ref<SpawnSequence> GetCycleChallengeMonsterBossSpawnSequence(int key) const;
    Ref<UEffectDataCache> GetEffectDataCache(int effectId) const;

    /// False, with effect 0, when the level has no fixed wave effect.
    bool GetMonsterConstLevelToEffect(int level, int& effectId) const;

    /// Of the first range that holds the level; 0 when none does.
    float GetMonsterHealthCoefOfLevel(int level) const;

    /// The step of the item-level bonus that `totalLevel` has reached: level 0 and factor 1 below the first. Past
    /// the table's end the steps go on as `CommonConfig` says. Throws when the table is empty, as does the next.
    void GetLevelAndAdditiveByItemLevel(int totalLevel, int& level, Value& additive) const;
    /// The step after that one.
    void GetNextLevelAndAdditiveByItemLevel(int totalLevel, int& nextLevel, Value& nextAdditive) const;

    OrderedMap<int, Ref<UQualityDataCache>> m_qualityDataCacheMap;  ///< By `EItemQuality`.
    std::vector<ItemLevelAdditive> m_itemLevelAdditiveMap;          ///< Ascending.
    OrderedMap<int, float> m_monsterDebuffIncomeCoefMap;            ///< By `EMonsterType`.
    /// The keys of normal waves start at 1 and those of boss waves at 1001, here and in the next two.
    OrderedMap<int, Ref<SpawnSequence>> m_monsterSequenceMap;
    OrderedMap<int, Ref<SpawnSequence>> m_cycleChallengeMonsterSequenceMap;
    OrderedMap<int, Ref<SpawnSequence>> m_cycleChallengeMonsterBossSequencMap;
    OrderedMap<int, Ref<UEffectDataCache>> m_effectDataCacheMap;
    OrderedMap<int, int> m_monsterConstLevelToEffect;
    std::vector<Ref<UMonsterHealthCoef>> m_monsterHealthCoefOfLevelList;
};
