#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/delegate.h"

/// The logged-in player, as the server knows them. It holds no data: the hot-update module sets every member before
/// the login, and calling one that it left out throws.
///
/// A getter answers from the module's present state, so call it at each use. A "req" member sends a request, whose
/// answer comes later as a server event; an "ntf" member sends a report.
class RoleData : public Object {
public:
    Delegate<std::int64_t()> server_ms_time;  ///< The server's clock in milliseconds.
    Delegate<std::uint64_t()> uid;

    Delegate<bool()> join_season;
    Delegate<int()> season_max_stage;
    Delegate<bool()> in_world_boss;
    Delegate<bool()> in_cycle_challenge;
    Delegate<int()> cur_map;
    Delegate<int()> reborn_count;
    Delegate<void(std::uint32_t mapId, std::uint32_t mapLevel)> reqReborn;
    Delegate<int()> max_stage;  ///< The best over all maps.
    Delegate<int()> cur_map_stage;
    Delegate<int()> cur_map_stage_max;
    Delegate<void(std::uint32_t level)> ntfPassStage;
    Delegate<void(std::uint32_t mapLevel, std::uint32_t playerLevel, std::uint64_t playerExp)> ntfSycnStageInfo;
    Delegate<int()> ads_build_exp;  ///< Builder experience earned from adverts.

    Delegate<std::uint32_t()> diamond;
    Delegate<std::uint32_t()> prop_coin;        ///< Reforge coins.
    Delegate<std::uint64_t()> halidom;          ///< The relic currency.
    Delegate<std::uint64_t()> weapon_essences;  ///< Item experience.
    Delegate<std::uint32_t()> weapon_chips;     ///< Item debris.
    Delegate<std::uint32_t()> enchant_stone;
    Delegate<std::uint64_t()> enchant_essence;

    Delegate<int()> talent;  ///< Unspent science points.
    Delegate<void(std::uint8_t nodeId)> reqUpLevelScience;
    Delegate<void()> reqResetScience;

    Delegate<int()> auto_merge_count;     ///< Uses left.
    Delegate<int()> auto_merge_end_time;  ///< Seconds of the server's clock.

    Delegate<void(const std::vector<std::uint64_t>& itemUids)> reqResolveWeapon;
    Delegate<void(std::int8_t quality, std::uint32_t mapLevel)> reqMergeWeapon;
    /// Either uid may be 0, for none.
    Delegate<void(std::uint64_t leavingUid, std::uint64_t enteringUid, std::uint8_t towerId)> reqEquipWeapon;
    Delegate<void(std::uint64_t itemUid, std::uint8_t towerId, std::uint32_t targetLevel, std::uint32_t mapLevel)>
        reqUpLevelWeapon;

    Delegate<int()> level;
    Delegate<std::uint64_t()> exp;
    Delegate<int()> battle_hero_id;
    Delegate<int()> battle_pet_id;  ///< 0 or less for none.
    Delegate<void(std::uint8_t petId)> reqChangePet;
    Delegate<void(std::uint8_t petId)> reqUpLevelPet;
    Delegate<void(std::uint8_t skillId, std::uint32_t mapLevel)> reqUseSkill;

    Delegate<int()> artifact_level;  ///< The relics' breakthrough level.
    Delegate<std::int16_t()> research_level;
    Delegate<void()> reqBuyArtifact;
    Delegate<void(int relicId)> reqReObtainArtifact;
    Delegate<void(int relicId, int levels)> reqUpLevelArtifact;
    Delegate<void(int relicId)> reqResolveArtifact;
    Delegate<void()> reqBreakThroughArtifact;
    Delegate<void()> reqUplevelArtifactResearch;
    Delegate<void(int relicId)> reqUnlockArtifactEnchant;
    /// Slots whose bit is set in the mask are kept. The scroll is a `CommMacro::ENCHANTING_SCROLL_TYPE`.
    Delegate<void(int relicId, std::int8_t lockMask, std::int8_t scrollType)> reqRefreshEnchantAttrs;
};
