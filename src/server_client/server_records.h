#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/object.h"

// The typed arguments of the server's events. The module decodes messages into them; the managers read them.

namespace Drovik {

/// A property id and its value, or a map id and the highest level reached there.
class KeyValue : public Object {
public:
    std::uint32_t Key = 0;
    std::uint32_t Value = 0;
};

/// A tower item in the bag.
class BagWeapon : public Object {
public:
    std::uint64_t UID = 0;
    std::int32_t ResID = 0;    ///< The item's configuration row.
    std::uint8_t Quality = 0;  ///< An `EItemQuality`.
    std::int32_t Level = 0;
    std::int32_t Tower = 0;  ///< 0 or less for the bag.
    std::vector<Ref<KeyValue>> PropList;
};

/// A tower item as item updates carry it. A record of its own on the wire, and no `BagWeapon`.
class Weapon : public Object {
public:
    std::uint64_t UID = 0;
    std::int32_t ResID = 0;
    std::uint8_t Quality = 0;
    std::int32_t Level = 0;
    std::int32_t Tower = 0;
    std::vector<Ref<KeyValue>> PropList;
    std::uint8_t UpQuality = 0;  ///< The quality after an upgrade.
};

/// One of the player's pets.
class PetInfo : public Object {
public:
    std::uint8_t pet_id = 0;
    std::uint8_t level = 0;
    std::uint16_t num = 0;  ///< Cards held for it.
};

/// A rune stone, in the bag or in a tower.
class RuneStoneInfo : public Object {
public:
    std::uint64_t uid = 0;
    std::int8_t stone_type = 0;
    std::int8_t quality = 0;
    std::int8_t level = 0;
    std::uint64_t exp = 0;
    std::int8_t damage_type = 0;
    std::int32_t tower = 0;  ///< 0 for the bag.
    std::int8_t index = 0;   ///< The tower's socket, 0 to 4.
};

/// A relic.
class Artifact : public Object {
public:
    std::uint8_t Status = 0;  ///< 1 owned, 3 dissolved.
    std::int32_t ID = 0;
    std::int32_t Level = 0;
    std::int32_t Star = 0;
};

/// One enchant attribute of a relic.
class EnchantAttr : public Object {
public:
    std::int8_t enchant_id = 0;  ///< An `ERelictorEnchantType`.
    std::int8_t quality = 0;     ///< An `EItemQuality`.
    std::int32_t value = 0;      ///< In ten-millionths.
};

/// All enchant attributes of one relic.
class ArtifactEnchant : public Object {
public:
    std::int32_t artifact_id = 0;
    std::vector<Ref<EnchantAttr>> attr_list;
};

/// A node of the science tree.
class Science : public Object {
public:
    std::uint32_t Id = 0;
    std::uint32_t Level = 0;
};

/// A skill's cooldown.
class SkillCD : public Object {
public:
    std::uint8_t Id = 0;
    std::int32_t CD = 0;  ///< When it ends, in whole seconds of the server's clock.
};

/// The points spent in one science tree.
class UsedTalent : public Object {
public:
    std::uint32_t Type = 0;
    std::uint32_t Talent = 0;
};

/// One entry of a reward. For an item, `value` describes it.
class RewardValue : public Object {
public:
    std::uint8_t key = 0;
    std::vector<std::uint64_t> value;
};

}  // namespace Drovik
