#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "battle/manager_interfaces.h"
#include "battle/map_events.h"
#include "combat/towers/tower_damage_links.h"
#include "combat/towers/tower_links.h"
#include "config/enums/pet_enums.h"
#include "framework/listeners/enhance_class_static.h"
#include "platform/core/any.h"
#include "platform/core/object.h"
#include "platform/core/ordered_map.h"

class PetData;
class RarityResItem;
class RoleData;

namespace Drovik {
class PetInfo;
}  // namespace Drovik

namespace OrvixLogic {

class GameManager;
class IPetEffector;
class PetUnitLink;

/// Who adds to the pets' damage coefficient of a race.
enum class ERaceDamagePercentSource : std::int32_t { PetEffector = 0, Count };

/// One pet of the pet table as the player holds it: its level (0 while not owned), its cards, whether it is the
/// battle pet, and whether its passive bonus is attached.
class UPetRelativeData : public Object {
public:
    /// `petEffector` is the pet's passive bonus object, null for a kind without one.
    UPetRelativeData(const Ref<PetData>& pet, Ref<IPetEffector> petEffector);

    const Ref<PetData>& Pet() const { return m_pet; }
    /// Null for a pet whose passive kind has no bonus.
    const Ref<IPetEffector>& PetEffector() const { return m_petEffector; }
    /// The number of per-level passive values.
    int MaxLevel() const { return m_iMaxLevel; }
    int Level() const { return m_iLevel; }
    bool IsMaxLevel() const { return m_iLevel >= m_iMaxLevel; }
    int CardCount() const { return m_iCardCount; }
    /// The player owns it.
    bool IsValid() const { return m_iLevel > 0; }
    bool IsBattle() const { return m_bIsBattle; }
    /// Its passive bonus is attached.
    bool IsActive() const { return m_bIsActive; }

    void SetBattle(bool battle) { m_bIsBattle = battle; }
    /// Nothing for the level it has, even with `andActive`; else stores it and, with `andActive`, attaches the bonus
    /// at the new level when it is above 0 and detaches it otherwise.
    void SetLevel(int level, bool andActive);
    /// Attaches the bonus at the current level, detaching it first when attached; or detaches it.
    void SetActive(bool active);
    void SetCard(int count) { m_iCardCount = count; }

private:
    Ref<PetData> m_pet;
    Ref<IPetEffector> m_petEffector;
    int m_iMaxLevel = 0;
    int m_iLevel = 0;
    int m_iCardCount = 0;
    bool m_bIsBattle = false;
    bool m_bIsActive = false;
};

/// Hears of the pet collection. Listeners are called first registered first.
class IPetManagerCallback {
public:
    virtual ~IPetManagerCallback() = default;

    /// The battle pet changed; `pet` is the new one.
    virtual void OnPetChanged(UPetRelativeData& pet) = 0;
    /// A level-up answer named the pet, whether or not its level changed.
    virtual void OnPetLevelUp(UPetRelativeData& pet) = 0;
    /// The pet became owned after the login had ended.
    virtual void OnUnlockPet(UPetRelativeData& pet) = 0;
};

/// The pet collection as the module's pet screens and the other managers see it.
class IPetManager {
public:
    virtual ~IPetManager() = default;

