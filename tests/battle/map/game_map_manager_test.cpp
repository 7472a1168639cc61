/*
 * Tests how the map manager builds, keeps, swaps and drops maps, driven by server messages and by
 * its own challenge calls. A fixture logs in with a small set of managers and writes each map
 * event down as text, with the payloads in a second list. A rebirth or challenge makes the new map
 * current at once, but the screen swaps 1.5 seconds later and a finish event follows after that,
 * so the tests move the frame clock by hand and look on both sides of each moment. Maps loaded by
 * the server's current-map message are shown at once and the map left is kept.
 */
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "battle/economy/big_value_cache_manager.h"
#include "battle/economy/resource_manager.h"
#include "battle/entity_manager.h"
#include "battle/map/game_map_manager.h"
#include "battle/map/map_content.h"
#include "battle/map/map_partners.h"
#include "battle/map/map_switch_data.h"
#include "battle/map/path_simulation.h"
#include "battle/saves/game_save_manager.h"
#include "battle/test_managers.h"
#include "combat/summons/summon_path_controller.h"
#include "config/indexer_static.h"
#include "config/records/map_data.h"
#include "config/rows/map_rows.h"
#include "framework/common_method_static.h"
#include "framework/timers/timer_manager.h"
#include "platform/physics/box_collider.h"
#include "platform/render/scene_camera.h"
#include "platform/render/scene_light.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/preferences.h"
#include "support/battle_fixture.h"
#include "support/frames.h"
#include "support/log_capture.h"

namespace OrvixLogic {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// The stage flow, as far as the maps ask it.
class MapPartners : public Journaling<IManager>, public IMapStageFlow {
public:
    int CurrentMapLevel() const override { return currentLevel; }
    int CurrentMapMaxLevel() const override { return currentMaxLevel; }
    int MaxLevel() const override { return maxLevel; }
    // A map without an entry counts as never played, with a best level of 0.
    int GetMaxLevelByMap(int mapId) const override { return bestByMap.contains(mapId) ? bestByMap.at(mapId) : 0; }

    // The three levels differ, so a payload or request that took the wrong one would show it.
    int currentLevel = 12;
    int currentMaxLevel = 15;
    int maxLevel = 20;
    std::map<int, int> bestByMap;
};

/// The saved start of the running map, in seconds of the server's clock, and a running map's saved coins.
constexpr int SAVED_MAP_START = 1'700'000'000;
constexpr char SAVED_MAP_START_KEY[] = "10001INFO_GAME_TIME_KEY";
constexpr char SAVED_COINS_KEY[] = "10001INFO_COIN_CURRENT_KEY";

// The enum's value is the index, so NAMES must follow the order of EMapChangedType from 0, and a
// new enumerator needs its name at the same place.
const char* TypeName(EMapChangedType type) {
    constexpr const char* NAMES[] = {"Init",         "Reborn",           "SeasonReborn",     "InWorldBoss",
                                     "OutWorldBoss", "InCycleChallenge", "OutCycleChallenge"};
    return NAMES[static_cast<int>(type)];
}

// Saved values, tables and content are put in place before Login, because the login builds the
// role's map from them. Each test then starts on map 1.
struct GameMapManagerTest : testing::Test {
    GameMapManagerTest() {
        WriteMapContent(battle.content);
        battle.tables.LoadSample();
        battle.tables.Set<MapDataItem>(MAP_ROWS);
        Preferences::SetInt(SAVED_MAP_START_KEY, SAVED_MAP_START);
        Preferences::SetText(SAVED_COINS_KEY, "5_0");
        camera = SceneObject::Create("Camera")->AddComponent<SceneCamera>();
        // The capture copies the reference, so the hook shares the object that the tests change
        // through `partners`. It is added after the list is cut down, or it would be dropped with
        // the rest.
        GameManager::OnBeforeInitManager = [partners = partners] {
            BattleFixture::KeepOnlyManagers<EntityManager, GameSaveManager, GameMapManager>();
            GameManager::Instance().AddManager(partners);
        };
        battle.Login();
        map = battle.Game().Get<GameMapManager>();
        // The listeners are added after the login, so the login's own map load is not in `events`
        // and each test begins with an empty list.
        map->OnPreLoadMap.Add([this](EMapChangedType type, int id) { Note("pre", type, id); });
        map->OnPostLoadMap.Add([this](EMapChangedType type, int id) { Note("post", type, id); });
        // This event brings no map id, so -1 is passed and Note leaves the number out. Payloads of
        // changing and finish events go into the same vector, in the order they come.
        map->OnMapChanging.Add([this](EMapChangedType type, Any payload) {
            Note("changing", type, -1);
            payloads.push_back(payload);
        });
        map->OnMapChangeFinish.Add([this](EMapChangedType type, Any payload) {
            Note("finish", type, -1);
            payloads.push_back(payload);
        });
    }

