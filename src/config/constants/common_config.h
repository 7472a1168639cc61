#pragma once

#include <array>
#include <cstdint>

#include "framework/value/value.h"

/// The tuning numbers that are built into the client. The hot-update module may overwrite them at any time, so read
/// one where it is used and keep no copy. A new field also goes into the reset list in the source file.
///
/// Doubles are set from float literals on purpose: the growth curves are tuned to the widened values.
class CommonConfig {
public:
    static inline bool s_debugMode = false;  ///< While set, no level starts, ends or changes by itself.

    // The stage, or where the name says so the level, at which a feature opens.
    static inline int VALID_STAGE_TOWER_ITEM = 5;
    static inline int VALID_STAGE_STORE = 12;
    static inline int VALID_STAGE_AUTO_COMBINE = 14;
    static inline int VALID_STAGE_DAMAGE_METER = 20;
    static inline int VALID_STAGE_DAILY_SEVEN_SIGN_IN = 20;
    static inline int VALID_STAGE_SIGN_IN = 30;
    static inline int VALID_STAGE_SEASON = 0;
    static inline int VALID_STAGE_CHALLENGE = 0;
    static inline int VALID_STAGE_VIP = 65;
    static inline int VALID_LEVEL_SCIENCE = 2;
    static inline int VALID_STAGE_RUNE_STONE = 100;
    static inline int VALID_STAGE_WORLD_BOSS = 500;
    static inline int VALID_STAGE_RESEARCH = 0;
    static inline int VALID_RELICTOR_MAX_LEVEL_RESEARCH = 0;
    static inline int VALID_STAGE_CYCLE_CHALLENGE = 2000;

    static inline float s_offlineIncomeCoef1 = 60;      ///< The most minutes offline that earn income.
    static inline float s_offlineIncomeCoef2 = 2;       ///< Minutes offline that earn one wave's income.
    static inline int s_itemOverTotalLevelEach = 500;   ///< Item levels per step past the end of the item-level table.
    static inline float s_itemOverAdditiveEach = 1.5f;  ///< The factor of each such step.
    /// The levels at which the battle slots open, and those of the bench.
    static inline std::array<int, 14> s_unlockStageArray = {0, 2, 3, 5, 10, 15, 20, 25, 35, 45, 55, 65, 75, 85};
    static inline std::array<int, 14> s_unlockFactoryArray = {1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7};
    static inline int s_maxAutoCombineNum = 1;             ///< Merges in one automatic pass.
    static inline float s_itemAttackAdditiveCoef = 0.05f;  ///< An item's damage bonus per level, before its quality.

    class BuilderInfo {
    public:
        static inline int s_builderLevelUpExp = 3;
        static inline int s_defaultBuildPrice = 10;
        static inline float s_fRecoverTowerValue = 0.5f;      ///< The share of the price that a sale pays back.
        static inline double s_towerCoinCostLevelCoef = 2.0;  ///< The base of the price curve.
    };

    class CycleChallenge {
    public:
        static inline int m_monsterCount = 35;  ///< With this many alive, the final countdown runs.
        static inline Value m_cycleChallengeInitCoin = Value(200.0);
        static inline int m_cycleChallengeDuration = 12600;
        static inline int m_maxLevel = 500;
        static inline int m_startLevel = 2000;
    };

    /// The effects that the monsters of a wave carry.
    class MonsterEffect {
    public:
        static inline int s_monsterEffectChangeFrequency = 15;  ///< Levels between two changes.
        /// The levels from which one effect is active, and then two.
        static inline std::array<int, 2> s_monsterEffectLevelArray = {51, 201};
        static inline std::array<int, 6> s_monsterValidEffectArray = {20023, 20024, 20025, 20026, 20027, 20028};
    };

