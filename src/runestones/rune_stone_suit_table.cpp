// The class of each suit effect type, one line per type, in type order. A type whose class is not written yet has
// null: the factory then logs it and gives none. Whoever writes a suit class puts its maker on its types' lines and
// its header among the includes, and edits nothing else here.

#include <array>

#include "runestones/rune_stone_effector_factory.h"
#include "runestones/suits/attack.h"
#include "runestones/suits/aura_suits.h"
#include "runestones/suits/conditional_damage_suits.h"
#include "runestones/suits/control_suits.h"
#include "runestones/suits/damage_over_time_suits.h"
#include "runestones/suits/damage_type_suits.h"
#include "runestones/suits/lucky_coins.h"
#include "runestones/suits/quick_force.h"
#include "runestones/suits/sniper_force.h"
#include "runestones/suits/stacking_vision_suits.h"
#include "runestones/suits/stat_source_suits.h"
#include "runestones/suits/trinity_force.h"
#include "runestones/suits/yiyi_dai_lao.h"

namespace OrvixLogic {

namespace {

const std::array<SuitMaker, LAST_RUNE_STONE_EFFECT> MAKERS = {
    /*  1 Resonate_Sharp    */ &MakeSuitOf<RuneStoneEffector_Resonate, EDamageType::Sharp>,
    /*  2 Resonate_Blast    */ &MakeSuitOf<RuneStoneEffector_Resonate, EDamageType::Blast>,
    /*  3 Resonate_Magic    */ &MakeSuitOf<RuneStoneEffector_Resonate, EDamageType::Magic>,
    /*  4 HawkEye           */ &MakeSuit<RuneStoneEffector_HawkEye>,
    /*  5 CriticalAssault   */ &MakeSuit<RuneStoneEffector_CriticalAssault>,
    /*  6 TidalHand         */ &MakeSuit<RuneStoneEffector_TidalHand>,
    /*  7 GoldStrength      */ &MakeSuit<RuneStoneEffector_GoldStrength>,
    /*  8 FrozenCemetery    */ &MakeSuit<RuneStoneEffector_FrozenCemetery>,
    /*  9 TrinityForce      */ &MakeSuit<RuneStoneEffector_TrinityForce>,
    /* 10 QuickAssault      */ &MakeSuit<RuneStoneEffector_QuickAssault>,
    /* 11 ExecuteForce      */ &MakeSuit<RuneStoneEffector_ExecuteForce>,
    /* 12 KizunaForce       */ &MakeSuit<RuneStoneEffector_KizunaForce>,
    /* 13 BounceForce       */ &MakeSuit<RuneStoneEffector_BounceForce>,
    /* 14 SummonForce       */ &MakeSuit<RuneStoneEffector_SummonForce>,
    /* 15 Inspire_Sharp     */ &MakeSuitOf<RuneStoneEffector_Inspire, EDamageType::Sharp>,
    /* 16 Inspire_Blast     */ &MakeSuitOf<RuneStoneEffector_Inspire, EDamageType::Blast>,
    /* 17 Inspire_Magic     */ &MakeSuitOf<RuneStoneEffector_Inspire, EDamageType::Magic>,
    /* 18 AlternateForce    */ &MakeSuit<RuneStoneEffector_AlternateForce>,
    /* 19 EliteKiller       */ &MakeSuit<RuneStoneEffector_EliteKiller>,
    /* 20 DetonatePain      */ &MakeSuit<RuneStoneEffector_DetonatePain>,
    /* 21 SniperForce       */ &MakeSuit<RuneStoneEffector_SniperForce>,
    /* 22 FuryForce         */ &MakeSuit<RuneStoneEffector_FuryForce>,
    /* 23 BurstForce        */ &MakeSuit<RuneStoneEffector_BurstForce>,
    /* 24 YiYiDaiLao        */ &MakeSuit<RuneStoneEffector_YiYiDaiLao>,
    /* 25 CurseForce        */ &MakeSuit<RuneStoneEffector_CurseForce>,
    /* 26 BrokenForce       */ &MakeSuit<RuneStoneEffector_BrokenForce>,
    /* 27 HurricaneBlessing */ &MakeSuit<RuneStoneEffector_HurricaneBlessing>,
    /* 28 LightningBlessing */ &MakeSuit<RuneStoneEffector_LightningBlessing>,
    /* 29 FalconBlessing    */ &MakeSuit<RuneStoneEffector_FalconBlessing>,
    /* 30 PowerfulBait      */ &MakeSuit<RuneStoneEffector_PowerfulBait>,
    /* 31 SharpAttack       */ &MakeSuitOf<RuneStoneEffector_Attack, EDamageType::Sharp>,
    /* 32 BlastAttack       */ &MakeSuitOf<RuneStoneEffector_Attack, EDamageType::Blast>,
    /* 33 MagicAttack       */ &MakeSuitOf<RuneStoneEffector_Attack, EDamageType::Magic>,
    /* 34 CurseBloom        */ &MakeSuit<RuneStoneEffector_CurseBloom>,
    /* 35 QuickForce        */ &MakeSuit<RuneStoneEffector_QuickForce>,
    /* 36 LuckyCoins        */ &MakeSuit<RuneStoneEffector_LuckyCoins>,
    /* 37 PreciseKill       */ &MakeSuit<RuneStoneEffector_PreciseKill>,
};

}  // namespace

SuitMaker SuitMakerOf(ERuneStoneEffectType type) {
    const int number = static_cast<int>(type);
    if (number < FIRST_RUNE_STONE_EFFECT || number > LAST_RUNE_STONE_EFFECT) return nullptr;
    return MAKERS[static_cast<std::size_t>(number - FIRST_RUNE_STONE_EFFECT)];
}

}  // namespace OrvixLogic