    void Note(const char* what, EMapChangedType type, int id) {
        // Note("pre", Reborn, 2) gives "pre Reborn 2", and with -1 for the id it gives "pre
        // Reborn".
        events.push_back(fmt::format("{} {}", what, TypeName(type)) + (id < 0 ? "" : fmt::format(" {}", id)));
    }

    /// Frame-clock time, as the boot's message box passes it, and then the timers that have come due.
    static void PassFrameClock(float seconds) {
        InnerTimerHelper::Update(TimerManager::Instance(), seconds);
        // Timers made due by the step above run in the next update, so one of zero length follows.
        // Without it a timer of 1.5 seconds would not yet have run after 1.5 seconds.
        InnerTimerHelper::Update(TimerManager::Instance(), 0);
    }

    // The arguments must keep this order and these widths. The map id is sent as one byte, so 900
    // would arrive as 132. The fixed 4 and 77 come back as the science and relic rewards of the
    // payload.
    static void Reborn(int mapId, std::uint32_t level, std::uint32_t errorCode = 0) {
        BattleFixture::Deliver(
            "respReborn", {errorCode, static_cast<std::uint8_t>(mapId), level, std::uint32_t{4}, std::uint64_t{77}});
    }

    bool Shown(int mapId) const { return map->MapObject(mapId)->IsActive(); }
    // The path is relative to the map root and must exist, since the child found is used directly.
    Ref<SceneObject> Below(std::string_view path) const { return Share(&map->GameMapRoot()->FindChild(path)->Owner()); }

