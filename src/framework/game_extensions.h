#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "framework/enums/additive_status.h"
#include "framework/value/value.h"
#include "platform/core/delegate.h"
#include "platform/core/object.h"
#include "platform/frame/random.h"
#include "platform/math/vector.h"

class TowerData;
enum class EPetRarity : std::int32_t;

namespace Drovik {
class PetInfo;
}  // namespace Drovik

namespace OrvixLogic {
enum class EMoveTowerResult : std::int32_t;
class MonsterAdditive;
template <class T>
class NTree;
class TowerAdditive;
class UnitEntity;
class UTowerItemRelativeData;
struct Vector2Int;
}  // namespace OrvixLogic

/// Small stateless operations on the game's types. The hot-update module knows them as one class, so all are declared
/// here, over forward declarations; each is defined in the folder of the types that it works on.
class GameExtensions {
public:
    // Between an item's stat and the tower's. A stat with no counterpart, or an unknown number, gives `Invalid`.
    static ETowerAdditiveStatus Remap(EValidRandomStatus status);
    static EValidRandomStatus Remap(ETowerAdditiveStatus status);
    static ETowerAdditiveStatus Remap(int serverStatus);

    // A unit's bonus table combined for one stat, afresh at every call. Damage and critical damage are products of
    // (1 + field), 1 for no records; every other stat is a sum, 0 for no records. A stat that is not of the form
    // asked for throws `std::invalid_argument`.
    static float Sum_Float(const std::vector<Ref<OrvixLogic::TowerAdditive>>& list, ETowerAdditiveStatus status);
    static int Sum_Int(const std::vector<Ref<OrvixLogic::TowerAdditive>>& list, ETowerAdditiveStatus status);
    static int Sum_Int(const std::vector<Ref<OrvixLogic::MonsterAdditive>>& list, EMonsterAdditiveStatus status);
    static float Sum_Float(const std::vector<Ref<OrvixLogic::MonsterAdditive>>& list, EMonsterAdditiveStatus status);

    /// Whether the status counts whole units (targets, penetrations) rather than a fraction.
    static bool IsInt(ETowerAdditiveStatus status);
    /// Mantissa `vec.x` and exponent `vec.y`, rounded half to even, as they are.
    static Value ToValue(Vector2 vec);
    /// Bounds included.
    static bool Contains(OrvixLogic::Vector2Int bound, int v);
    static bool Contains(Vector2 bound, float v);
    /// Whether the two share a flag.
    static bool Contains(OrvixLogic::EMoveTowerResult result, OrvixLogic::EMoveTowerResult target);

    /// The pet rarity's growth coefficient; 1 for a value that is no rarity.
    static double GetCoef(EPetRarity rarity);
    /// A pet's record is a tower record with neither priority nor order.
    static bool IsPet(const TowerData& towerData);
    /// A pet record of a reward: pet id and cards, each narrowed to its field, at level 0. Throws
    /// `std::invalid_argument` for a list of fewer than two numbers.
    static Ref<Drovik::PetInfo> ToPetInfo(const std::vector<std::uint64_t>& values);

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

    // A unit's components; battle/component_access.h defines them.
    template <class T>
    static Ref<T> AddComponent(OrvixLogic::UnitEntity& entity);
    template <class T>
    static Ref<T> GetComponent(const OrvixLogic::UnitEntity& entity);

    /// Every slot record below the inventory's node, by ascending class, order and priority.
    static void Do(const OrvixLogic::NTree<Ref<OrvixLogic::UTowerItemRelativeData>>& tree,
                   const Delegate<void(OrvixLogic::UTowerItemRelativeData& data)>& action);
    /// The first record below the node, in the order of `Do`, that passes; null when none does.
    static Ref<OrvixLogic::UTowerItemRelativeData> Find(
        const OrvixLogic::NTree<Ref<OrvixLogic::UTowerItemRelativeData>>& tree,
        const Delegate<bool(OrvixLogic::UTowerItemRelativeData& data)>& condition);
};
