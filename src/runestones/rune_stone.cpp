/*
 * Turns a server record, or its flat list of numbers, into a rune stone and works out the damage
 * factor the stone carries. Both conversions end in the record overload, which copies the fields
 * and then has the factor computed from the upgrade table and the quality coefficients. The factor
 * is a stored value, so code that changes a stone's level, quality or damage type has to call
 * `RecalcRuneStoneDamage` again.
 */
#include "runestones/rune_stone.h"

#include <stdexcept>

#include <fmt/format.h>

#include "config/constants/common_config.h"
#include "config/rows/rune_stone_rows.h"
#include "config/tables/config_finder.h"
#include "framework/logging/odebug.h"
#include "server_client/server_records.h"

namespace OrvixLogic {

namespace {

constexpr std::size_t RECORD_NUMBERS = 8;

}  // namespace

Ref<RuneStone> RuneStoneExtensions::ToRuneStone(const Drovik::RuneStoneInfo& info) {
    const Ref<RuneStone> stone = Make<RuneStone>();
    stone->Uid = info.uid;
    stone->StoneType = static_cast<ERuneStoneType>(info.stone_type);
    stone->Quality = static_cast<EItemQuality>(info.quality);
    stone->Level = info.level;
    stone->DamageType = static_cast<ERuneStoneDamageType>(info.damage_type);
    stone->Exp = info.exp;
    // Comes last because it reads the quality, level and damage type set above.
    RecalcRuneStoneDamage(*stone);
    return stone;
}

Ref<RuneStone> RuneStoneExtensions::ToRuneStone(const std::vector<std::uint64_t>& values) {
    // The length is checked first because the reads below index up to 7 unchecked.
    if (values.size() != RECORD_NUMBERS) {
        throw std::invalid_argument(
            fmt::format("a rune stone is {} numbers, and this list has {}", RECORD_NUMBERS, values.size()));
    }
    const Ref<Drovik::RuneStoneInfo> info = Make<Drovik::RuneStoneInfo>();
    info->uid = values[0];
    info->stone_type = static_cast<std::int8_t>(values[1]);
    info->quality = static_cast<std::int8_t>(values[2]);
    info->level = static_cast<std::int8_t>(values[3]);
    info->exp = values[4];
    info->damage_type = static_cast<std::int8_t>(values[5]);
    info->tower = static_cast<std::int32_t>(values[6]);
    info->index = static_cast<std::int8_t>(values[7]);
    return ToRuneStone(*info);
}

// With 10 upgrade rows, level 10 is the maximum and level 9 is not.
bool RuneStoneExtensions::IsLevelMax(const RuneStone& stone) {
    return stone.Level >= static_cast<int>(OrvixStatic::ConfigFinder<RuneStoneUpgradeDataItem>::GetAll().size());
}

ERuneStoneDamageType RuneStoneExtensions::TransToRuneStoneDamageType(EDamageType damageType) {
    switch (damageType) {
        case EDamageType::All: return ERuneStoneDamageType::All;
        case EDamageType::Sharp: return ERuneStoneDamageType::Sharp;
        case EDamageType::Blast: return ERuneStoneDamageType::Explosion;
        case EDamageType::Magic: return ERuneStoneDamageType::Magic;
    }
    // Reached for a number outside the four cases, which an enum can hold.
    return ERuneStoneDamageType::Invalid;
}

int RuneStoneExtensions::StoneCount(const RuneStoneRecipeDataItem* recipe) {
    constexpr int STONES_BEYOND_LEVEL = 2;
    return recipe ? recipe->suit_level + STONES_BEYOND_LEVEL : 0;
}

void RuneStoneExtensions::RecalcRuneStoneDamage(RuneStone& stone) {
    // Cleared first, so each early return below leaves 0 and not the factor of an earlier level.
    stone.Damage = 0;
    const auto& coefficients = CommonConfig::RuneStone::s_runeStoneQualityDamageCoef;
    const int quality = static_cast<int>(stone.Quality);
    if (quality < 0 || quality >= static_cast<int>(coefficients.size())) {
        ODebug::LogError(
            fmt::format("rune stone {} has the quality {}, which has no damage coefficient", stone.Uid, quality));
        return;
    }
    // A negative level is caught before the cast to an unsigned key, where −1 would become
    // 4294967295.
    if (stone.Level < 0) {
        ODebug::LogError(fmt::format("rune stone {} has the level {}", stone.Uid, stone.Level));
        return;
    }
    const auto row = OrvixStatic::ConfigFinder<RuneStoneUpgradeDataItem>::Find(static_cast<std::uint32_t>(stone.Level));
    if (!row) {
        ODebug::LogError(fmt::format("rune stone {} has the level {}, which the upgrade table has no row for",
                                     stone.Uid, stone.Level));
        return;
    }
    // With a `damage_add` of 1.2 and a coefficient of 1.5, a `Sharp` stone gets about 1.8.
    const float add = stone.DamageType == ERuneStoneDamageType::All ? row->all_add : row->damage_add;
    stone.Damage = static_cast<double>(add) * static_cast<double>(coefficients[static_cast<std::size_t>(quality)]);
}

}  // namespace OrvixLogic
