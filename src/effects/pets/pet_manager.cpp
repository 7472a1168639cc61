/*
 * Turns the server's pet reports into attached bonuses, damage sums and listener calls. Awake
 * first builds the card table and one record per usable pet row, because the event handlers,
 * requests and getters look pets up there. Server events store levels and cards through ApplyInfo,
 * which switches a pet's bonus on or off, and OnLevelsChanged then passes the new levels on.
 * Requests only check and send; levels and the battle pet change when the answer arrives.
 * InChallenge is the shared gate: while it holds, new levels are stored without attaching and the
 * damage percent getters give 0.
 */
#include "effects/pets/pet_manager.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "battle/economy/big_value_cache_manager.h"
#include "battle/game_manager.h"
#include "combat/towers/pet_behavior.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_manager.h"
#include "config/indexer_static.h"
#include "config/records/pet_data.h"
#include "config/role_data.h"
#include "config/rows/pet_rows.h"
#include "config/tables/config_finder.h"
#include "effects/pets/pet_effector.h"
#include "effects/pets/pet_effectors.h"
#include "effects/pets/pet_unit_link.h"
#include "framework/game_extensions.h"
#include "framework/logging/odebug.h"
#include "presentation/ui_manager.h"
#include "server_client/event.h"
#include "server_client/server_records.h"

