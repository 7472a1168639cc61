#pragma once

#include <cstdint>

#include "config/enums/pet_enums.h"
#include "framework/value/value.h"
#include "platform/core/ordered_map.h"
#include "platform/core/signal.h"

namespace OrvixLogic {

/// The battle's growth factors, which rise exponentially with the builder level (tower damage, build price), the map
/// level (monster health, kill coins) and the pets' total levels (a damage factor). Each is a process-wide `Value`
/// worked out only when its progression changes, so that hits and prices read a cached number. All static.
///
/// The caches outlive the logins: a login at the level they hold keeps them, and only `force` recomputes then.
class BigValueCacheManager {
public:
    enum class EValueCacheType : std::int32_t { BuilderLevel, MapLevel, PetLevel };

    /// Recomputes the two builder caches and raises the update event, unless the level is the cached one and nothing
    /// forces it. True when it recomputed.
    static bool OnBuilderLevelChanged(int level, bool force);
    /// The same for the two monster caches; a new `maxLevel` alone does not count as a change.
    static bool OnCurrentMapLevelChanged(int level, int maxLevel, bool force);
    /// Always recomputes the pet factor, from 1, over the rarities in the map's order, and raises the event.
    static void OnPetTotalLevelChanged(const OrderedMap<EPetRarity, int>& rarityTotalLevels);

    /// 1.5 to the power level - 1.
    static Value CalculateTowerDamage(int level);
    /// 2 to the power level - 1.
    static Value CalculateBuilderPrice(int level);
    /// Two bases that take turns at level 176, times 1.3 to the table factor of the level.
    static Value CalculateMonsterHealth(int level);
    /// The coins a monster is worth at `level`, given the slots that the map's best level `maxLevel` opens.
    static Value CalculateMonsterGain(int level, int maxLevel);

    static inline int s_builderLevelCache = 0;
    static inline Value s_buildPriceCoefCache;
    static inline Value s_towerDamageCoefCache;
    static inline int s_currentMapLevelCache = 0;
    static inline Value s_monsterHealthCoefCache;
    static inline Value s_monsterGainCoefCache;
    static inline Value s_petLevelDamageCache = Value(1.0);
    /// Raised after a cache was recomputed. The game manager drops its handlers when the managers that added them go.
    static inline Signal<EValueCacheType> onValueCacheUpdateEvent;
    /// The highest stage of the monster-health table; -1 until it is first needed.
    static inline int s_maxStageOfHealthCoef = -1;
};

}  // namespace OrvixLogic