    // Declared before `battle`, so it is built first and also catches what the login in the
    // constructor logs.
    LogCapture log;
    BattleFixture battle;
    const Ref<MapPartners> partners = Make<MapPartners>();
    Ref<SceneCamera> camera;
    GameMapManager* map = nullptr;
    std::vector<std::string> events;
    std::vector<Any> payloads;
};

TEST_F(GameMapManagerTest, LoginBuildsTheSqueezedBenchAndTheRolesMap) {
    EXPECT_EQ(map->FactoryLocationCount(), 15);  // The last child is the recover point.
    struct Slot {
        int id;
        Vector3 position;
    };
    // The slots stand five to a row. Slot 9 is the last of the second row: (9 mod 5 - 2) *
    // 8.210181 = 16.420362 across and 3 deep. Slot 15 is one past the end and gives zero.
    for (const Slot& slot : {Slot{0, {-16.420362f, 0, 0}}, Slot{2, {0, 0, 0}}, Slot{3, {8.210181f, 0, 0}},
                             Slot{9, {16.420362f, 0, 3}}, Slot{12, {0, 0, 6}}, Slot{15, {0, 0, 0}}}) {
        EXPECT_TRUE(NearlyEqual(map->GetFactoryLocation(slot.id), slot.position)) << slot.id;
    }
    // The colliders shrink by the same factor as the spacing, where 8.210181 is 10 * 0.8210181.
    for (const char* slot : {"Factory/S2", "Factory/S3"}) {
        EXPECT_FLOAT_EQ(Below(slot)->FindComponent<BoxCollider>()->Size().x, 2 * 0.8210181f) << slot;
    }
    EXPECT_EQ(map->GetFactoryLockObj(4)->Name(), "Lock");
    const Ref<SceneObject> unlock = map->GetFactoryLockObj_Unlock(4);
    EXPECT_EQ(unlock->Name(), "Unlock");
    EXPECT_FALSE(unlock->GetTransform().Child(0)->Owner().IsActive());  // The full-slot effect.
    // Index 15 is the recover point's place among the children, and it has no lock object.
    EXPECT_FALSE(map->GetFactoryLockObj(15));

    EXPECT_EQ(map->CurrentMap(), 1);
    EXPECT_EQ(map->MapObject(1)->GetTransform().Parent(), map->GameMapRoot().get());
    EXPECT_EQ(map->MapObject(1)->Name(), "1");
    EXPECT_EQ(map->MapStartTime(), CommonMethodStatic::GetUTCTimeByTimeStamp(SAVED_MAP_START));
    EXPECT_EQ(map->StageLocationCount(), 3);
    EXPECT_EQ(map->GetStageLocation(1), (Vector3{2, 0, 2}));
    // The map has slots 0 to 2, so 3 is out of range and gives zero, as an unknown custom location
    // does below.
    EXPECT_EQ(map->GetStageLocation(3), Vector3::ZERO);
    EXPECT_EQ(map->GetStageLockObj(2)->Name(), "Padlock");
    EXPECT_EQ(map->GetCustomLocation("Pet"), (Vector3{5, 1, 5}));
    EXPECT_EQ(map->GetCustomLocation("Nowhere"), Vector3::ZERO);
    EXPECT_EQ(map->MapObject(1)->GetTransform().FindDescendant("EffectPoint")->ChildCount(), 1);
    EXPECT_TRUE(camera->Owner().FindComponent<CameraFog>()->IsEnabled());

    ASSERT_EQ(map->GetMonsterPath(7, 5).size(), 1u);  // 5 mod 2 variants: the second.
    EXPECT_EQ(map->GetMonsterPath(7, 5)[0]->Length(), 20);
    EXPECT_EQ(map->GetMonsterPath(3, 0).size(), 3u);  // "3_b", its three children.
    EXPECT_EQ(map->GetMonsterPath(3, 1).size(), 1u);
    EXPECT_THAT(map->GetMonsterPath(4, 0), IsEmpty());
    EXPECT_EQ(map->GetSummonPath()->PathWps().size(), 3u);  // From the first child that has a path.
    EXPECT_EQ(map->GetSummonPathController()->PathDataList().size(), 3u);
    // Filled with another value first, so the zero checked below must have been written by the
    // call.
    Vector3 start{9, 9, 9};
    EXPECT_TRUE(map->GetSummonPathStart(start));
    EXPECT_EQ(start, Vector3::ZERO);
    EXPECT_THAT(log.Failures(), IsEmpty());
}

TEST(GameMapManagerBenchTest, BenchShorterThanARowIsNotSqueezedAndItsRecoverPointIsNoSlot) {
    BattleFixture battle;
    WriteMapContent(battle.content);
    // Written after WriteMapContent, so that this bench is the one the login finds. It has four
    // slots, one short of a row of five, and the recover point as its last child.
    battle.content.Write("builtin/@prefab/MapRoot.prefab", R"({"children": {"Factory": {"children": {
        "S0": {"position": [-20, 0, 0], "BoxCollider": {"size": [2, 1, 2]}},
        "S1": {"position": [-10, 0, 0], "BoxCollider": {"size": [2, 1, 2]}},
        "S2": {"position": [0, 0, 0], "BoxCollider": {"size": [2, 1, 2]}},
        "S3": {"position": [10, 0, 0], "BoxCollider": {"size": [2, 1, 2]}},
        "Recover": {"position": [0, 0, -5]}}}}})");
    battle.content.Pack();
    battle.tables.LoadSample();
    battle.tables.Set<MapDataItem>(MAP_ROWS);
    GameManager::OnBeforeInitManager = [] { BattleFixture::KeepOnlyManagers<GameSaveManager, GameMapManager>(); };
    battle.Login();
    const GameMapManager& map = *battle.Game().Get<GameMapManager>();
    // Five children, less the recover point.
    EXPECT_EQ(map.FactoryLocationCount(), 4);
    EXPECT_EQ(map.GetFactoryLocation(0), (Vector3{-20, 0, 0}));
    // The size and the spacing are those of the prefab, where a full bench would have both
    // multiplied by 0.8210181.
    EXPECT_EQ(map.GameMapRoot()->FindChild("Factory/S2")->Owner().FindComponent<BoxCollider>()->Size().x, 2);
}

