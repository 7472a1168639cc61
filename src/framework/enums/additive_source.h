#pragma once

#include <cstdint>

/// The keys of a tower's bonus table. Each bonus system writes only its own.
enum class ETowerAdditiveSourceType : std::int32_t {
    Item,
    Relictor_Tower,
    Relictor_Pet,
    Science,
    Buff,
    RuneStone_TidalHand,
    RuneStone_GoldStrength,
    RuneStone_SummonForce,
    RuneStone_Inspire,
    RuneStone_FuryForce,
    RuneStone_BurstForce,
    RuneStone_HuricaneBlessing,
    RuneStone_LightningBlessing,
    RuneStone_FalconBlessing,
    CycleChallengeSkill_Tower,
    CycleChallengeSkill_BloodThirsty,
    CycleChallengeSkill_Terminate,
};

/// The keys of a monster's bonus table.
enum class EMonsterAdditiveSourceType : std::int32_t { Buff };

/// The keys of the relics' amplification table, which multiplies into every tower's damage.
enum class ERelictorDamageAmplifySource : std::int32_t {
    RelictorEffector_PetQualityCount,
    RelictorEffector_RuneStoneSuitQualityCount,
};