namespace OrvixLogic {

namespace {

// Awake passes each string both as the event and as the handler name, so an entry must be spelled
// exactly like the method that takes the event.
constexpr const char* SERVER_EVENTS[] = {"ntfPetList", "respUpLevelPet", "respChangeBattlePet"};
constexpr UIManager::NetworkOpStatic PET_MASK = UIManager::NetworkOpStatic::Pet;
// The header repeats the mask as a plain int and does not include the UI header; this stops the
// build when the two values drift apart.
static_assert(static_cast<int>(PET_MASK) == PetManager::PET_NETWORK_OP);

/// One row of the card table: the counts of rarities `Normal` to `Legendary`.
std::array<int, PetManager::RARITY_COUNT> ToArray(const RarityResItem& row) {
    return {row.rarity_1, row.rarity_2, row.rarity_3, row.rarity_4};
}

// Rarities count from 1 and card columns from 0: rarity 1 reads column 0 and rarity 4 reads column
// 3. Callers check here before they subtract 1.
bool IsCardRarity(int rarity) {
    return rarity >= 1 && rarity <= PetManager::RARITY_COUNT;
}

}  // namespace

// The records.

UPetRelativeData::UPetRelativeData(const Ref<PetData>& pet, Ref<IPetEffector> petEffector)
    : m_pet(pet),
      m_petEffector(std::move(petEffector)),
      m_iMaxLevel(pet ? static_cast<int>(pet->m_iEffectParamsForLevel.size()) : 0) {}

void UPetRelativeData::SetLevel(int level, bool andActive) {
    // An unchanged level leaves the attachment alone, so a server list that repeats known levels
    // does not detach and attach every bonus again.
    if (level == m_iLevel) return;
    m_iLevel = level;
    // Without andActive only the number changes; the bonus keeps its state until a later SetActive
    // picks the stored level up.
    if (andActive) SetActive(level > 0);
}

void UPetRelativeData::SetActive(bool active) {
    if (!m_petEffector) return;
    // The old amount comes off before the new one goes on. Bonuses that add to a shared amplifier
    // would otherwise count twice: going from level 2 to 3 would leave the sum of both values.
    if (m_bIsActive) {
        m_petEffector->Detach();
        m_bIsActive = false;
    }
    if (active) {
        m_petEffector->Attach(m_iLevel);
        m_bIsActive = true;
    }
}

// The manager's phases.

PetManager::PetManager() = default;

PetManager::~PetManager() = default;

// Needs the records that Awake builds. It only remembers the pet and sets no battle flag, so
// GetCurrentBattlePet still finds none; the next ntfPetList marks the pet once its level shows
// that it is owned.
void PetManager::Login_Sycn_Phase(RoleData& role) {
    const int battlePetId = role.battle_pet_id ? role.battle_pet_id() : 0;
    if (const Ref<UPetRelativeData>* record = FindValue(m_petMap, battlePetId)) m_iCurrentBattlePet = *record;
}

void PetManager::Login_Apply_Phase() {}

void PetManager::LoginEnd() {
    // From here on, a pet that rises from level 0 counts as newly unlocked; lists that arrive
    // earlier fill the collection without unlock calls.
    m_bIsNotifyEnd = true;
}

void PetManager::Logout() {}

void PetManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

// The order matters: m_manager is set before BuildRecords hands it to the bonus factory, and the
// card table is filled before GetStartLevel searches it.
void PetManager::Awake(GameManager& manager) {
    m_manager = &manager;
    for (const char* event : SERVER_EVENTS)
        Drovik::Event::registerOut(event, this, event);
    m_mapEvents = manager.FindManager<IMapEvents>().get();
    if (m_mapEvents) m_mapEvents->MapChangingEvent().Add({this, &PetManager::OnMapChanging});
    BuildCardTable();
    BuildRecords();
    for (int rarity = 1; rarity <= RARITY_COUNT; ++rarity) {
        const auto key = static_cast<EPetRarity>(rarity);
        m_startLevelMap[key] = GetStartLevel(key);
    }
    // An empty map starts the cached totals at no pet levels, since every record is still at level
    // 0.
    BigValueCacheManager::OnPetTotalLevelChanged({});
    if (TowerManager* towers = manager.Get<TowerManager>()) {
        m_unitLink = Make<PetUnitLink>(*towers);
        Regist(m_unitLink.get());
    }
}

void PetManager::Start() {}

void PetManager::OnDestroy() {
    Drovik::Event::deregisterOut(this);
    // The pointer is cleared as it is taken, so a second call finds null and does not remove the
    // handler again.
    if (IMapEvents* mapEvents = std::exchange(m_mapEvents, nullptr)) {
        mapEvents->MapChangingEvent().Remove({this, &PetManager::OnMapChanging});
    }
    if (const Ref<PetUnitLink> link = std::exchange(m_unitLink, nullptr)) Deregist(link.get());
    // The bonuses stay as they are: the managers that they wrote to go with this login.
    m_rarityExpMap.clear();
    m_tempPetList.clear();
    m_iCurrentBattlePet = nullptr;
    m_petList.clear();
    m_petMap.clear();
    m_startLevelMap.clear();
}

// Row keys must run from 0 without a gap, because the position in m_rarityExpMap is the level.
// With rows 0, 1 and 3, the search for 2 fails, two rows are kept, and TryUpgradePet refuses pets
// from level 2 on.
void PetManager::BuildCardTable() {
    const auto& rows = OrvixStatic::ConfigFinder<RarityResItem>::GetAll();
    for (std::uint32_t level = 0; level < rows.size(); ++level) {
        const Ref<RarityResItem>* row = FindValue(rows, level);
        if (!row) {
            ODebug::LogError(
                fmt::format("the pet card table has no row {}: the pets cannot rise above level {}", level, level));
            return;
        }
        m_rarityExpMap.push_back(ToArray(**row));
    }
}

void PetManager::BuildRecords() {
    int highestRace = 0;
    for (const auto& [id, row] : OrvixStatic::ConfigFinder<PetDataItem>::GetAll()) {
        const Ref<PetData> pet = IndexerStatic::GetPet(static_cast<int>(id));
        if (!pet) {
            ODebug::LogError(fmt::format("pet row {} has no pet record; it is left out", id));
            continue;
        }
        // A race serves as an index into the coefficient lists, so a negative one cannot be kept.
        // An unknown rarity below is only logged: that pet stays in the collection and can still
        // give its bonus.
        if (pet->m_iRace < 0) {
            ODebug::LogError(fmt::format("pet {} has race {}, which is none; it is left out", id, pet->m_iRace));
            continue;
        }
        if (!IsCardRarity(static_cast<int>(pet->m_iRarity))) {
            ODebug::LogError(fmt::format("pet {} has rarity {}, which has no cards; it cannot level up", id,
                                         static_cast<int>(pet->m_iRarity)));
        }
        const auto record = Make<UPetRelativeData>(pet, PetEffectorFactory::Spawn(pet, m_manager));
        m_petList.push_back(record);
        m_petMap[static_cast<int>(id)] = record;
        highestRace = std::max(highestRace, pet->m_iRace);
    }
    m_petDamageCacheMap.fill(0);
    // One list per source, sized by the highest race seen: with races up to 5 it has 6 entries, 0
    // to 5. The setter refuses races beyond that.
    m_raceDamageIncomeCoefList.assign(static_cast<std::size_t>(ERaceDamagePercentSource::Count),
                                      std::vector<float>(static_cast<std::size_t>(highestRace) + 1, 0.0f));
}

// A column that reads 0, 0, 10 over levels 0 to 2 first asks for cards at level 2, so the start
// level is 3.
int PetManager::GetStartLevel(EPetRarity rarity) const {
    const int column = static_cast<int>(rarity) - 1;
    if (column < 0 || column >= RARITY_COUNT) return -1;
    for (std::size_t level = 0; level < m_rarityExpMap.size(); ++level) {
        if (m_rarityExpMap[level][static_cast<std::size_t>(column)] >= 1) return static_cast<int>(level) + 1;
    }
    return -1;
}

// The server's events.

void PetManager::ntfPetList(const std::vector<Ref<Drovik::PetInfo>>& petInfos) {
    // Read once for the whole list, so that all entries are treated alike.
    const bool andActive = !InChallenge();
    m_tempPetList.clear();
    bool changed = false;
    for (const Ref<Drovik::PetInfo>& info : petInfos) {
        const Ref<UPetRelativeData> record = info ? RecordOf(*info, "ntfPetList") : nullptr;
        if (!record) continue;
        // The comparison must come before ApplyInfo, which overwrites the old level that tells a
        // change or an unlock.
        if (record->Level() != info->level) {
            changed = true;
            if (m_bIsNotifyEnd && record->Level() == 0 && info->level != 0) m_tempPetList.push_back(record);
        }
        ApplyInfo(*record, *info, andActive);
    }
    if (m_iCurrentBattlePet) {
        if (!m_iCurrentBattlePet->IsValid()) {
            m_iCurrentBattlePet = nullptr;
        } else if (!m_iCurrentBattlePet->IsBattle()) {
            // SetBattlePet gets a copy of the handle, so the record outlives a listener that
            // changes m_iCurrentBattlePet. The IsBattle test above keeps later lists from
            // announcing the same pet again.
            SetBattlePet(*Ref<UPetRelativeData>(m_iCurrentBattlePet));
        }
    }
    // The list is moved out before the calls, so a listener that leads back into this manager
    // cannot change it during the loop. These calls come before OnLevelsChanged, so the damage
    // sums are still the old ones.
    for (const Ref<UPetRelativeData>& pet : std::exchange(m_tempPetList, {})) {
        NotifyForward(&IPetManagerCallback::OnUnlockPet, *pet);
    }
    if (changed) OnLevelsChanged();
}

void PetManager::respUpLevelPet(std::uint32_t errorCode, const std::vector<Ref<Drovik::PetInfo>>& petInfos) {
    // The mask goes first, so that a refused request also gives the screen back.
    UIManager::HideMask(PET_MASK);
    if (errorCode != 0) {
        UIManager::ShowErrorCode(errorCode);
        ODebug::LogError(fmt::format("升级宠物回调: {}", errorCode), true);
        return;
    }
    const bool andActive = !InChallenge();
    std::vector<Ref<UPetRelativeData>> levelled;
    for (const Ref<Drovik::PetInfo>& info : petInfos) {
        const Ref<UPetRelativeData> record = info ? RecordOf(*info, "respUpLevelPet") : nullptr;
        if (!record) continue;
        ApplyInfo(*record, *info, andActive);
        levelled.push_back(record);
    }
    // All entries are stored and the sums rebuilt before the first listener is called, so a
    // listener sees the whole answer and not half of it.
    OnLevelsChanged();
    for (const Ref<UPetRelativeData>& pet : levelled) {
        NotifyForward(&IPetManagerCallback::OnPetLevelUp, *pet);
    }
}

void PetManager::respChangeBattlePet(std::uint32_t errorCode, int petId) {
    UIManager::HideMask(PET_MASK);
    if (errorCode != 0) {
        UIManager::ShowErrorCode(errorCode);
        ODebug::LogError(fmt::format("切换宠物回调: {}", errorCode), true);
        return;
    }
    if (const Ref<UPetRelativeData>* record = FindValue(m_petMap, petId)) {
        m_iCurrentBattlePet = *record;
        SetBattlePet(*Ref<UPetRelativeData>(*record));
        return;
    }
    ODebug::LogWarning(
        fmt::format("respChangeBattlePet names pet {}, which the pet table lacks: no pet fights", petId));
    // With no record to mark, every flag is cleared, since GetCurrentBattlePet goes by the flags.
    // OnPetChanged is not called on this path.
    for (const Ref<UPetRelativeData>& pet : m_petList) {
        pet->SetBattle(false);
    }
    m_iCurrentBattlePet = nullptr;
}

Ref<UPetRelativeData> PetManager::RecordOf(const Drovik::PetInfo& info, std::string_view event) const {
    const Ref<UPetRelativeData>* record = FindValue(m_petMap, static_cast<int>(info.pet_id));
    if (!record) {
        ODebug::LogError(
            fmt::format("{} names pet {}, which the pet table lacks; the entry is passed over", event, info.pet_id));
        return nullptr;
    }
    return *record;
}

void PetManager::ApplyInfo(UPetRelativeData& record, const Drovik::PetInfo& info, bool andActive) {
    record.SetLevel(info.level, andActive);
    // The server's count is a total and replaces the stored one, while AddPetCard adds to it.
    record.SetCard(info.num);
}

void PetManager::OnLevelsChanged() {
    BigValueCacheManager::OnPetTotalLevelChanged(GetValidLevelMap());
    RefreshDamagePercent();
    // A level, and the race bonus that it gives, counts in the battle pet's base damage at once, not only from the
    // next change of the builder level.
    if (m_unitLink) m_unitLink->RefreshPetDamage();
}

void PetManager::SetBattlePet(UPetRelativeData& relativeData) {
    // Holds the record until the listeners have returned, even if one of them drops the caller's
    // handle.
    const Ref<UPetRelativeData> keep = Share(&relativeData);
    for (const Ref<UPetRelativeData>& pet : m_petList) {
        pet->SetBattle(pet->Pet() == relativeData.Pet());
    }
    NotifyForward(&IPetManagerCallback::OnPetChanged, relativeData);
}

void PetManager::OnMapChanging(EMapChangedType mapChangedType, [[maybe_unused]] Any data) {
    using enum EMapChangedType;
    bool active = false;
    switch (mapChangedType) {
        case InWorldBoss:
        case InCycleChallenge: active = false; break;
        case OutWorldBoss:
        case OutCycleChallenge: active = true; break;
        // Other map changes leave the bonuses as they are.
        default: return;
    }
    for (const Ref<UPetRelativeData>& pet : m_petList) {
        // Attaching uses the stored level: a pet that rose from 3 to 5 during a challenge comes
        // back with the value of level 5.
        if (pet->IsValid()) pet->SetActive(active);
    }
    // Whether this map is empty depends on InChallenge, which asks the role record and not
    // mapChangedType.
    BigValueCacheManager::OnPetTotalLevelChanged(GetValidLevelMap());
}

// Requests.

bool PetManager::TrySetBattlePet(UPetRelativeData& relativeData) {
    if (!relativeData.IsValid()) {
        UIManager::ShowMessageTipByLocalizeId(TIP_NOT_OWNED);
        return false;
    }
    if (relativeData.IsBattle()) return false;
    if (RoleData* role = Role(); role && role->reqChangePet)
        role->reqChangePet(static_cast<std::uint8_t>(relativeData.Pet()->ID));
    UIManager::ShowBreakMask(PET_MASK);
    return true;
}

void PetManager::TryUpgradePet(UPetRelativeData& relativeData) {
    if (!relativeData.IsValid()) {
        UIManager::ShowMessageTipByLocalizeId(TIP_NOT_OWNED);
        return;
    }
    if (relativeData.IsMaxLevel()) {
        UIManager::ShowMessageTipByLocalizeId(TIP_MAX_LEVEL);
        return;
    }
    // This must precede the card check: GetNeededCardCount gives 0 outside the table, and any card
    // count would pass that. With 10 rows, a pet at level 10 stops here.
    if (relativeData.Level() >= static_cast<int>(m_rarityExpMap.size()) ||
        !IsCardRarity(static_cast<int>(relativeData.Pet()->m_iRarity))) {
        ODebug::LogError(fmt::format("the pet card table has no count for pet {} at level {}; it cannot level up",
                                     relativeData.Pet()->ID, relativeData.Level()));
        return;
    }
    if (relativeData.CardCount() < GetNeededCardCount(relativeData)) {
        UIManager::ShowMessageTipByLocalizeId(TIP_NOT_ENOUGH_CARDS);
        return;
    }
    if (RoleData* role = Role(); role && role->reqUpLevelPet)
        role->reqUpLevelPet(static_cast<std::uint8_t>(relativeData.Pet()->ID));
    UIManager::ShowBreakMask(PET_MASK);
}

// The numbers.

OrderedMap<EPetRarity, int> PetManager::GetValidLevelMap() const {
    OrderedMap<EPetRarity, int> levels;
    if (InChallenge()) return levels;
    for (const Ref<UPetRelativeData>& pet : m_petList) {
        if (pet->Level() == 0) continue;
        const EPetRarity rarity = pet->Pet()->m_iRarity;
        const int* startLevel = FindValue(m_startLevelMap, rarity);
        // With start level 3, a pet at level 5 counts 5 - 3 + 1 = 3. A rarity without an entry
        // starts at 1, so its level counts in full.
        levels[rarity] += pet->Level() - (startLevel ? *startLevel : 1) + 1;
    }
    return levels;
}

Ref<UPetRelativeData> PetManager::GetCurrentBattlePet() const {
    // Goes by the battle flags and not by m_iCurrentBattlePet, which can name a pet before it is
    // marked.
    const auto battle =
        std::ranges::find_if(m_petList, [](const Ref<UPetRelativeData>& pet) { return pet->IsBattle(); });
    return battle == m_petList.end() ? nullptr : *battle;
}

int PetManager::GetNeededCardCount(const UPetRelativeData& relativeData) const {
    return GetNeededCardCount(relativeData.Level(), static_cast<int>(relativeData.Pet()->m_iRarity) - 1);
}

int PetManager::GetNeededCardCount(int level, int rarity) const {
    if (level < 0 || level >= static_cast<int>(m_rarityExpMap.size()) || rarity < 0 || rarity >= RARITY_COUNT) return 0;
    return m_rarityExpMap[static_cast<std::size_t>(level)][static_cast<std::size_t>(rarity)];
}

float PetManager::GetRaceDamagePercent(int race) const {
    if (InChallenge()) return 0;
    float sum = 0;
    for (const std::vector<float>& coefs : m_raceDamageIncomeCoefList) {
        if (coefs.empty()) continue;
        const float own =
            race >= 0 && race < static_cast<int>(coefs.size()) ? coefs[static_cast<std::size_t>(race)] : 0;
        // With entries 0.1, 0 and 0.3, race 2 gets 0.3 + 0.1 = 0.4 and race 7 gets only 0.1.
        sum += own + coefs[0];
    }
    return sum;
}

float PetManager::GetDamagePercent(int towerClass) {
    if (InChallenge()) return 0;
    const float own = towerClass >= 0 && towerClass < TOWER_CLASS_ENTRIES
                          ? m_petDamageCacheMap[static_cast<std::size_t>(towerClass)]
                          : 0;
    return own + m_petDamageCacheMap[0];
}

// Tower bonuses do nothing when attached, so this sum is where they take effect. It restarts from
// zero and can be repeated without adding up. It ignores whether a bonus is active, because
// GetDamagePercent itself gives 0 in a challenge.
void PetManager::RefreshDamagePercent() {
    m_petDamageCacheMap.fill(0);
    for (const Ref<UPetRelativeData>& pet : m_petList) {
        const auto* tower = As<PetEffector_Tower>(pet->PetEffector().get());
        if (!tower) continue;
        const int towerClass = static_cast<int>(tower->TowerType());
        if (towerClass < 0 || towerClass >= TOWER_CLASS_ENTRIES) continue;  // Logged when the bonus was made.
        m_petDamageCacheMap[static_cast<std::size_t>(towerClass)] += tower->GetValue(pet->Level());
    }
}

float PetManager::GetRaceDamageIncomeCoef(ERaceDamagePercentSource source, int race) const {
    const auto index = static_cast<std::size_t>(source);
    if (index >= m_raceDamageIncomeCoefList.size()) return 0;
    const std::vector<float>& coefs = m_raceDamageIncomeCoefList[index];
    return race >= 0 && race < static_cast<int>(coefs.size()) ? coefs[static_cast<std::size_t>(race)] : 0;
}

void PetManager::SetRaceDamageIncomeCoef(ERaceDamagePercentSource source, int race, float value) {
    // A negative source turns into a huge unsigned index, so the one upper bound check refuses it
    // too.
    const auto index = static_cast<std::size_t>(source);
    if (index >= m_raceDamageIncomeCoefList.size() || race < 0 ||
        race >= static_cast<int>(m_raceDamageIncomeCoefList[index].size())) {
        ODebug::LogError(
            fmt::format("no pet race coefficient {} of source {}; nothing is stored", race, static_cast<int>(source)));
        return;
    }
    // The value replaces the old one. A caller that wants to add, as the amplifier bonus does,
    // reads the coefficient first and writes back the sum.
    m_raceDamageIncomeCoefList[index][static_cast<std::size_t>(race)] = value;
}

void PetManager::AddPetCard(const Drovik::PetInfo& petInfo) {
    const Ref<UPetRelativeData> record = RecordOf(petInfo, "AddPetCard");
    if (record) record->SetCard(record->CardCount() + petInfo.num);
}

int PetManager::BattlePetLevel() {
    const Ref<UPetRelativeData> pet = GetCurrentBattlePet();
    return pet ? pet->Level() : 0;
}

Ref<PetData> PetManager::GetCurrentBattlePetData() const {
    const Ref<UPetRelativeData> pet = GetCurrentBattlePet();
    return pet ? pet->Pet() : nullptr;
}

RoleData* PetManager::Role() const {
    return m_manager ? m_manager->m_role.get() : nullptr;
}

bool PetManager::InChallenge() const {
    const RoleData* role = Role();
    // Without a role record the answer is false, so outside a login nothing is held back. Each of
    // the two role functions is tested for being set before it is called.
    return role &&
           ((role->in_world_boss && role->in_world_boss()) || (role->in_cycle_challenge && role->in_cycle_challenge()));
}

}  // namespace OrvixLogic

// Takes the id from the first number and the cards from the second, so 7 and 20 mean 20 cards for
// pet 7; further numbers are ignored. The level is not filled in, and AddPetCard does not read it.
Ref<Drovik::PetInfo> GameExtensions::ToPetInfo(const std::vector<std::uint64_t>& values) {
    if (values.size() < 2) {
        throw std::invalid_argument(
            fmt::format("a pet reward is a pet id and a card count, and this list has {} numbers", values.size()));
    }
    const Ref<Drovik::PetInfo> info = Make<Drovik::PetInfo>();
    info->pet_id = static_cast<std::uint8_t>(values[0]);
    info->num = static_cast<std::uint16_t>(values[1]);
    return info;
}