TEST_F(GameMapManagerTest, KeptMapGivesItsOwnStageCountAgain) {
    // The message hides map 1 but keeps it, unlike a rebirth or a challenge, which drops the map
    // left.
    BattleFixture::Deliver("ntfCurrentMapLoad", {2});
    EXPECT_EQ(map->StageLocationCount(), 5);
    EXPECT_TRUE(Shown(2));
    EXPECT_FALSE(Shown(1));
    EXPECT_FALSE(camera->Owner().FindComponent<CameraFog>()->IsEnabled());

    const Ref<SceneObject> first = map->MapObject(1);
    BattleFixture::Deliver("ntfCurrentMapLoad", {1});
    // The same object comes back, so the map was not built anew. The stage count must still return
    // from 5 to 3, which fails if it is only set when a map is built.
    EXPECT_EQ(map->MapObject(1), first);
    EXPECT_EQ(map->StageLocationCount(), 3);
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(2));
    EXPECT_THAT(events, ElementsAre("pre Init 2", "post Init 2", "pre Init 1", "post Init 1"));
    // These loads raise only the pre and post events, and neither carries a payload.
    EXPECT_THAT(payloads, IsEmpty());
}

TEST_F(GameMapManagerTest, MapThatCannotBeBuiltIsNamedAndNotKept) {
    // Each id pairs a map that fails to build with the text its error must contain, so the message
    // leads to the faulty piece of content.
    for (const auto& [id, named] : std::map<int, std::string>{{6, "Missing"}, {7, "EffectPoint"}, {8, "x_a"}}) {
        SCOPED_TRACE(id);
        try {
            map->LoadMapInfo(IndexerStatic::GetMapInfo(id), EMapChangedType::Init);
            ADD_FAILURE() << "built";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr(named));
        }
        // A failed build must leave no trace: nothing cached, no half-built child under the root,
        // and map 1 still current with its three slots.
        EXPECT_FALSE(map->IsMapCached(id));
        EXPECT_FALSE(map->GameMapRoot()->FindChild(std::to_string(id)));
        EXPECT_EQ(map->CurrentMap(), 1);
        EXPECT_EQ(map->StageLocationCount(), 3);
    }
}

TEST_F(GameMapManagerTest, UnknownMapFromTheServerOrModuleChangesNothing) {
    BattleFixture::Deliver("ntfCurrentMapLoad", {99});
    Reborn(99, 5);
    map->StartChallengeWorldBoss(98, 3, Value(1.0));
    map->StartCycleChallenge(97, 1);
    // EndCycleChallenge returns to the role's map, so an id without a row is put there to make
    // that way fail as well.
    battle.state->curMap = 96;
    map->EndCycleChallenge();

    EXPECT_EQ(map->CurrentMap(), 1);
    EXPECT_THAT(events, IsEmpty());
    // A rebirth clears the saved coins, but one onto an unknown map must stop before it does.
    EXPECT_TRUE(Preferences::Has(SAVED_COINS_KEY));
    for (const char* id : {"99", "98", "97", "96"}) {
        // Map 99 is asked for twice, by the load message and by the rebirth, the others once each.
        // The std::string makes this a comparison of text, not of pointers.
        EXPECT_EQ(log.Count(fmt::format("the map {}, which has no row", id)), id == std::string("99") ? 2 : 1);
    }
}