    virtual const std::vector<Ref<UPetRelativeData>>& PetList() const = 0;
    virtual const OrderedMap<int, Ref<UPetRelativeData>>& PetMap() const = 0;
    virtual const OrderedMap<EPetRarity, int>& StartLevelMap() const = 0;
    virtual OrderedMap<EPetRarity, int> GetValidLevelMap() const = 0;
    virtual Ref<UPetRelativeData> GetCurrentBattlePet() const = 0;
    virtual bool TrySetBattlePet(UPetRelativeData& relativeData) = 0;
    virtual void TryUpgradePet(UPetRelativeData& relativeData) = 0;
    virtual int GetNeededCardCount(const UPetRelativeData& relativeData) const = 0;
    virtual int GetNeededCardCount(int level, int rarity) const = 0;
    virtual float GetRaceDamagePercent(int race) const = 0;
    virtual float GetDamagePercent(int towerClass) = 0;
    virtual void RefreshDamagePercent() = 0;
    virtual float GetRaceDamageIncomeCoef(ERaceDamagePercentSource source, int race) const = 0;
    virtual void SetRaceDamageIncomeCoef(ERaceDamagePercentSource source, int race, float value) = 0;
    virtual void AddPetCard(const Drovik::PetInfo& petInfo) = 0;
};

/// The player's pets as the game server reports them: each pet's level, its cards, and which one is the battle pet. It
/// attaches the passive bonus of every owned pet, kept off in the world boss and the cycle challenge, keeps the pets'
/// damage bonus per tower class and per race, and sends the requests that change the battle pet and level a pet up.
///
/// Levels, cards and the battle pet change only through the server's events; a request is checked here, sent through
/// the role record and shown as the pet wait mask until its answer. An entry of the server that names no pet of the
/// table is logged and passed over.
class PetManager : public EnhanceClassStatic<IPetManagerCallback>,
                   public IManager,
                   public IPetManager,
                   public ITowerPetDamage,
                   public ITowerPets {
public:
    /// `ETowerType` `All` to `Summon`; entry 0 counts for every class.
    static constexpr int TOWER_CLASS_ENTRIES = 5;
    /// The rarities that have a card column, `Normal` to `Legendary`.
    static constexpr int RARITY_COUNT = 4;
    /// The wait mask of the pet requests (`NetworkOpStatic` `Pet`).
    static constexpr int PET_NETWORK_OP = 1004;
    // The tips of a refused request.
    static constexpr std::uint32_t TIP_MAX_LEVEL = 220018;
    static constexpr std::uint32_t TIP_NOT_OWNED = 220019;
    static constexpr std::uint32_t TIP_NOT_ENOUGH_CARDS = 220020;

    PetManager();
    ~PetManager() override;

    // IManager.
    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    void Awake(GameManager& manager) override;
    void Start() override;
    void OnDestroy() override;

    // IPetManager.
    /// Every pet of the table, in table order.
    const std::vector<Ref<UPetRelativeData>>& PetList() const override { return m_petList; }
    /// By pet id.
    const OrderedMap<int, Ref<UPetRelativeData>>& PetMap() const override { return m_petMap; }
    /// The level at which a pet of each rarity starts: one above the first card row that asks for cards.
    const OrderedMap<EPetRarity, int>& StartLevelMap() const override { return m_startLevelMap; }
    /// The counted levels of the owned pets by rarity, a pet at its start level counting 1; empty in the two
    /// challenges.
    OrderedMap<EPetRarity, int> GetValidLevelMap() const override;
    /// The first pet of the list that is marked as the battle pet; null when none is.
    Ref<UPetRelativeData> GetCurrentBattlePet() const override;
    /// Asks the server to make the pet the battle pet. False, with a tip, for a pet not owned; false for the battle
    /// pet.
    bool TrySetBattlePet(UPetRelativeData& relativeData) override;
    /// Asks the server to level the pet up; a tip when it is not owned, at its highest level or short of cards.
    void TryUpgradePet(UPetRelativeData& relativeData) override;
    /// The cards that the pet needs to leave its level; 0 where the card table has no such row.
    int GetNeededCardCount(const UPetRelativeData& relativeData) const override;
    /// The card table's entry of the level and the 0-based rarity column; 0 outside the table.
    int GetNeededCardCount(int level, int rarity) const override;
    /// The race's entries plus the all-races entries (race 0 thus counts its entries twice); only the all-races
    /// entries for a race beyond the table; 0 in the two challenges.
    float GetRaceDamagePercent(int race) const override;
    /// That class's entry plus the all-classes entry (class 0 thus counts it twice); only the all-classes entry for a
    /// class beyond the entries; 0 in the two challenges.
    float GetDamagePercent(int towerClass) override;
    /// Sums the tower-damage passives of all pets, at their levels, per class.
    void RefreshDamagePercent() override;
    /// 0 for a source or race beyond the table.
    float GetRaceDamageIncomeCoef(ERaceDamagePercentSource source, int race) const override;
    /// Logs a source or race beyond the table, and stores nothing.
    void SetRaceDamageIncomeCoef(ERaceDamagePercentSource source, int race, float value) override;
    /// Adds cards to a pet, and nothing else.
    void AddPetCard(const Drovik::PetInfo& petInfo) override;

    // ITowerPetDamage.
    /// The battle pet's level; 0 when no pet fights.
    int BattlePetLevel() override;

    // ITowerPets.
    Ref<PetData> GetCurrentBattlePetData() const override;

    /// The world boss and the cycle challenge take every passive bonus off; their ends put them back.
    void OnMapChanging(EMapChangedType mapChangedType, Any data);

    // The server's events, under their own names.

    void ntfPetList(const std::vector<Ref<Drovik::PetInfo>>& petInfos);
    void respUpLevelPet(std::uint32_t errorCode, const std::vector<Ref<Drovik::PetInfo>>& petInfos);
    void respChangeBattlePet(std::uint32_t errorCode, int petId);

private:
    /// Marks the pet as the only battle pet and tells the listeners.
    void SetBattlePet(UPetRelativeData& relativeData);
    /// -1 for a rarity whose column asks no cards at any level.
    int GetStartLevel(EPetRarity rarity) const;
    /// The login's role record; null outside a login.
    RoleData* Role() const;
    /// The player is in the world boss or the cycle challenge.
    bool InChallenge() const;
    /// The record of a server entry; logged and null for a pet the table lacks.
    Ref<UPetRelativeData> RecordOf(const Drovik::PetInfo& info, std::string_view event) const;
    /// Stores the entry's level and cards, attaching the bonus outside the challenges.
    void ApplyInfo(UPetRelativeData& record, const Drovik::PetInfo& info, bool andActive);
    void OnLevelsChanged();
    void BuildCardTable();
    void BuildRecords();

    bool m_bIsNotifyEnd = false;
    std::vector<Ref<UPetRelativeData>> m_tempPetList;  ///< The pets that one "ntfPetList" unlocked.
    Ref<UPetRelativeData> m_iCurrentBattlePet;
    std::vector<Ref<UPetRelativeData>> m_petList;
    OrderedMap<int, Ref<UPetRelativeData>> m_petMap;
    std::array<float, TOWER_CLASS_ENTRIES> m_petDamageCacheMap{};
    /// Per source, by race; entry 0 counts for every race.
    std::vector<std::vector<float>> m_raceDamageIncomeCoefList;
    /// Per level from 0, the cards of rarities `Normal` to `Legendary`.
    std::vector<std::array<int, RARITY_COUNT>> m_rarityExpMap;
    OrderedMap<EPetRarity, int> m_startLevelMap;
    GameManager* m_manager = nullptr;
    IMapEvents* m_mapEvents = nullptr;
    /// Puts the battle pet's unit on the map for the tower manager.
    Ref<PetUnitLink> m_unitLink;
};

}  // namespace OrvixLogic
