#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/economy/resource_callbacks.h"
#include "battle/manager_interfaces.h"
#include "battle/map_events.h"
#include "framework/listeners/enhance_class_static.h"
#include "platform/core/any.h"
#include "platform/core/ordered_map.h"

class HeroData;

namespace OrvixLogic {

class ResourceManager;

/// The player's state of one hero: unlocked or not, fighting or not.
class UHeroRelativeData : public Object {
public:
    explicit UHeroRelativeData(Ref<HeroData> hero) : m_hero(std::move(hero)) {}

    const Ref<HeroData>& Hero() const { return m_hero; }
    /// Unlocked by the player level.
    bool IsValid() const { return m_bIsValid; }
    void SetValid(bool valid) { m_bIsValid = valid; }
    /// The hero that fights.
    bool IsBattle() const { return m_bIsBattle; }
    void SetBattle(bool battle) { m_bIsBattle = battle; }

private:
    Ref<HeroData> m_hero;
    bool m_bIsValid = false;
    bool m_bIsBattle = false;
};

/// What the hero manager announces, to the first registered listener first.
class IHeroManagerCallback {
public:
    virtual ~IHeroManagerCallback() = default;

    /// The battle hero changed; null when the choice was cleared.
    virtual void OnHeroChanged(const Ref<HeroData>& hero) = 0;
};

/// The heroes as the module's screens see them.
class IHeroManager {
public:
    virtual ~IHeroManager() = default;

    virtual const std::vector<Ref<UHeroRelativeData>>& HeroList() const = 0;
    virtual bool IsSelectedHero() const = 0;
    virtual bool TrySetBattleHero(UHeroRelativeData& relativeData) = 0;
    virtual int GetUnlockHeroLevel(int heroId) const = 0;
};

/// The player's heroes: which ones the player level has unlocked, which one fights, and whether the hero of this world
/// has been chosen. The game server holds the choice: the module sends the change, and the server's answer
/// "respChangeHero" applies it here. A rebirth onto a new map, or a season's, clears the choice. Nothing is stored on
/// the device.
///
/// One entry per row of the hero table, in the table's order. Unlocks only grow during a login. Table rows that name
/// a hero the hero table lacks are logged and passed over.
class HeroManager : public EnhanceClassStatic<IHeroManagerCallback>,
                    public IManager,
                    public IHeroManager,
                    public IPlayerChangedCallback {
public:
    static constexpr std::uint32_t TIP_ALREADY_CHOSEN = 108001;
    static constexpr std::uint32_t TIP_LOCKED = 108002;
    static constexpr std::uint32_t TIP_CHANGED = 108003;

    // IManager.
    /// The choice counts as made after every login, whether or not the role names a known hero.
    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    void Awake(GameManager& manager) override;
    void Start() override;
    void OnDestroy() override;

    // IHeroManager.
    const std::vector<Ref<UHeroRelativeData>>& HeroList() const override { return m_heroList; }
    bool IsSelectedHero() const override { return m_bIsSelectedHero; }
    /// Whether the player may choose this hero now; sends nothing. A refusal shows its tip.
    bool TrySetBattleHero(UHeroRelativeData& relativeData) override;
    /// The player level that unlocks the hero, 0 when none does. Throws `std::out_of_range` for an unknown hero.
    int GetUnlockHeroLevel(int heroId) const override;

    // IPlayerChangedCallback.
    /// Unlocks the heroes of the levels above `oldLevel` up to `newLevel`.
    void OnPlayerLevelChanged(int oldLevel, int newLevel, bool hasLevelUp) override;
    void OnPlayerExpChanged(int exp) override;

    /// Makes the entry's hero the battle hero and the choice made.
    void SetBattleHero(UHeroRelativeData& relativeData);
    /// Null for an unknown id.
    Ref<HeroData> GetHeroData(int id) const;

    /// The server's answer to a change of the battle hero. The module, which sends the change, listens for the answer
    /// and hands it here; this manager does not listen for it itself, so each answer is applied once.
    void respChangeHero(std::uint32_t errorCode, int hero);
    void OnMapChanging(EMapChangedType changedType, Any data);

private:
    void BuildHeroes();
    void ReadUnlockLevels();
    /// Null, with a log line naming the row `what`, for an id without an entry.
    Ref<UHeroRelativeData> EntryOf(int heroId, std::string_view what) const;
    void ClearChoice();

    std::vector<Ref<UHeroRelativeData>> m_heroList;
    bool m_bIsSelectedHero = false;
    OrderedMap<int, Ref<HeroData>> m_heroMap;
    /// Hero id → the player level that unlocks it, 0 when none does.
    OrderedMap<int, int> m_hero2UnlockLevel;
    GameManager* m_manager = nullptr;
    Ref<IMapEvents> m_gameMapManager;  ///< While subscribed.
    Ref<ResourceManager> m_economy;    ///< While registered.
};

}  // namespace OrvixLogic