TEST_F(GameMapManagerTest, RebirthSwapsAfterTheCloseTimeAndEndsAfterTheOpenTimeAlsoWhilePaused) {
    // Battle time stands still from here on, so the swap and the finish below can only come from
    // the frame clock.
    battle.Game().StopGame();
    Reborn(2, 30);

    EXPECT_THAT(events, ElementsAre("pre Reborn 2", "post Reborn 2", "changing Reborn"));
    int builderLevel = 0;
    int builderExp = 0;
    // The expected builder level is worked out by the function itself from the new level 30, so
    // the test does not depend on the table's numbers.
    ResourceManager::CalculateBuilder(30, 0, builderLevel, builderExp);
    EXPECT_EQ(BigValueCacheManager::s_builderLevelCache, builderLevel);
    EXPECT_EQ(BigValueCacheManager::s_currentMapLevelCache, 30);
    EXPECT_FALSE(Preferences::Has(SAVED_COINS_KEY));
    const Ref<UNewWorldData> world = payloads.at(0).AsObject<UNewWorldData>();
    ASSERT_TRUE(world);
    // The old values are those of MapPartners, taken before the switch: 12, 15 and 20.
    EXPECT_EQ(world->m_iOldMap, 1);
    EXPECT_EQ(world->m_iOldLevel, 12);
    EXPECT_EQ(world->m_iOldMaxLevel, 15);
    EXPECT_EQ(world->m_iOldMaxLevelReal, 20);
    EXPECT_EQ(world->m_iNewMap, 2);
    EXPECT_EQ(world->m_iNewLevel, 30);
    EXPECT_EQ(world->m_iNewBuilderLevel, builderLevel);
    EXPECT_EQ(world->m_iNewBuilderExp, builderExp);
    EXPECT_EQ(world->m_iScienceReward, 4);
    EXPECT_EQ(world->m_iRelicReward, 77u);
    EXPECT_EQ(map->CurrentMap(), 2);
    EXPECT_EQ(map->StageLocationCount(), 5);
    // The time on the map starts again, where the saved start of map 1 lies far in the past.
    EXPECT_LT(map->MapTime(), 1);
    EXPECT_TRUE(Shown(1));  // The old map stays on screen until the swap.
    EXPECT_FALSE(Shown(2));

    // 1.49 seconds is just short of the swap, and the next 0.01 completes the 1.5.
    PassFrameClock(1.49f);
    EXPECT_TRUE(Shown(1));
    PassFrameClock(0.01f);
    const Ref<SceneObject> left = map->MapObject(1);
    EXPECT_FALSE(map->IsMapCached(1));
    EXPECT_TRUE(Shown(2));
    RunFrames();
    EXPECT_FALSE(Exists(left));

    // The finish comes 3.8 seconds after the swap, 5.3 after the rebirth, and until then only the
    // first three events are there.
    PassFrameClock(3.79f);
    EXPECT_EQ(events.size(), 3u);
    PassFrameClock(0.01f);
    EXPECT_EQ(events.back(), "finish Reborn");
    // The finish event hands over the very object that the changing event did.
    EXPECT_TRUE(payloads.back().IsSame(payloads.front()));
}

TEST_F(GameMapManagerTest, FailedOrSeasonOrSameMapRebirth) {
    // A non-zero error code is logged, and the rebirth goes no further.
    Reborn(2, 30, 17);
    EXPECT_TRUE(log.Has("重生回调：17"));
    EXPECT_THAT(events, IsEmpty());

    Reborn(5, 1);
    EXPECT_EQ(events.back(), "changing SeasonReborn");
    // The swap has to be over before the second rebirth, so that map 5 is both the map left and
    // the new one.
    PassFrameClock(1.5f);

    Reborn(5, 1);  // Onto the map it is on: kept and shown.
    EXPECT_TRUE(Shown(5));
    PassFrameClock(1.5f);
    // A swap drops the map left, so when both are the same map it must be spared.
    EXPECT_TRUE(map->IsMapCached(5));
    EXPECT_TRUE(Shown(5));
    EXPECT_FALSE(map->IsMapCached(1));
}

TEST_F(GameMapManagerTest, WorldBossDropsTheMapLeftAndItsEndBuildsItAnew) {
    map->StartChallengeWorldBoss(900, 5, Value(100.0));
    const Ref<UWorldBossData> boss = payloads.at(0).AsObject<UWorldBossData>();
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->m_iNewMap, 900);
    EXPECT_EQ(boss->m_iBossStage, 5);
    // Both caches go to 1 for the fight, while the saved coins stay, unlike after a rebirth.
    EXPECT_EQ(BigValueCacheManager::s_builderLevelCache, 1);
    EXPECT_EQ(BigValueCacheManager::s_currentMapLevelCache, 1);
    EXPECT_TRUE(Preferences::Has(SAVED_COINS_KEY));
    PassFrameClock(1.5f);
    EXPECT_FALSE(map->IsMapCached(1));
    // The boss's finish has come by 4.5 seconds after its start, sooner than the 5.3 of a rebirth.
    PassFrameClock(3);
    EXPECT_EQ(events.back(), "finish InWorldBoss");

    map->EndChallengeWorldBoss();  // Back to the role's map, 1.
    EXPECT_EQ(events.back(), "changing OutWorldBoss");
    EXPECT_FALSE(payloads.back().HasValue());
    EXPECT_EQ(map->CurrentMap(), 1);
    EXPECT_EQ(map->StageLocationCount(), 3);
    // The way back has a swap time too: map 1 is already current, but the boss map stays on screen
    // for 1.5 seconds.
    EXPECT_TRUE(Shown(900));
    PassFrameClock(1.5f);
    EXPECT_FALSE(map->IsMapCached(900));
    EXPECT_TRUE(Shown(1));
    // Map 1 was dropped and built again, and still takes its start from the saved value, not from
    // the moment of return.
    EXPECT_EQ(map->MapStartTime(), CommonMethodStatic::GetUTCTimeByTimeStamp(SAVED_MAP_START));
}

