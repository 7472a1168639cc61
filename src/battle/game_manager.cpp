/*
 * Drives a login from the making of the managers to their release, and the frame loop in between.
 * `Login` builds and wakes the list when none is there, then runs the read and apply phases over
 * it; `Update` gathers frame time, spends it in fixed steps, and then serves the per-frame
 * managers and the timers. A manager may log out from inside such a call, so `Update` compares a
 * login count after its calls, and dropped managers wait in a retired list until no `Update` runs.
 * Speed changes from the server, the maps and the cycle challenge all pass through `SetGameSpeed`.
 */
#include "battle/game_manager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "battle/economy/big_value_cache_manager.h"
#include "battle/economy/resource_manager.h"
#include "battle/entity_manager.h"
#include "battle/map/game_map_manager.h"
#include "battle/saves/game_save_manager.h"
#include "battle/stage/phase_manager.h"
#include "battle/type_test.h"
#include "combat/monsters/monster_manager.h"
#include "combat/projectiles/projectile_manager.h"
#include "combat/summons/summon_manager.h"
#include "combat/towers/tower_manager.h"
#include "config/indexer_static.h"
#include "config/role_data.h"
#include "effects/cycle_skills/cycle_skill_manager.h"
#include "effects/pets/pet_manager.h"
#include "effects/skills/skill_manager.h"
#include "framework/logging/odebug.h"
#include "framework/timers/timer_manager.h"
#include "platform/core/log_sink.h"
#include "platform/core/process_state.h"
#include "platform/core/scope_exit.h"
#include "platform/frame/frame_clock.h"
#include "presentation/views/buff_view_manager.h"
#include "presentation/views/monster_view_manager.h"
#include "presentation/views/projectile_view_manager.h"
#include "presentation/views/skill_view_manager.h"
#include "presentation/views/summon_view_manager.h"
#include "presentation/views/tower_view_manager.h"
#include "progression/auto_combine/auto_combine_manager.h"
#include "progression/heroes/hero_manager.h"
#include "progression/inventory/inventory_manager.h"
#include "progression/relics/relictor_manager.h"
#include "progression/science/science_tree_manager.h"
#include "runestones/rune_stone_manager.h"
#include "server_client/event.h"

