#pragma once

#include <cstdint>

#include "framework/value/value.h"
#include "platform/core/object.h"

namespace OrvixLogic {

class RelictorData;

/// What a relic does to the battle, by its row's `effect`.
enum class ERelictorEffect : std::int32_t {
    TowerDamage = 0,
    TowerCritChance = 1,
    TowerCritDamage = 2,
    MonsterDamage = 3,
    MonsterHealth = 4,
    MonsterSharpDefence = 5,
    MonsterBlastDefence = 6,
    MonsterMagicDefence = 7,
    BuildBetterTower = 8,
    AutoCombineTime = 9,
    BuildPriceIncomeCoef = 10,
    RelicIncomeCoef = 11,
    AllCoinIncomeCoef = 12,
    OfflineCoinIncomeCoef = 13,
    MonsterCoinIncomeCoef = 14,
    BossCoinIncomeCoef = 15,
    HelloBetterWorld = 16,
    RelictorDamageAmplify = 17,
    ItemDamageAmplify = 18,
    PetDamage = 19,
    PetCritChance = 20,
    PetCritDamage = 21,
    BuffDuration = 22,
    DebuffVulnerable = 23,
    RebornSpeedUp = 24,
    RelictorStarDamageIncomeCoef = 25,
    ItemQualityDamageIncomeCoef = 26,
    PetQualityDamageAmplify = 27,
    RuneStoneSuitQualityDamageAmplify = 28,
    TowerExtraLevelDamageAmplify = 29,
};

/// A relic's effect on the battle. Attaching at a level applies it (the level is first held to [0, the row's
/// `level_max`]), detaching takes off exactly what the attachments added. Attachments add up: the relic detaches an
/// active effect before attaching it again.
class IRelictorEffector : public Object {
public:
    virtual void Attach(int level) = 0;
    virtual void Detach() = 0;
    /// (`damage` / 10000 × held level) × 2^star.
    virtual Value GetDamagePercent(int level, int star) = 0;
    /// The effect's figure at the held level, as the relic screens show it; changes nothing.
    virtual float GetValue(int level) = 0;
};

/// Makes the effect object of a relic's effect kind.
class RelictorEffectorFactory {
public:
    /// Null, and a log line, for an effect that is no `ERelictorEffect`. The object finds the managers that it writes
    /// to among the process's game manager's, and goes without one that the login lacks.
    static Ref<IRelictorEffector> Spawn(RelictorData& data);
};

}  // namespace OrvixLogic
