/*
 * Answers small questions that battle code asks often: rarity coefficients, status kinds, range
 * and flag tests, and times. The functions keep no state of their own. The clock functions build
 * on each other: Now takes whole seconds from GameManager through NowTimeStamp and adds them to
 * SERVER_EPOCH, while the two timestamp conversions work on whatever number they are given.
 */
#include "battle/battle_extensions.h"

#include <cmath>

#include "battle/game_manager.h"
#include "config/constants/common_config.h"
#include "config/records/tower_data.h"
#include "framework/common_method_static.h"
#include "platform/core/numbers.h"

namespace OrvixLogic {

double BattleExtensions::GetCoef(EPetRarity rarity) {
    using Pet = CommonConfig::PetInfo;
    switch (rarity) {
        case EPetRarity::Normal: return Pet::s_petTotalLevelCoef_Normal;
        case EPetRarity::Rare: return Pet::s_petTotalLevelCoef_Rare;
        case EPetRarity::Epic: return Pet::s_petTotalLevelCoef_Epic;
        case EPetRarity::Legendary: return Pet::s_petTotalLevelCoef_Legend;
        default: return 1;
    }
}

bool BattleExtensions::IsInt(ETowerAdditiveStatus status) {
    using enum ETowerAdditiveStatus;
    return status == DamageCount || status == SharpPenetration || status == BlastPenetration ||
           status == MagicPenetration;
}

bool BattleExtensions::IsPet(const TowerData& towerData) {
    return towerData.m_iPriority == 0 && towerData.m_iOrder == 0;
}

Value BattleExtensions::ToValue(Vector2 vec) {
    // An exponent of 2.5 becomes 2 and one of 3.5 becomes 4, since ties go to the even neighbour.
    return {vec.x, RoundHalfEven(vec.y)};
}

bool BattleExtensions::Contains(Vector2Int bound, int v) {
    // A reversed range, such as 5 to 3, contains nothing.
    return bound.x <= v && v <= bound.y;
}

bool BattleExtensions::Contains(Vector2 bound, float v) {
    return bound.x <= v && v <= bound.y;
}

bool BattleExtensions::Contains(EMoveTowerResult result, EMoveTowerResult target) {
    // One common flag is enough, so a target that combines several flags does not ask for all of
    // them.
    return (result & target) != EMoveTowerResult::Invalid;
}

int BattleExtensions::NowTimeStamp() {
    return GameManager::Instance().NowTimeStamp();
}

DateTime BattleExtensions::Now() {
    return GetUTCTimeByTimeStamp(NowTimeStamp());
}

DateTime BattleExtensions::GetUTCTimeByTimeStamp(int timeStamp) {
    return CommonMethodStatic::SERVER_EPOCH.PlusSeconds(timeStamp);
}

DateTime BattleExtensions::GetUTCTimeByMSTimeStamp(std::int64_t timeMsStamp) {
    return CommonMethodStatic::SERVER_EPOCH.PlusMilliseconds(timeMsStamp);
}

}  // namespace OrvixLogic
