/*
 * Runs the random skill draw of a cycle challenge and applies the chosen upgrades. A store moves
 * one way through three lists, from the pool to the offer to the finished ones, and stands in at
 * most one of them, so its effect is ticked and summed once. Boss deaths drive the moves: a
 * counted death refills the offer, arms one upgrade and raises the panel signal, and the answer
 * comes back through `TryUpgradeSkillLevel`. Raising a store's level reattaches its effect, after
 * which the class records are rebuilt from the stores' totals. `Awake` must come first, as it
 * makes the stores and records that the rest works on.
 */
#include "effects/cycle_skills/cycle_skill_manager.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "battle/game_manager.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_manager.h"
#include "config/records/monster_data.h"
#include "config/records/tower_data.h"
#include "config/role_data.h"
#include "config/rows/skill_rows.h"
#include "config/tables/config_finder.h"
#include "effects/bonuses/unit_additive.h"
#include "effects/cycle_skills/cycle_skill_effector.h"
#include "effects/cycle_skills/cycle_skill_stat_effector.h"
#include "framework/logging/odebug.h"
#include "platform/frame/random.h"

namespace OrvixLogic {

namespace {

/// By `ECycleSkillEffectType`, for the log.
constexpr const char* TYPE_NAMES[] = {
    "AttackDamage", "AttackSpeed", "CritRate",     "CritDamage", "RepeatChance",
    "AttackRange",  "ELiteKiller", "FreezeChance", "SlowChance", "StunChance",
    "BloodThirsty", "Storm",       "Sherbet",      "SandStorm",  "Terminate",
};

/// The skills that `TestSkill` offers.
constexpr std::uint32_t TEST_SKILLS[] = {7, 8, 9};

std::string TypeName(ECycleSkillEffectType type) {
    const auto index = static_cast<std::size_t>(type);
    // A type beyond the table is logged as its number, so a new enumerator cannot read past the
    // end of the names.
    return index < std::size(TYPE_NAMES) ? TYPE_NAMES[index] : std::to_string(index);
}

// Compares identity, not skill id: only the very store object in the list counts.
bool Contains(const std::vector<Ref<UCycleChangeSkillDataStore>>& list, const UCycleChangeSkillDataStore* store) {
    return std::ranges::any_of(list, [store](const auto& listed) { return listed.get() == store; });
}

}  // namespace

// UCycleChangeSkillDataStore

UCycleChangeSkillDataStore::UCycleChangeSkillDataStore(Ref<CycleSkillData> data)
    : m_data(std::move(data)), m_effector(CycleSkillEffectorFactory::Spawn(m_data)) {}

int UCycleChangeSkillDataStore::CurrentLevel() const {
    return std::max(m_iLevelIndex, 1);
}

int UCycleChangeSkillDataStore::NextLevel() const {
    return CurrentLevel() < m_data->m_iSkillMaxLevel ? CurrentLevel() + 1 : CurrentLevel();
}

bool UCycleChangeSkillDataStore::IsMaxLevel() const {
    // Tests the raw level, not `CurrentLevel`, which shows 1 for an unlearned skill: one whose
    // highest level is 1 would otherwise count as finished before it was ever raised.
    return m_iLevelIndex >= m_data->m_iSkillMaxLevel;
}

void UCycleChangeSkillDataStore::SetLevel(int level) {
    if (level > 0) {
        // The check comes before the addition, so steps of 1 stop exactly at the highest level:
        // with a highest level of 5, a skill at 4 goes to 5 and the next call changes nothing.
        if (IsMaxLevel()) return;
        m_iLevelIndex += level;
        SetActive(m_iLevelIndex > 0);
    } else {
        SetActive(false);
        m_iLevelIndex = 0;
    }
}

void UCycleChangeSkillDataStore::SetActive(bool active) {
    if (!m_effector) return;
    if (m_iLevelIndex > 0 && active) {
        // An upgrade comes here with the effect still attached at the old level. Going from 2 to 3
        // therefore runs `Detach` and then `Attach(3)`, so that attachments stay paired and do not
        // pile up.
        if (m_bIsActive) m_effector->Detach();
        m_effector->Attach(m_iLevelIndex);
        // Records that an attachment is outstanding. `Detach` is called only while this is set,
        // which makes deactivating a store twice, or one never learned, harmless.
        m_bIsActive = true;
    } else if (m_bIsActive) {
        m_effector->Detach();
        m_bIsActive = false;
    }
}

// CycleSkillManager

void CycleSkillManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}

