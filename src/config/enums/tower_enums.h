#pragma once

#include <cstdint>

/// A tower's class. `All` and `Count` never stand in a row.
enum class ETowerType : std::uint8_t { All, Sharp, Blast, Magic, Summon, Count };

enum class ETowerAttackMode : std::uint8_t {
    None = 0,      ///< One projectile per target.
    Blast = 1,     ///< Area damage where the projectile lands.
    Through = 2,   ///< A piercing projectile.
    Spelling = 3,  ///< A beam.
    Bounce = 4,    ///< A chain from monster to monster.
    Call = 5,      ///< Places a summon.
};

enum class EBulletMotionMode : std::uint8_t {
    Lock = 0,            ///< Follows its target in a straight line.
    Delay = 1,           ///< Lands after a fixed time.
    Lock_parabolic = 2,  ///< Follows its target on a falling arc.
};

enum class ESummonType : std::int32_t { Trap, Spelling, Sentry, PathBlock };
