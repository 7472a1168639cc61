#pragma once

#include <cstdint>

enum class EBuffType : std::int32_t { All, Buff, Debuff };

/// What a second buff of the same group and priority does.
enum class EBuffCoverType : std::int32_t { Refresh, NonOverride, DetachOld };

/// How a buff applies its effect over time.
enum class EBuffStatus : std::int32_t { OneOff, ResidentOneOff, ResidentRepeat };

/// What a stun effect's buff does to a monster: `Slut` stuns it, `Freeze` freezes it.
enum class EDebuffType : std::int32_t { All, Slut, Freeze };

/// Whether a buff's time runs with the game speed.
enum class EGameSpeed : std::int32_t { Normal, Speed };

enum class BuffViewType : std::int32_t { ChangeMaterial = 1, ChangeMaterialColor, IntantiateObj, ChangeObj };
