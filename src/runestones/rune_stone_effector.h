#pragma once

#include <cstdint>
#include <string_view>

#include "config/enums/item_enums.h"
#include "platform/core/delegate.h"

namespace OrvixLogic {

/// The suit effects, under the numbers that the recipe and suit rows store.
enum class ERuneStoneEffectType : std::int32_t {
    Invalid = 0,
    Resonate_Sharp = 1,
    Resonate_Blast = 2,
    Resonate_Magic = 3,
    HawkEye = 4,
    CriticalAssault = 5,
    TidalHand = 6,
    GoldStrength = 7,
    FrozenCemetery = 8,
    TrinityForce = 9,
    QuickAssault = 10,
    ExecuteForce = 11,
    KizunaForce = 12,
    BounceForce = 13,
    SummonForce = 14,
    Inspire_Sharp = 15,
    Inspire_Blast = 16,
    Inspire_Magic = 17,
    AlternateForce = 18,
    EliteKiller = 19,
    DetonatePain = 20,
    SniperForce = 21,
    FuryForce = 22,
    BurstForce = 23,
    YiYiDaiLao = 24,
    CurseForce = 25,
    BrokenForce = 26,
    HurricaneBlessing = 27,
    LightningBlessing = 28,
    FalconBlessing = 29,
    PowerfulBait = 30,
    SharpAttack = 31,
    BlastAttack = 32,
    MagicAttack = 33,
    CurseBloom = 34,
    QuickForce = 35,
    LuckyCoins = 36,
    PreciseKill = 37,
};

/// The first and the last suit effect.
inline constexpr int FIRST_RUNE_STONE_EFFECT = 1;
inline constexpr int LAST_RUNE_STONE_EFFECT = 37;

/// The enumerator's name, "PreciseKill"; "unknown" for a number outside the list.
std::string_view RuneStoneEffectName(ERuneStoneEffectType type);

/// The battle behaviour that a completed suit gives the towers that carry it. The rune-stone manager asks for one
/// object per effect type and keeps it for the login; it calls `Add` when a tower's suit of the type becomes active
/// and `Remove` when it stops, `OnUpdate` every frame and `OnReborn` at every map change. A delegate that is not set
/// is skipped.
class IRuneStoneEffector {
public:
    /// `level` is the suit level − 1 (0 to 2), `quality` the lowest quality among the suit's stones.
    using AddAction = Delegate<void(int ownerId, int level, EItemQuality quality)>;
    using RemoveAction = Delegate<void(int ownerId)>;
    using RebornAction = Delegate<void()>;
    /// Seconds of game time: the frame's time × the game speed.
    using UpdateAction = Delegate<void(float deltaTime)>;

    virtual ~IRuneStoneEffector() = default;

    virtual const AddAction& Add() const = 0;
    virtual void SetAdd(AddAction value) = 0;
    virtual const RemoveAction& Remove() const = 0;
    virtual void SetRemove(RemoveAction value) = 0;
    virtual const RebornAction& OnReborn() const = 0;
    virtual void SetOnReborn(RebornAction value) = 0;
    virtual const UpdateAction& OnUpdate() const = 0;
    virtual void SetOnUpdate(UpdateAction value) = 0;
};

}  // namespace OrvixLogic
