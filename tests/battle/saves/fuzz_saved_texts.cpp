// The player's saved values as a damaged or older preferences file may give them back, read by their owners.

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "battle/game_manager.h"
#include "battle/saves/game_save_manager.h"
#include "battle/saves/save_keys.h"
#include "config/role_data.h"
#include "platform/storage/preferences.h"
#include "support/fuzz_entry.h"

using namespace OrvixLogic;

namespace {

/// The keys whose texts are parsed, in the order in which the input fills them.
constexpr std::string_view TEXT_KEYS[] = {
    SaveKeys::COIN,
    SaveKeys::PLAYER_INFO,
    SaveKeys::BUILDER_INFO,
    SaveKeys::LEVEL,
    SaveKeys::LEVEL_RECORD,
    SaveKeys::FACTORY_TOWER,
    SaveKeys::STAGE_TOWER,
    SaveKeys::UNLOCK_MAP_LEVEL,
    SaveKeys::DISPLAYED_MONSTER_EFFECTS,
    SaveKeys::MONSTER_MANUAL,
    SaveKeys::MONSTER_VALID_EFFECTS,
    SaveKeys::LAST_PET_POINT,
    SaveKeys::CYCLE_CHALLENGE_MAP_ID,
};

constexpr std::string_view UID = "4207";

}  // namespace

// Zero bytes part the input into the texts of the keys above.
ORVIX_FUZZ_TARGET(battle, saved_texts) {
    const auto role = Make<RoleData>();
    role->uid = [] { return std::uint64_t{4207}; };
    GameManager::Instance().m_role = role;
    const std::string_view whole(reinterpret_cast<const char*>(input.data()), input.size());
    std::size_t start = 0;
    for (const std::string_view key : TEXT_KEYS) {
        if (start > whole.size()) break;
        const std::size_t end = std::min(whole.find('\0', start), whole.size());
        Preferences::SetText(std::string(UID) + std::string(key), whole.substr(start, end - start));
        start = end + 1;
    }

    const auto saves = Make<GameSaveManager>();
    saves->GetCoin();
    int first = 0, second = 0, third = 0;
    saves->GetPlayerInfo(first, second);
    FUZZ_EXPECT(first >= 0 && second >= 0);
    saves->GetBuilderInfo(first, second);
    FUZZ_EXPECT(first >= 0 && second >= 0);
    saves->GetCurrentLevelInfo(first, second, third);
    OrderedMap<int, int> records;
    saves->GetLevelRecord(records);
    // What was read is written back as it came.
    saves->SaveLevelRecord(records);
    OrderedMap<int, int> again;
    saves->GetLevelRecord(again);
    FUZZ_EXPECT(std::ranges::equal(again, records));
    for (const auto& slots : {saves->GetFactoryTower(), saves->GetStageTower()}) {
        for (const Vector2Int slot : slots) {
            FUZZ_EXPECT((slot.x == 0 && slot.y == 0) || slot.y > 0);
        }
    }
    saves->GetUnlockMapList();
    saves->GetDisplayedMonsterEffectList();
    saves->GetMonsterManualList();
    saves->GetMonsterValidEffectList();
    Vector3 point;
    saves->GetLastPetPoint(point);
    std::string mapId;
    saves->GetCycleChallengeMapId(mapId);

    for (const std::string_view key : TEXT_KEYS) {
        Preferences::Remove(std::string(UID) + std::string(key));
    }
    GameManager::Instance().m_role = nullptr;
}