    /// The player's experience for kills, and the curves of coins and health over the levels.
    class MonsterInfo {
    public:
        static inline int s_normalMonsterExp = 1;
        static inline int s_bossMonsterExpFirstly = 150;
        static inline int s_bossMonsterExpRepeat = 15;
        static inline double s_monsterIncomeCoef1 = 1.85f;
        static inline double s_monsterIncomeCoef2 = 2.0;
        static inline double s_monsterIncomeCoef3 = 0.0;
        static inline double s_monsterIncomeCoef4 = 0.15f;
        static inline double s_monsterHealthCoef1 = 2.1f;
        static inline double s_monsterHealthCoef2 = 1.175f;  ///< Per open battle slot.
        static inline double s_monsterHealthCoef3 = 1.65f;   ///< The base from level 176 on.
    };

    /// Frequencies are in levels and times in milliseconds.
    class MonsterSpawn {
    public:
        static inline int s_bossSpawnFrequency = 5;
        static inline int s_monsterChangeFrequency = 10;
        static inline int s_monsterValidCount = 45;  ///< Normal sequences in the cycle.
        static inline int s_bossChangeFrequency = 15;
        static inline int s_bossValidCount = 6;  ///< Boss sequences in the cycle.
        static inline int s_monsterSpawnInterval = 600;
        static inline int s_cycleChallengeMonsterSpawnInterval = 1000;
        static inline int s_monsterImmediateSpawnTime = 1000;  ///< Before a wave whose preparation is skipped.
        static inline int s_prepareSpawnTime = 5000;
    };

    /// The bases of the damage curves over a pet's own level and, by rarity, over the levels of all pets.
    class PetInfo {
    public:
        static inline double s_petDamageLevelCoef = 1.2f;
        static inline double s_petTotalLevelCoef_Normal = 1.2f;
        static inline double s_petTotalLevelCoef_Rare = 1.3f;
        static inline double s_petTotalLevelCoef_Epic = 1.5;
        static inline double s_petTotalLevelCoef_Legend = 2.0;
    };

    class Relictor {
    public:
        static inline float s_breakthroughCostCoef1 = 1.75f;       ///< The cost's exponent.
        static inline float s_breakthroughCostCoef2 = 0.05f;       ///< Its factor per level.
        static inline float s_breakthroughCostCoef3 = 1.6500001f;  ///< Its scale: the float just above 1.65.
        static inline std::array<int, 3> s_relictorUpgradeLevelArr = {1, 10, 100};
        /// The essence that an enchant refresh costs, by the number of locked slots.
        static inline std::array<std::uint64_t, 5> s_lockAttrCostArr = {1000, 1500, 2000, 2500, 4000};
        static inline int s_enchantMaxSlot = 5;
        static inline int s_enchantMaxSlotMask = 31;       ///< Every slot locked.
        static inline float s_enchantDivValue = 10000000;  ///< Turns the server's enchant value into a bonus.
    };

    class RuneStone {
    public:
        static inline float s_runeStoneCooldown = 0.5f;  ///< Seconds, of the resonance effect.
        static inline std::array<float, 4> s_runeStoneQualityDamageCoef = {0, 1, 1.2f, 1.5f};  ///< By quality.
        static inline std::array<float, 4> s_runeStoneExpCoef = {0, 1, 1.2f, 1.5f};
    };

    /// Intervals are in seconds and sizes in world units.
    class TowerInfo {
    public:
        static inline double s_towerDamageLevelCoef = 1.5;  ///< The base of the damage curve.
        static inline float s_defaultCheckHeight = 5;       ///< Of a beam's box.
        static inline float s_defaultThroughAttackCheckInterval = 0.1f;
        static inline float s_defaultSpellAttackValidWidth = 2;  ///< Of a beam's box.
        static inline float s_defaultSpellAttackDamageInterval = 0.5f;
        static inline float s_defaultSummonDamageInterval = 0.5f;
    };

    class WorldBoss {
    public:
        static inline float s_worldBossMonsterHealthRate = 1e30f;  ///< Divides the health of all but the boss.
        static inline float s_worldBossPetDamageRate = 0.08f;
        static inline Value s_worldBossInitCoin = Value(500.0);
    };
};