TEST_F(GameMapManagerTest, SwitchingBackBeforeTheSwapFinishesItFirst) {
    map->StartCycleChallenge(900, 33);
    EXPECT_EQ(payloads.at(0).AsObject<UCycleChallengeData>()->m_buffId, 33);
    // Only 1 of the 1.5 seconds passes, so the swap to map 900 is still pending when the challenge
    // ends.
    PassFrameClock(1);
    map->EndCycleChallenge();

    PassFrameClock(1.5f);
    // Ending the challenge first carried out the pending swap, which dropped the old map 1, and
    // then built a new one. A late swap from the first switch would have dropped that one instead.
    ASSERT_TRUE(map->IsMapCached(1));
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(map->IsMapCached(900));
    EXPECT_EQ(map->StageLocationCount(), 3);

    map->StartCycleChallenge(900, 34);
    PassFrameClock(0.5f);
    BattleFixture::Deliver("ntfCurrentMapLoad", {1});  // The login's load swaps first too.
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(900));
    // Long enough for what is left of the earlier switches to run, none of which may hide map 1
    // again.
    PassFrameClock(4);
    EXPECT_TRUE(Shown(1));
    // The three finish events stand at the end, in the order the switches began: carrying out a
    // swap early does not bring its finish forward.
    EXPECT_THAT(
        events,
        ElementsAre("pre InCycleChallenge 900", "post InCycleChallenge 900", "changing InCycleChallenge",
                    "pre OutCycleChallenge 1", "post OutCycleChallenge 1", "changing OutCycleChallenge",
                    "pre InCycleChallenge 900", "post InCycleChallenge 900", "changing InCycleChallenge", "pre Init 1",
                    "post Init 1", "finish InCycleChallenge", "finish OutCycleChallenge", "finish InCycleChallenge"));
}

TEST_F(GameMapManagerTest, ChallengeAsksTheServerOnlyWhenTheMapIsOpen) {
    std::vector<std::string> requests;
    // Takes the place of the server call and records what would be sent.
    battle.role->reqReborn = [&requests](std::uint32_t mapId, std::uint32_t level) {
        requests.push_back(fmt::format("{} {}", mapId, level));
    };
    // One level short of the 40 that map 2 asks for.
    partners->bestByMap[1] = 39;
    EXPECT_FALSE(map->Challenge(2));  // Map 2 needs level 40 of map 1.
    EXPECT_FALSE(map->Challenge(99));
    EXPECT_TRUE(map->CanChallengeByMap(900));

    partners->bestByMap[1] = 40;
    // Map 2 is open now, so the refusal below comes from the running cycle challenge alone.
    battle.state->inCycleChallenge = true;
    EXPECT_FALSE(map->Challenge(2));
    battle.state->inCycleChallenge = false;
    partners->currentMaxLevel = 9;  // Below map 1's challenge level.
    EXPECT_FALSE(map->Challenge(2));
    // Four refused calls so far, and none of them reached the server.
    EXPECT_THAT(requests, IsEmpty());

    // Exactly the level needed is enough. The request names the map wanted and the current level,
    // 12.
    partners->currentMaxLevel = 10;
    EXPECT_TRUE(map->Challenge(2));
    EXPECT_THAT(requests, ElementsAre("2 12"));
}