namespace OrvixLogic {

namespace {

constexpr float LOGIC_FRAMES_PER_SECOND = 30;
constexpr float SPEED_UNITS = 10000;  ///< The server gives speeds in ten-thousandths.
constexpr float SPEED_UP_CHECK_RATE = 1;
constexpr int MILLISECONDS = 1000;
constexpr char REBORN_SPEED_EVENT[] = "ntfRebornSpeed";

// Declared in list order: `CreateManagers` compares the values with `<=` to find where each group
// ends.
enum class ManagerGroup { Logic, Entity, View };

struct ManagerKind {
    ManagerGroup group;
    Ref<IManager> (*make)();
};

template <class T>
Ref<IManager> MakeManager() {
    return Make<T>();
}

/// The order in which a login makes its managers, and so the order of every phase and tick.
const ManagerKind CREATION_ORDER[] = {
    {ManagerGroup::Logic, &MakeManager<GameSaveManager>},      {ManagerGroup::Logic, &MakeManager<GameMapManager>},
    {ManagerGroup::Logic, &MakeManager<PhaseManager>},         {ManagerGroup::Logic, &MakeManager<ResourceManager>},
    {ManagerGroup::Logic, &MakeManager<RelictorManager>},      {ManagerGroup::Logic, &MakeManager<InventoryManager>},
    {ManagerGroup::Logic, &MakeManager<HeroManager>},          {ManagerGroup::Logic, &MakeManager<SkillManager>},
    {ManagerGroup::Logic, &MakeManager<ScienceTreeManager>},   {ManagerGroup::Logic, &MakeManager<RuneStoneManager>},
    {ManagerGroup::Logic, &MakeManager<CycleSkillManager>},    {ManagerGroup::Entity, &MakeManager<EntityManager>},
    {ManagerGroup::Entity, &MakeManager<ProjectileManager>},   {ManagerGroup::Entity, &MakeManager<MonsterManager>},
    {ManagerGroup::Entity, &MakeManager<TowerManager>},        {ManagerGroup::Entity, &MakeManager<SummonManager>},
    {ManagerGroup::Entity, &MakeManager<PetManager>},          {ManagerGroup::Entity, &MakeManager<AutoCombineManager>},
    {ManagerGroup::View, &MakeManager<ProjectileViewManager>}, {ManagerGroup::View, &MakeManager<MonsterViewManager>},
    {ManagerGroup::View, &MakeManager<TowerViewManager>},      {ManagerGroup::View, &MakeManager<SummonViewManager>},
    {ManagerGroup::View, &MakeManager<BuffViewManager>},       {ManagerGroup::View, &MakeManager<SkillViewManager>},
};

/// Calls every manager of a list in order. The count is read at every step, and each is held for its call.
template <class Manager, class Call>
void ForEach(const std::vector<Ref<Manager>>& managers, const Call& call) {
    for (std::size_t index = 0; index < managers.size(); ++index) {
        if (const Ref<Manager> manager = managers[index]) call(*manager);
    }
}

/// The same, but an error of one manager is logged and the others still have their call.
template <class Manager, class Call>
void ForEachGuarded(const std::vector<Ref<Manager>>& managers, const Call& call) {
    ForEach(managers, [&call](Manager& manager) { RunGuarded([&] { call(manager); }); });
}

/// Brings the growth caches to the levels that the login has just read.
void RefreshGrowthCaches(const GameManager& game) {
    // Either manager may be absent once the module has edited the list; its cache is then not
    // refreshed here.
    if (const ResourceManager* economy = game.Get<ResourceManager>()) {
        BigValueCacheManager::OnBuilderLevelChanged(economy->BuilderLevel(), false);
    }
    if (const PhaseManager* stage = game.Get<PhaseManager>()) {
        BigValueCacheManager::OnCurrentMapLevelChanged(stage->CurrentMapLevel(), stage->CurrentMapMaxLevel(), false);
    }
}

// Puts the static members back to the values their declarations give, so a new static member needs
// a line here too.
void ResetStatics() {
    GameManager::s_defaultSpeed = 1;
    GameManager::LOGIC_MANAGER_INDEX = 0;
    GameManager::ENTITY_MANAGER_INDEX = 0;
    GameManager::VIEW_MANAGER_INDEX = 0;
    GameManager::OnBeforeInitManager = nullptr;
    GameManager::OnAfterInitManager = nullptr;
    GameManager::OnLoginEnd.Clear();
}

const ResetHook resetStatics(ResetStage::Game, &ResetStatics);

}  // namespace

GameManager::GameManager()
    : m_fGameSpeed(s_defaultSpeed),
      m_fInterval(1 / LOGIC_FRAMES_PER_SECOND),
      m_checkSpeedUpTimeClock(TimeClock::GetClock(SPEED_UP_CHECK_RATE)) {}

void GameManager::Login(const Ref<RoleData>& role) {
    if (!role) throw std::invalid_argument("a login needs the player's role");
    m_role = role;
    // A second login without a logout skips this, so the managers keep their subscriptions and
    // only read the role anew. The flag goes up after `Initialize` has returned: when that throws,
    // the next login starts from the beginning.
    if (!m_bInitialize) {
        Initialize();
        SetGameSpeed(s_defaultSpeed);
        m_bInitialize = true;
    }
    ForEach(m_managers, [&role](IManager& manager) { manager.Login_Sycn_Phase(*role); });
    // Stands between the phases: the levels are known only once the managers have read the role,
    // and `Login_Apply_Phase` can then rely on the caches.
    RefreshGrowthCaches(*this);
    ForEach(m_managers, [](IManager& manager) { manager.Login_Apply_Phase(); });
    Drovik::Event::registerOut(REBORN_SPEED_EVENT, this, REBORN_SPEED_EVENT);
    SubscribeMapChanging();
}

void GameManager::LoginEnd() {
    ForEach(m_managers, [](IManager& manager) { manager.LoginEnd(); });
    OnLoginEnd.Raise();
}

// The managers hear `Logout` in one pass and `OnDestroy` in a second, so none is taken down before
// all have logged out. Both passes are guarded, since one manager's error must not keep the others
// from unsubscribing.
void GameManager::Logout() {
    if (!m_bInitialize) return;
    m_bInitialize = false;  // Before the managers' calls, so that a logout from one of them does nothing.
    ++m_iLogins;
    ForEachGuarded(m_managers, [](IManager& manager) { manager.Logout(); });
    Drovik::Event::deregisterOut(this);
    // Emptied as it is read, so that the next login's `SubscribeMapChanging` looks up the new map
    // manager instead of returning early.
    if (const Ref<IMapEvents> mapEvents = std::exchange(m_mapEvents, nullptr)) {
        mapEvents->MapChangingEvent().Remove({this, &GameManager::OnMapChanging});
    }
    ForEachGuarded(m_managers, [](IManager& manager) { manager.OnDestroy(); });
    // The battle's clock stops here until the next login: a timer left on it would hold its owner till then and run
    // in another battle. Each manager has taken its own off; what is left are the views' delayed give-backs of copies
    // that went back with their units' views.
    GameTimerManager::Instance().GetInnerTimer().RemoveAllTimer();
    // Here, and not at a login: a second login without a logout keeps the managers that subscribed them.
    BigValueCacheManager::onValueCacheUpdateEvent.Clear();
    RetireManagers();
    SetGameSpeed(s_defaultSpeed);
    m_startSpeedUp = false;
    m_iPauseCount = 0;
    m_bStopGame = false;
    OnLoginEnd.Clear();
    // Inside a running `Update` the retired managers stay, since one of them may have called this
    // logout; the outermost `Update` frees them as it ends.
    if (m_iUpdateDepth == 0) m_retiredManagers.clear();
}

void GameManager::Update() {
    if (!m_bInitialize) return;
    ++m_iUpdateDepth;
    // Runs on every way out, the early returns included. With one `Update` inside another the
    // depth falls from 2 to 1 to 0, and the managers are freed only at 0.
    const ScopeExit endUpdate([this] {
        if (--m_iUpdateDepth == 0) m_retiredManagers.clear();
    });
    const int login = m_iLogins;
    const float deltaTime = m_bStopGame ? 0 : FrameClock::Delta();
    m_fTimer += deltaTime;
    // A frame of 0.08 s on an empty timer gives two steps of 1/30 s and leaves about 0.013 s for
    // the next frame. The game speed does not change the number of steps; it is handed to the
    // managers.
    while (m_fTimer >= m_fInterval) {
        ForEachGuarded(m_dynamicFixedManagers, [this, login](IDynamicFixedManager& manager) {
            // After a logout and a new login inside this walk, the list holds the new login's
            // managers; the check keeps the old walk from ticking them.
            if (StillLoggedIn(login)) manager.FixedUpdate(m_fInterval, m_fGameSpeed);
        });
        if (!StillLoggedIn(login)) return;
        m_fTimer -= m_fInterval;
    }
    ForEachGuarded(m_dynamicManagers, [this, login, deltaTime](IDynamicManager& manager) {
        if (StillLoggedIn(login)) manager.Update(deltaTime, m_fGameSpeed);
    });
    if (!StillLoggedIn(login)) return;
    InnerTimerHelper::Update(GameTimerManager::Instance(), deltaTime);
    if (StillLoggedIn(login)) CheckSpeedUpEnd();
}

IManager* GameManager::Get(TypeId type) const {
    const auto found = m_managerMap.find(type);
    return found == m_managerMap.end() ? nullptr : found->second.get();
}

void GameManager::AddManager(const Ref<IManager>& manager) {
    m_managers.push_back(manager);
    // Kept null answers must go too, as the new manager may be the one that was not found.
    m_foundManagers.clear();
}

void GameManager::InsertManager(int index, const Ref<IManager>& manager) {
    // One place more than there are managers: with 24 of them, 24 or -1 appends, and -2 inserts
    // before the last.
    const int at = ListIndex(index, ManagerCount() + 1);
    m_managers.insert(m_managers.begin() + at, manager);
    m_foundManagers.clear();
}

// Only the first match goes, and only from `m_managers`. The registry behind `Get` and the tick
// lists are filled later, by `RegisterManagers`, so an edit made before that needs no more.
void GameManager::RemoveManagerOfType(TypeId type) {
    for (std::size_t index = 0; index < m_managers.size(); ++index) {
        if (::detail::IsOfType(*ObjectOf(m_managers[index].get()), type)) {
            RemoveAtManagerIfAny(static_cast<int>(index));
            return;
        }
    }
}

void GameManager::ReplaceManagerOfType(TypeId type, const Ref<IManager>& newManager) {
    for (std::size_t index = 0; index < m_managers.size(); ++index) {
        if (::detail::IsOfType(*ObjectOf(m_managers[index].get()), type)) {
            ReplaceAtManagerIfAny(static_cast<int>(index), newManager);
            return;
        }
    }
}

void GameManager::RemoveAtManager(int index) {
    m_managers.erase(m_managers.begin() + ListIndex(index, ManagerCount()));
    m_foundManagers.clear();
}

void GameManager::SetGameSpeed(float value) {
    // With a default of 1, a value of 0.5 gives 1, and 3 gives 3. The field is set before the
    // managers are told, so that `GameSpeed()` agrees with the speed they receive.
    m_fGameSpeed = std::max(s_defaultSpeed, value);
    OnGameSpeedChanged(m_fGameSpeed);
}

void GameManager::SetLogicFrameCount(float value) {
    // The negated test turns away NaN as well as 0 and below; none of them would give `Update` a
    // usable step.
    if (!(value > 0)) {
        ODebug::LogError(fmt::format("{} fixed steps a second cannot be", value));
        return;
    }
    m_fInterval = 1 / value;
}

void GameManager::StopGame() {
    if (m_iPauseCount++ == 0) m_bStopGame = true;
}

void GameManager::ResumeGame() {
    // Held at 0, so that a surplus resume does not cancel a later pause. After two stops, the
    // first resume leaves the count at 1 and the game paused.
    m_iPauseCount = std::max(m_iPauseCount - 1, 0);
    if (m_iPauseCount == 0) m_bStopGame = false;
}

void GameManager::SpeedUp(bool isSpeedUp, int times) {
    SetGameSpeed(isSpeedUp ? s_defaultSpeed * static_cast<float>(times) : s_defaultSpeed);
    m_startCycleSpeedUp = isSpeedUp;
}

void GameManager::ntfRebornSpeed(int speed, int end) {
    const int now = NowTimeStamp();
    const float rate = static_cast<float>(speed) / SPEED_UNITS;
    // A speed of 15000 is a rate of 1.5 and starts the speed-up while `end` lies ahead. A speed of
    // 10000 or less, or an `end` already reached, stops a running one instead.
    if (speed > SPEED_UNITS && now < end) {
        ODebug::Log(fmt::format("加速回调: {}, 剩余时间: {}", rate, end - now));
        m_speedUpEndTime = end;
        m_startSpeedUp = true;
        m_speedUpRate = rate;
        SetGameSpeed(rate);
    } else {
        ODebug::Log(fmt::format("结束加速回调: {}", rate));
        m_startSpeedUp = false;
        SetGameSpeed(s_defaultSpeed);
    }
}

void GameManager::OnMapChanging(EMapChangedType changedType, [[maybe_unused]] Any data) {
    using enum EMapChangedType;
    // Comes before the server's rate is restored below: `SpeedUp(false, 1)` sets the default speed
    // and would otherwise overwrite that rate.
    if (changedType == OutCycleChallenge && m_startCycleSpeedUp) SpeedUp(false, 1);
    if (!m_startSpeedUp) return;
    // The flag and the end time stay untouched, so the server's speed-up can still run out while
    // the player is on a challenge map.
    if (changedType == InWorldBoss || changedType == InCycleChallenge) SetGameSpeed(s_defaultSpeed);
    if (changedType == OutWorldBoss || changedType == OutCycleChallenge) SetGameSpeed(m_speedUpRate);
}

void GameManager::OnGameSpeedChanged(float speed) {
    ForEach(m_managers, [speed](IManager& manager) { manager.OnGameSpeedChanged(speed); });
}

int GameManager::NowTimeStamp() const {
    if (!m_role) throw std::logic_error("the server's time is known only from the first login on");
    // The division drops the rest: 1999 ms is second 1. The clamp keeps a value beyond the range
    // of `int` from wrapping.
    const std::int64_t seconds = m_role->server_ms_time() / MILLISECONDS;
    return static_cast<int>(std::clamp<std::int64_t>(seconds, INT_MIN, INT_MAX));
}

// The order matters: the module edits the list before it is registered, registration comes before
// the first `Awake` so that managers can look each other up there, and `Start` waits until all
// have woken.
void GameManager::Initialize() {
    IndexerStatic::CreateInstance();
    std::size_t woken = 0;  // The managers whose `Awake` has begun, and which may hold registrations.
    try {
        CreateManagers();
        if (OnBeforeInitManager) OnBeforeInitManager();
        RegisterManagers();
        GameSaveManager::SaveVersion(std::to_string(m_role->uid()));
        while (woken < m_managers.size()) {
            if (const Ref<IManager> manager = m_managers[woken++]) manager->Awake(*this);
        }
        ForEach(m_managers, [](IManager& manager) { manager.Start(); });
        if (OnAfterInitManager) OnAfterInitManager();
    } catch (...) {
        // As at a logout, so that no bus, event or list keeps calling a manager of the aborted login.
        const std::vector<Ref<IManager>> awake(
            m_managers.begin(), m_managers.begin() + static_cast<std::ptrdiff_t>(std::min(woken, m_managers.size())));
        // Managers that had not begun to wake are left out. The calls are guarded, so that an
        // error here does not replace the one rethrown below.
        ForEachGuarded(awake, [](IManager& manager) { manager.OnDestroy(); });
        BigValueCacheManager::onValueCacheUpdateEvent.Clear();
        // Empties the list and the registry; otherwise the next attempt would add a second set of
        // managers and fail in `RegisterManagers`.
        RetireManagers();
        if (m_iUpdateDepth == 0) m_retiredManagers.clear();
        throw;
    }
}

void GameManager::CreateManagers() {
    // Counts a group together with those before it, so each result is one past the group's last
    // place: 11, 18 and 24 for the table above.
    const auto countOf = [](ManagerGroup last) {
        return static_cast<int>(
            std::ranges::count_if(CREATION_ORDER, [last](const ManagerKind& kind) { return kind.group <= last; }));
    };
    for (const ManagerKind& kind : CREATION_ORDER) {
        m_managers.push_back(kind.make());
    }
    m_foundManagers.clear();
    LOGIC_MANAGER_INDEX = countOf(ManagerGroup::Logic);
    ENTITY_MANAGER_INDEX = countOf(ManagerGroup::Entity);
    VIEW_MANAGER_INDEX = countOf(ManagerGroup::View);
}

void GameManager::RegisterManagers() {
    for (const Ref<IManager>& manager : m_managers) {
        const TypeId key = ObjectOf(manager.get())->DynamicType();
        // `Get` can return just one manager for a class, so a second of the same class aborts the
        // login.
        if (!m_managerMap.emplace(key, manager).second) {
            throw std::logic_error(fmt::format("two managers of {}", key.FullName()));
        }
        if (Ref<IDynamicManager> dynamic = As<IDynamicManager>(manager)) m_dynamicManagers.push_back(dynamic);
        if (Ref<IDynamicFixedManager> fixed = As<IDynamicFixedManager>(manager)) {
            m_dynamicFixedManagers.push_back(fixed);
        }
    }
}

void GameManager::RetireManagers() {
    for (Ref<IManager>& manager : m_managers) {
        m_retiredManagers.push_back(std::move(manager));
    }
    m_managers.clear();
    m_foundManagers.clear();
    m_dynamicManagers.clear();
    m_dynamicFixedManagers.clear();
    m_managerMap.clear();
}

void GameManager::SubscribeMapChanging() {
    // A second login without a logout returns here, which keeps the handler from being added
    // twice.
    if (m_mapEvents) return;
    m_mapEvents = FindManager<IMapEvents>();
    if (m_mapEvents) m_mapEvents->MapChangingEvent().Add({this, &GameManager::OnMapChanging});
}

void GameManager::CheckSpeedUpEnd() {
    // The clock is asked only during a server speed-up, and the server's time only when the clock
    // is up, so the end is noticed at one of its checks, not on the exact frame.
    if (m_startSpeedUp && m_checkSpeedUpTimeClock->IsTimeUp() && NowTimeStamp() >= m_speedUpEndTime) {
        SetGameSpeed(s_defaultSpeed);
        m_startSpeedUp = false;
    }
}

// Both parts are needed: the flag is down after a plain logout, while the count tells when a new
// login has raised the flag again.
bool GameManager::StillLoggedIn(int login) const {
    return m_bInitialize && m_iLogins == login;
}

// Accepts the -1 that `IndexOfManager` gives when nothing matches, and then leaves the list alone.
// There is no upper check, so the index must come from a search of the current list.
void GameManager::RemoveAtManagerIfAny(int index) {
    if (index >= 0) m_managers.erase(m_managers.begin() + index);
    m_foundManagers.clear();
}

void GameManager::ReplaceAtManagerIfAny(int index, const Ref<IManager>& newManager) {
    if (index >= 0) m_managers[static_cast<std::size_t>(index)] = newManager;
    m_foundManagers.clear();
}

int GameManager::ListIndex(int index, int limit) const {
    // Among 24 managers, -1 stands for 24, -2 for 23 and -25 for 0, while -26 falls below 0 and
    // throws. Whether 24 itself is allowed depends on `limit`: inserting allows it, removing does
    // not.
    const int at = index < 0 ? index + ManagerCount() + 1 : index;
    if (at < 0 || at >= limit) {
        throw std::out_of_range(fmt::format("no place {} among {} managers", index, ManagerCount()));
    }
    return at;
}

}  // namespace OrvixLogic
