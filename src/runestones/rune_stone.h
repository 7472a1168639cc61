#pragma once

#include <cstdint>
#include <vector>

#include "config/enums/damage_type.h"
#include "config/enums/item_enums.h"
#include "platform/core/object.h"

class RuneStoneRecipeDataItem;

namespace Drovik {
class RuneStoneInfo;
}  // namespace Drovik

namespace OrvixLogic {

/// The kind of a stone; its number is the stone's digit in a recipe id.
enum class ERuneStoneType : std::int32_t {
    Invalid,
    PowerStone,
    DefeatStone,
    HarmonyStone,
    OrderStone,
    EvolveStone,
    SublimationStone,
};

/// Which towers a stone strengthens.
enum class ERuneStoneDamageType : std::int32_t { Invalid, Sharp, Explosion, Magic, All };

/// One rune stone, in the bag or in a tower's hole. A new one is the empty stone, which the manager hands out for an
/// empty hole: uid 0, quality −1.
class RuneStone : public Object {
public:
    std::uint64_t Uid = 0;  ///< The server's id; 0 for no stone.
    ERuneStoneType StoneType = ERuneStoneType::Invalid;
    EItemQuality Quality = EItemQuality::Random;  ///< Rare, Epic or Legendary for a real stone.
    int Level = 0;                                ///< The key of the upgrade table.
    ERuneStoneDamageType DamageType = ERuneStoneDamageType::Invalid;
    std::uint64_t Exp = 0;  ///< For the screens.
    double Damage = 0;      ///< The factor it gives a tower of its damage type.
};

/// The rune-stone operations that the screens and the manager share.
class RuneStoneExtensions {
public:
    /// A new stone with the record's values and its damage factor.
    static Ref<RuneStone> ToRuneStone(const Drovik::RuneStoneInfo& info);
    /// The eight numbers uid, stone type, quality, level, experience, damage type, tower and hole, each narrowed to its
    /// record field. Throws `std::invalid_argument` for a list of another length.
    static Ref<RuneStone> ToRuneStone(const std::vector<std::uint64_t>& values);
    static bool IsValid(const RuneStone& stone) { return stone.Uid != 0; }
    /// At or past the number of upgrade rows.
    static bool IsLevelMax(const RuneStone& stone);
    /// `Blast` is `Explosion`; `Invalid` for a type it does not know.
    static ERuneStoneDamageType TransToRuneStoneDamageType(EDamageType damageType);
    /// The suit level + 2; 0 for none.
    static int StoneCount(const RuneStoneRecipeDataItem* recipe);
    /// The factor of the stone's level, damage type and quality: the upgrade row's `all_add` for an `All` stone, else
    /// its `damage_add`, times the quality's coefficient. 0, with a log line, for a level without a row or a quality
    /// without a coefficient.
    static void RecalcRuneStoneDamage(RuneStone& stone);
};

}  // namespace OrvixLogic
