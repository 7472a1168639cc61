#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "battle/move_tower_result.h"
#include "battle/unit_entity.h"
#include "config/enums/pet_enums.h"
#include "framework/enums/additive_status.h"
#include "framework/value/value.h"
#include "platform/frame/random.h"
#include "platform/math/vector.h"
#include "platform/text/date_time.h"

class TowerData;

namespace OrvixLogic {

/// A pair of whole numbers: a range from `x` to `y`.
struct Vector2Int {
    int x = 0;
    int y = 0;
};

/// The battle's small shared helpers: ranges, flags, pets, the server's clock and the units' components.
class BattleExtensions {
public:
    /// The pet rarity's growth coefficient; 1 for a value that is no rarity.
    static double GetCoef(EPetRarity rarity);
    /// Whether the status counts whole units (targets, penetrations) rather than a fraction.
    static bool IsInt(ETowerAdditiveStatus status);
    /// A pet's record is a tower record with neither priority nor order.
    static bool IsPet(const TowerData& towerData);
    /// Mantissa `vec.x` and exponent `vec.y`, rounded half to even, as they are.
    static Value ToValue(Vector2 vec);
    /// Bounds included.
    static bool Contains(Vector2Int bound, int v);
    static bool Contains(Vector2 bound, float v);
    /// Whether the two share a flag.
    static bool Contains(EMoveTowerResult result, EMoveTowerResult target);

    /// A shuffled copy, drawn from the shared random source. Each place is swapped with any place, so the orders are
    /// not all equally likely; the summons' draws of their points, and so the battles, rely on exactly these draws.
    template <class T>
    static std::vector<T> Shuffle(const std::vector<T>& list) {
        std::vector<T> shuffled = list;
        const int count = static_cast<int>(shuffled.size());
        for (int index = 0; index < count; ++index) {
            std::swap(shuffled[static_cast<std::size_t>(index)],
                      shuffled[static_cast<std::size_t>(Random::Range(0, count))]);
        }
        return shuffled;
    }

    template <class T>
    static void AddIfNoExist(std::vector<T>& list, const T& item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }

    template <class T>
    static Ref<T> AddComponent(UnitEntity& entity) {
        return entity.AddComponent<T>();
    }
    template <class T>
    static Ref<T> GetComponent(const UnitEntity& entity) {
        return entity.GetComponent<T>();
    }

    /// The server's clock in whole seconds, from the logged-in role; throws `std::logic_error` before the first login.
    static int NowTimeStamp();
    /// The server's clock as its own local time.
    static DateTime Now();
    /// A server timestamp as the server's local time: seconds or milliseconds since 1970-01-01 08:00, which is when
    /// its clock, eight hours ahead of UTC, read the start of 1970.
    static DateTime GetUTCTimeByTimeStamp(int timeStamp);
    static DateTime GetUTCTimeByMSTimeStamp(std::int64_t timeMsStamp);
};

}  // namespace OrvixLogic