void CycleSkillManager::Login_Apply_Phase() {}

void CycleSkillManager::LoginEnd() {}

void CycleSkillManager::Logout() {}

void CycleSkillManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void CycleSkillManager::Awake(GameManager& manager) {
    m_manager = &manager;
    for (const auto& [id, row] : OrvixStatic::ConfigFinder<CycleChallengeSkillDataItem>::GetAll()) {
        m_allCycleChallengeSkillDataList.push_back(Make<UCycleChangeSkillDataStore>(Make<CycleSkillData>(*row)));
    }
    for (Ref<TowerAdditive>& record : m_towerAdditiveCacheMap) {
        record = Make<TowerAdditive>();
    }
    // The map manager may be absent; the pointer then stays null, and `OnDestroy` tests it the
    // same way before unsubscribing.
    m_gameMapManager = manager.FindManager<IMapEvents>();
    if (m_gameMapManager) m_gameMapManager->MapChangingEvent().Add({this, &CycleSkillManager::OnMapChanging});
    MonsterManager::OnMonsterDead.Add({this, &CycleSkillManager::OnMonsterDead});
}

void CycleSkillManager::Start() {}

void CycleSkillManager::OnDestroy() {
    // Both subscriptions go before the stores are touched, so no map change or death reaches the
    // manager while it empties its lists.
    if (m_gameMapManager) m_gameMapManager->MapChangingEvent().Remove({this, &CycleSkillManager::OnMapChanging});
    m_gameMapManager = nullptr;
    MonsterManager::OnMonsterDead.Remove({this, &CycleSkillManager::OnMonsterDead});
    // The full list covers offered and finished stores too, since the other lists only share its
    // references.
    for (const Ref<UCycleChangeSkillDataStore>& store : m_allCycleChallengeSkillDataList) {
        store->SetActive(false);
    }
    m_allCycleChallengeSkillDataList.clear();
    m_UnselectSkillList.clear();
    m_activateSkillList.clear();
    m_selectedSkillList.clear();
}

void CycleSkillManager::Update(float deltaTime, float gameSpeed) {
    if (!InCycleChallenge()) return;
    OnUpdate(m_activateSkillList, deltaTime * gameSpeed);
    OnUpdate(m_selectedSkillList, deltaTime * gameSpeed);
}

void CycleSkillManager::OnUpdate(const std::vector<Ref<UCycleChangeSkillDataStore>>& list, float deltaTime) {
    // An effect's tick can kill a boss, and `OnMonsterDead` may then grow or shrink this very
    // list. An index checked against the current size and a copied reference survive that, where
    // an iterator would not.
    for (std::size_t index = 0; index < list.size(); ++index) {
        const Ref<UCycleChangeSkillDataStore> store = list[index];
        if (const Ref<ICycleSkillEffector> effector = store->CycleSkillEffector(); effector && store->IsActive())
            effector->Update(deltaTime);
    }
}

void CycleSkillManager::TryUpgradeSkillLevel(const Ref<UCycleChangeSkillDataStore>& data) {
    if (!m_bIsFirst) return;
    // Cleared before the choice is checked, so a null or unoffered one also spends the panel's
    // upgrade.
    m_bIsFirst = false;
    if (!data || !Contains(m_activateSkillList, data.get())) return;
    data->SetLevel(1);
    // Must follow `SetLevel`, because the records are rebuilt from the totals as they stand after
    // the new attachment.
    for (int towerClass = 0; towerClass < TOWER_CLASS_COUNT; ++towerClass) {
        RefreshTowerAdditive(towerClass);
    }
}

