/*
 * Names the numbers that say how a skill runs, whom it is cast on and what it changes, with no
 * logic of its own.
 */
#pragma once

#include <cstdint>

enum class ESkillType : std::int32_t { Normal, Durative, Passive };

enum class ESkillSpellTarget : std::int32_t {
    None = 0,
    AllTower = 1,
    AllMonster = 2,
    TowerTarget = 3,
    FirstMonster = 4,
    PointTower = 5,
    PointMonster = 6,
};

/// What a skill does beside its effects.
enum class ESkillSign : std::int32_t { None, BuilderExp, FoundItem, DropCoin, BuilderBetterLevel };

// CycleSkillData casts a row's skill_type straight to this type, so the values must stay equal to
// that column's numbers.
enum class ECycleSkillEffectType : std::uint8_t {
    AttackDamage = 0,
    AttackSpeed = 1,
    CritRate = 2,
    CritDamage = 3,
    RepeatChance = 4,
    AttackRange = 5,
    ELiteKiller = 6,
    FreezeChance = 7,
    SlowChance = 8,
    StunChance = 9,
    BloodThirsty = 10,
    Storm = 11,
    Sherbet = 12,
    SandStorm = 13,
    Terminate = 14,
};
