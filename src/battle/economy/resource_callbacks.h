#pragma once

#include <cstdint>

#include "battle/power_callback.h"
#include "framework/value/value.h"

namespace OrvixLogic {

/// Why the coins changed.
enum class GetCoinType : std::int32_t {
    Offline,
    MonsterDead,
    SellTower,
    BuyTower,
    HelloWorld,  ///< A map switch.
    Relictor,
    Init,
    Goods,
    SignIn,
    Other,
};

/// The coins and the currencies that the game server holds. Each call comes after the change.
class IResourceCallback : public virtual ICallback {
public:
    virtual void OnCoinChanged(Value coin, Value delta, GetCoinType getCoinType) = 0;
    virtual void OnDiamondChanged(std::uint32_t diamond) = 0;
    virtual void OnRelicChanged(std::uint64_t relic) = 0;
    virtual void OnDebrisChanged(std::uint32_t debris) = 0;
    virtual void OnItemExpChanged(std::uint64_t itemExp) = 0;
    virtual void OnEnchantStoneChanged(std::uint32_t enchantStone) = 0;
    virtual void OnEnchantEssenceChanged(std::uint64_t enchantEssence) = 0;
};

/// The builder, whose level is that of every new tower and sets the build price.
class IBuilderChangedCallback : public virtual ICallback {
public:
    /// The experience within the level.
    virtual void OnBuilderExpChanged(int level, int exp) = 0;
    /// `isLevelUp` for an upgrade, not for a level that was set or restored. `OnBuilderPriceChanged` follows at once.
    virtual void OnBuilderLevelChanged(int level, bool isLevelUp) = 0;
    virtual void OnBuilderPriceChanged(Value price) = 0;
};

/// The player's level and the experience within it.
class IPlayerChangedCallback : public virtual ICallback {
public:
    virtual void OnPlayerLevelChanged(int oldLevel, int newLevel, bool hasLevelUp) = 0;
    virtual void OnPlayerExpChanged(int exp) = 0;
};

}  // namespace OrvixLogic