Ref<TowerAdditive> CycleSkillManager::GetTowerAdditive(const TowerData& towerData) {
    const int towerClass = towerData.m_iClass;
    if (towerClass < 0 || towerClass >= TOWER_CLASS_COUNT) return nullptr;
    return m_towerAdditiveCacheMap[static_cast<std::size_t>(towerClass)];
}

void CycleSkillManager::ResetTowerAdditive() {
    for (const Ref<TowerAdditive>& record : m_towerAdditiveCacheMap) {
        // The records are null until `Awake` makes them.
        if (record) record->Reset();
    }
}

void CycleSkillManager::RefreshTowerAdditive(int towerClass) {
    // The challenge test also guards the dereference below: it fails while the manager pointer is
    // unset, and `Awake` sets that and makes the records.
    if (!InCycleChallenge() || towerClass < 0 || towerClass >= TOWER_CLASS_COUNT) return;
    TowerAdditive& record = *m_towerAdditiveCacheMap[static_cast<std::size_t>(towerClass)];
    // `AddStatus` accumulates, so without the reset each rebuild would count every skill again.
    // `towerClass` only picks the record; the totals are added without regard to it.
    record.Reset();
    for (const auto* list : {&m_activateSkillList, &m_selectedSkillList}) {
        for (const Ref<UCycleChangeSkillDataStore>& store : *list) {
            if (const auto* tower = As<CycleSkillEffector_Tower>(store->CycleSkillEffector().get()))
                record.AddStatus(*tower->Additive);
        }
    }
}

void CycleSkillManager::OnMapChanging(EMapChangedType mapChangedType, [[maybe_unused]] Any data) {
    if (mapChangedType == EMapChangedType::InCycleChallenge) EnterChallenge();
    if (mapChangedType == EMapChangedType::OutCycleChallenge) LeaveChallenge();
}

void CycleSkillManager::EnterChallenge() {
    // A challenge started over a running one starts afresh: otherwise its skills would stand in the pool and on
    // offer at once, could be drawn twice and would count twice in the class records.
    if (!m_UnselectSkillList.empty() || !m_activateSkillList.empty() || !m_selectedSkillList.empty()) {
        ODebug::LogWarning("a cycle challenge starts while one runs: the running one's skills are taken back");
        LeaveChallenge();
    }
    // Set only after the possible `LeaveChallenge` above, which clears this flag.
    m_bIsFirstRandomSkill = true;
    m_monsterBossCount = 0;
    // Copies the references, so that draws can erase from the pool while the full list stays whole
    // for the next challenge.
    m_UnselectSkillList = m_allCycleChallengeSkillDataList;
}

void CycleSkillManager::LeaveChallenge() {
    m_bIsFirstRandomSkill = false;
    m_bIsFirst = false;
    ResetTowerAdditive();
    m_UnselectSkillList.clear();
    // Taken out first: the detachments call into the battle.
    const std::vector<Ref<UCycleChangeSkillDataStore>> offered = std::exchange(m_activateSkillList, {});
    const std::vector<Ref<UCycleChangeSkillDataStore>> done = std::exchange(m_selectedSkillList, {});
    for (const auto* list : {&offered, &done}) {
        for (const Ref<UCycleChangeSkillDataStore>& store : *list) {
            // Any value of 0 or less takes the reset branch. Stores still in the pool need none,
            // because only offered skills can be raised.
            store->SetLevel(-1);
        }
    }
    // A tower-stat total of this challenge does not reach the next one.
    for (const Ref<UCycleChangeSkillDataStore>& store : m_allCycleChallengeSkillDataList) {
        if (auto* tower = As<CycleSkillEffector_Tower>(store->CycleSkillEffector().get())) tower->Additive->Reset();
    }
}

