#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "battle/game_manager.h"
#include "config/role_data.h"
#include "platform/core/any.h"
#include "support/config_tables.h"
#include "support/test_content.h"

/// A manager that does nothing in any phase: the base of tests' stand-ins for the game's managers.
class QuietManager : public Object, public OrvixLogic::IManager {
public:
    void Login_Sycn_Phase(RoleData& /*role*/) override {}
    void Login_Apply_Phase() override {}
    void LoginEnd() override {}
    void Logout() override {}
    void OnGameSpeedChanged(float /*speed*/) override {}
    void Awake(OrvixLogic::GameManager& /*manager*/) override {}
    void Start() override {}
    void OnDestroy() override {}
};

/// A battle as the hot-update module drives one, without a window or sockets: it logs in with a role record of plain
/// values, runs frames of given lengths with one `GameManager::Update` each, and delivers server events straight to
/// their listeners. The server's clock moves with the frames.
///
///     BattleFixture battle;
///     battle.Login();
///     battle.Frames(30, 1.0f / 60);
///     battle.Deliver("ntfRebornSpeed", {20000, battle.ServerSeconds() + 60});
///
/// The role's getters read `state`, so a test may change what the server says at any time. Its requests are left
/// unset, so that calling one throws. The built-in content holds one small map, which every map row of the sample
/// tables (`tables.LoadSample()`) is laid out on: a bench of five slots, five stage slots at x = 0, 4, 8, 12, 16 and
/// z = 6, the monster path 0 of length 20 along the x axis, a summon path and the point "Pet". A test may write more
/// into `content` and pack it again.
class BattleFixture {
public:
    /// What the role's getters answer.
    struct RoleState {
        std::int64_t serverMilliseconds = 1'700'000'000'000;
        double serverSecondsPassed = 0;  ///< Since the fixture was made; the frames add to it.
        std::uint64_t uid = 10001;
        int curMap = 1;
        int curMapStage = 1;
        int curMapStageMax = 1;
        int maxStage = 1;
        int rebornCount = 0;
        bool inWorldBoss = false;
        bool inCycleChallenge = false;
        int level = 1;
        std::uint64_t exp = 0;
        int battlePetId = 0;
        int battleHeroId = 0;
        bool joinSeason = false;
        int seasonMaxStage = 0;
        int adsBuildExp = 0;
        std::uint32_t diamond = 0;
        std::uint32_t propCoin = 0;
        std::uint64_t halidom = 0;
        std::uint64_t weaponEssences = 0;
        std::uint32_t weaponChips = 0;
        std::uint32_t enchantStone = 0;
        std::uint64_t enchantEssence = 0;
        int talent = 0;
        int autoMergeCount = 0;
        int autoMergeEndTime = 0;  ///< Seconds of the server's clock.
        int artifactLevel = 0;
        std::int16_t researchLevel = 0;
    };

    /// The sample map rows' layout, terrains, grounds and gate, and the map root with its foundations.
    static void WriteMap(const TestContent& into);

    /// For a test's `OnBeforeInitManager` whose world stands in for the other managers: leaves of those that the
    /// login made only the first of each kind given, in the order given.
    template <class... Kept>
    static void KeepOnlyManagers() {
        OrvixLogic::GameManager& game = OrvixLogic::GameManager::Instance();
        const std::vector<Ref<OrvixLogic::IManager>> kept = {As<OrvixLogic::IManager>(game.FindManager<Kept>())...};
        while (game.ManagerCount() > 0)
            game.RemoveAtManager(0);
        for (const Ref<OrvixLogic::IManager>& manager : kept) {
            if (manager) game.AddManager(manager);
        }
    }

    BattleFixture();
    /// Logs out, if a login is left.
    ~BattleFixture();
    BattleFixture(const BattleFixture&) = delete;
    BattleFixture& operator=(const BattleFixture&) = delete;

    /// `Login` and then `LoginEnd`.
    void Login();
    void Logout();

    /// One rendered frame of `delta` seconds, and the game manager's update in it.
    void Frame(float delta);
    void Frames(int count, float delta);
    /// Frames of `delta` until at least `seconds` have passed.
    void Seconds(float seconds, float delta);

    /// As the server client hands on a message: to every listener of that name, at once.
    static void Deliver(std::string_view eventName, const std::vector<Any>& args = {});
    /// The server's "ntfPetList" of pets 1 to `count`, every one at `level`, as the login delivers it.
    static void DeliverPets(int count, int level = 1);

    /// The server's clock in whole seconds, as the managers read it.
    int ServerSeconds() const;

    OrvixLogic::GameManager& Game() const { return OrvixLogic::GameManager::Instance(); }

    /// First, so that the folders it sets are there for the rest.
    TestContent content;
    /// The configuration that the managers read: load it before the login, `battle.tables.LoadSample()`.
    ConfigTables tables;
    const std::shared_ptr<RoleState> state = std::make_shared<RoleState>();
    const Ref<RoleData> role = Make<RoleData>();
};
