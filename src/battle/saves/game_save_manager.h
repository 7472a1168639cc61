#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "battle/manager_interfaces.h"
#include "battle/map_events.h"
#include "battle/vector2_int.h"
#include "framework/value/value.h"
#include "platform/core/any.h"
#include "platform/core/ordered_map.h"
#include "platform/math/vector.h"
#include "platform/text/date_time.h"

class TowerData;

namespace OrvixLogic {

class IMapSaveSource;

/// The save store's own operations on plain values, which the module also uses for keys of its own. Each key is a
/// key name; the store puts the player's uid before it.
class IGameSaveManager {
public:
    virtual ~IGameSaveManager() = default;

    virtual bool HasKey(std::string_view key) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    /// Empty when missing.
    virtual std::string GetString(std::string_view key) = 0;
    /// 0 when missing.
    virtual int GetInt(std::string_view key) = 0;
    virtual float GetFloat(std::string_view key) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
};

/// The player's local state between runs: the running map (coins, builder, levels, towers, pet, affixes), the player's
/// progress and a few switches and lists, each under a key that begins with the player's uid in decimal, so that the
/// players of one device never share a value. Every format here is the whole game's: the owners of these values read
/// and write them only through this store.
///
/// It keeps nothing itself: each read and write goes to `Preferences` at once, which lives in memory. Texts from the
/// disk may be damaged: a reader treats what does not parse as missing, and a list loses only the damaged element.
/// Every 15 s of play it also writes when the current map began.
class GameSaveManager : public Object, public IGameSaveManager, public IDynamicFixedManager {
public:
    static constexpr int SAVE_VERSION = 1;

    // IManager.
    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    void Awake(GameManager& manager) override;
    void Start() override;
    void OnDestroy() override;
    void FixedUpdate(float deltaTime, float gameSpeed) override;

    // IGameSaveManager.
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    std::string GetString(std::string_view key) override;
    int GetInt(std::string_view key) override;
    float GetFloat(std::string_view key) override;
    void SetString(std::string_view key, std::string_view value) override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;

    /// The logged-in player's uid in decimal, the prefix of every key.
    std::string Uid() const;

    /// The save format of the player of that uid text; -1 when none is recorded.
    static int GetVersion(std::string_view uid);
    static void SaveVersion(std::string_view uid);

    /// When the current map began; now when that is not recorded.
    DateTime GetMapTime();
    /// The map manager's start time of the current map.
    void SaveMapTime();
    /// What the periodic save writes.
    void SaveAll();

    /// 50 when missing or damaged, and then that is written.
    Value GetCoin();
    /// As the value is held, not normalised: "123.456_2".
    void SaveCoin(Value coin);

    /// 0 and 0 when missing or damaged.
    void GetPlayerInfo(int& level, int& exp);
    void SavePlayerInfo(int level, int exp);
    void GetBuilderInfo(int& level, int& exp);
    void SaveBuilderInfo(int level, int exp);

    /// 0 for each missing or damaged field; all three when the first two are not both there.
    void GetCurrentLevelInfo(int& level, int& maxLevel, int& seasonMaxLevel);
    void SaveCurrentLevelInfo(int level, int maxLevel, int seasonMaxLevel);
    /// Map id to that map's best level; damaged entries are left out.
    void GetLevelRecord(OrderedMap<int, int>& map);
    void SaveLevelRecord(const OrderedMap<int, int>& map);

    /// Per slot in order, the tower's class (`x`) and level (`y`); (0, 0) for an empty slot, and for one whose
    /// text is damaged or names no tower class, so that every pair stays at its slot's place.
    std::vector<Vector2Int> GetFactoryTower();
    std::vector<Vector2Int> GetStageTower();
    static void GetFactoryTower(std::string_view text, std::vector<Vector2Int>& list);
    static void GetStageTower(std::string_view text, std::vector<Vector2Int>& list);
    /// As stored; empty when missing.
    std::string GetFactoryTower_String();
    std::string GetStageTower_String();
    /// Slot index to the class and level of its tower, (0, 0) for none; written in ascending slot order.
    void SaveFactoryTower(const std::map<int, Vector2Int>& map);
    void SaveStageTower(const std::map<int, Vector2Int>& map);

    /// Per battle slot its tower's record; null for an empty slot and for an id that names no tower.
    std::vector<Ref<TowerData>> GetBattleTower();
    void SaveBattleTower(const std::vector<Ref<TowerData>>& towers);
    /// The same for the unlocked towers.
    std::vector<Ref<TowerData>> GetUnlockTower();
    void SaveUnlockTower(const std::vector<Ref<TowerData>>& towers);

    std::vector<int> GetUnlockMapList();
    void SaveUnlockMapList(const std::vector<int>& list);
    std::vector<int> GetDisplayedMonsterEffectList();
    void SaveDisplayedMonsterEffectList(const std::vector<int>& list);
    std::vector<std::uint32_t> GetMonsterManualList();
    void SaveMonsterManualList(const std::vector<std::uint32_t>& list);
    /// The affixes of the current map.
    std::vector<int> GetMonsterValidEffectList();
    void SaveMonsterValidEffectList(const std::vector<int>& list);
    int GetMonsterEffectSkipCount();
    void SaveMonsterEffectSkipCount(int count);
    int GetMonsterEffectChangeLevel();
    void SaveMonsterEffectChangeLevel(int level);

    /// Where the battle pet last stood, at the height of the current map's "Pet" point; false, and the zero vector,
    /// when that is not recorded.
    bool GetLastPetPoint(Vector3& point);
    /// Only x and z are kept.
    void SaveLastPetPoint(Vector3 point);

    /// False when missing, and then 0 is written.
    bool GetRuneStoneIsUnlock();
    void SetRuneStoneIsUnlock();

    void GetCycleChallengeLevelRecord(int& level);
    void SaveCycleChallengeLevelRecord(int level);
    /// "1;1" when missing.
    void GetCycleChallengeMapId(std::string& text);
    void SaveCycleChallengeMapId(std::string_view text);

    /// At a rebirth: forgets the running map, and keeps the player's progress and switches.
    void ClearMapData();

private:
    void OnMapChangeFinish(EMapChangedType type, Any data);
    std::string Key(std::string_view name) const;
    void GetPair(std::string_view name, int& first, int& second);
    std::vector<int> GetIntList(std::string_view name);
    std::vector<Ref<TowerData>> GetTowerList(std::string_view name);
    void SaveTowerSlots(std::string_view name, const std::map<int, Vector2Int>& map);

    bool m_bStartSave = false;
    float m_fSaveOverTime = 0;  ///< The frame clock's time of the next periodic save.
    GameManager* m_manager = nullptr;
    Ref<IMapSaveSource> m_gameMapManager;
};

}  // namespace OrvixLogic