TEST_F(GameMapManagerTest, FullSlotEffectsShowForTwoSecondsOfBattleTimeAfterTheLastCall) {
    const Ref<SceneObject> effect = Share(&map->GetFactoryLockObj_Unlock(0)->GetTransform().Child(0)->Owner());
    map->ShowLocationFull();
    battle.Frames(6, 0.25f);
    // The second call comes at 1.5 seconds and the frames after it reach 3.25. Hiding counted from
    // the first call would have come at 2, so the second call must start the time anew.
    map->ShowLocationFull();
    battle.Frames(7, 0.25f);  // A timer runs in the first frame that begins at or past its time.
    EXPECT_TRUE(effect->IsActive());
    battle.Game().StopGame();
    // Five seconds of frames while the game is stopped, none of which count towards the two.
    battle.Frames(20, 0.25f);
    EXPECT_TRUE(effect->IsActive());
    battle.Game().ResumeGame();
    // This frame brings the time since the last call from 1.75 to 2 seconds. The next one begins
    // at 2, and there the timer runs.
    battle.Frame(0.25f);
    EXPECT_TRUE(effect->IsActive());
    battle.Frame(0.25f);
    EXPECT_FALSE(effect->IsActive());
}

TEST_F(GameMapManagerTest, TestSwitchesHideTerrainsAndTurnLights) {
    const Ref<SceneLight> sun = Below("Sun")->FindComponent<SceneLight>();
    map->TestTurnLight();
    EXPECT_FALSE(sun->IsEnabled());
    map->TestTurnLight();
    EXPECT_TRUE(sun->IsEnabled());

    const Ref<Transform> terrain = map->MapObject(1)->GetTransform().Child(0);
    map->SetTestSwitch(true);
    EXPECT_FALSE(terrain->Owner().IsActive());
    // The switch stays on for maps built later, whose terrain starts out hidden.
    BattleFixture::Deliver("ntfCurrentMapLoad", {2});
    EXPECT_FALSE(map->MapObject(2)->GetTransform().Child(0)->Owner().IsActive());
    map->SetTestSwitch(false);
    EXPECT_TRUE(map->MapObject(2)->GetTransform().Child(0)->Owner().IsActive());
    EXPECT_FALSE(terrain->Owner().IsActive());  // Only the terrain built last is shown again.
}

TEST_F(GameMapManagerTest, PetGroundNeedsBothGroundsUnderThePoint) {
    const auto ground = [](int layer, float y) {
        const Ref<SceneObject> object = SceneObject::Create("Ground");
        object->SetLayer(layer);
        object->GetTransform().SetPosition({0, y, 0});
        // The box reaches 5 to each side of the origin, so the point at x = 1 lies over it and the
        // one at x = 6 does not.
        object->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
    };
    ground(24, 0);  // The pets' ground, 0x1000000.
    EXPECT_FALSE(map->IsPetGround({1, 0.5f, 1}));
    ground(23, -1);  // The ground under it, 0x800000.
    EXPECT_TRUE(map->IsPetGround({1, 0.5f, 1}));
    EXPECT_FALSE(map->IsPetGround({6, 0.5f, 1}));
}

TEST_F(GameMapManagerTest, LogoutDuringASwitchLeavesNothingPendingOrHeld) {
    // This leaves a timer on the battle clock, and the next line one on the frame clock, so the
    // logout has to clear both.
    map->ShowLocationFull();
    map->StartChallengeWorldBoss(900, 5, Value(100.0));
    // A weak reference, so the test does not itself keep the manager alive. `map` must not be used
    // after the logout.
    const Weak<GameMapManager> held = Share(map);
    const Ref<Transform> root = map->GameMapRoot();

    battle.Logout();
    // Ten seconds on each clock is beyond both the swap with its finish and the two seconds of the
    // effect, so a timer left over would run here.
    PassFrameClock(10);
    InnerTimerHelper::Update(GameTimerManager::Instance(), 10);
    RunFrames();

    EXPECT_TRUE(held.expired());
    EXPECT_FALSE(Exists(root));
    // No finish was added, so the switch ended with the logout.
    EXPECT_EQ(events.back(), "changing InWorldBoss");
}

}  // namespace
}  // namespace OrvixLogic