void CycleSkillManager::OnMonsterDead(MonsterBehavior& monster, [[maybe_unused]] const Ref<UnitEntity>& murder,
                                      [[maybe_unused]] Value dropCoin) {
    if (!InCycleChallenge() || !monster.m_data || monster.m_data->m_iType != EMonsterType::Boss) return;
    ++m_monsterBossCount;
    // Deaths 1 and 2 return here, death 3 goes on, then 6, 9 and so forth.
    if (m_monsterBossCount % BOSSES_PER_PANEL != 0) return;
    UpdateSkill();
    // With the pool and the offer both used up there is nothing to choose, so no upgrade is armed
    // and no panel opens.
    if (m_activateSkillList.empty()) return;
    // Set before the signal, so that a handler which chooses at once, inside `Raise`, finds the
    // upgrade available.
    m_bIsFirst = true;
    OnShowSkillPanel.Raise();
}

void CycleSkillManager::UpdateSkill() {
    if (m_activateSkillList.empty()) {
        RefreshCycleSkill();
        return;
    }
    // The index advances only past a store that stays, because an erase moves the next one into
    // its place. With A finished in {A, B, C}, A leaves, D is drawn to the end, and the loop goes
    // on over {B, C, D}.
    for (std::size_t index = 0; index < m_activateSkillList.size();) {
        // A copy, not a reference: the erase below destroys the list's own element before the
        // store is pushed to the finished ones.
        const Ref<UCycleChangeSkillDataStore> store = m_activateSkillList[index];
        if (!store->IsMaxLevel()) {
            ++index;
            continue;
        }
        m_activateSkillList.erase(m_activateSkillList.begin() + static_cast<std::ptrdiff_t>(index));
        m_selectedSkillList.push_back(store);
        RefreshCycleSkill();
    }
}

void CycleSkillManager::RefreshCycleSkill() {
    const int draws = m_bIsFirstRandomSkill ? FIRST_DRAW : 1;
    // Spent by the first call, even if the pool holds fewer than three skills; later calls draw
    // one each.
    m_bIsFirstRandomSkill = false;
    for (int draw = 0; draw < draws; ++draw) {
        RecurseSkill(m_UnselectSkillList);
    }
    ODebug::Log(fmt::format("循环挑战尚未生效的技能：{}", m_UnselectSkillList.size()));
}

void CycleSkillManager::RecurseSkill(std::vector<Ref<UCycleChangeSkillDataStore>>& list) {
    if (list.empty()) return;
    const auto picked = list.begin() + Random::Range(0, static_cast<int>(list.size()));
    const Ref<UCycleChangeSkillDataStore> store = *picked;
    ODebug::Log(fmt::format("循环挑战新技能：{}", TypeName(store->Data()->m_iSkillType)));
    // `picked` stays valid across this push only because `list` is the pool, a different vector
    // from the offer.
    m_activateSkillList.push_back(store);
    list.erase(picked);
}

void CycleSkillManager::TestSkill() {
    if (test) return;
    test = true;
    for (const Ref<UCycleChangeSkillDataStore>& store : m_allCycleChallengeSkillDataList) {
        if (std::ranges::find(TEST_SKILLS, store->Data()->ID()) == std::end(TEST_SKILLS)) continue;
        if (Contains(m_activateSkillList, store.get()) || Contains(m_selectedSkillList, store.get())) continue;
        // Taken out of the pool so that a later draw cannot offer the same store a second time.
        std::erase(m_UnselectSkillList, store);
        m_activateSkillList.push_back(store);
    }
}

bool CycleSkillManager::InCycleChallenge() const {
    const RoleData* role = m_manager ? m_manager->m_role.get() : nullptr;
    // The callback is tested before it is called; without a manager, a role or a callback the
    // answer is "not in a challenge", which turns the ticks, boss counting and record rebuilds
    // off.
    return role && role->in_cycle_challenge && role->in_cycle_challenge();
}

}  // namespace OrvixLogic
