#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "battle/sample_battle.h"
#include "battle/stage/phase_manager.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_behavior.h"
#include "config/indexer_static.h"
#include "config/records/monster_data.h"
#include "framework/timers/timer_manager.h"
#include "platform/animation/tween.h"
#include "platform/audio/sound_source.h"
#include "platform/frame/frame_loop.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scene_pool.h"
#include "presentation/audio/audio_player.h"
#include "presentation/views/simple_obj_pool.h"
#include "resources/resource_mgr.h"
#include "support/log_capture.h"
#include "support/paths.h"

namespace OrvixLogic {
namespace {

using testing::IsEmpty;

/// What the views hold at one moment: the copies that each pool has made, by its template, and how many of all are
/// out; the audio player's sources; and the particle systems, tweens and timers that run.
struct Held {
    std::map<std::string, int> made;
    int out = 0;
    int sources = 0;
    int particleSystems = 0;
    int tweens = 0;
    int timers = 0;

    bool operator==(const Held&) const = default;
};

void PrintTo(const Held& held, std::ostream* out) {
    *out << "out " << held.out << ", sources " << held.sources << ", particle systems " << held.particleSystems
         << ", tweens " << held.tweens << ", timers " << held.timers << ", made:";
    for (const auto& [pool, made] : held.made) {
        *out << " " << pool << " " << made << ";";
    }
}

/// What a stretch of the battle showed.
struct Played {
    int deaths = 0;
    int bosses = 0;  ///< That came onto the path.
    int bossesBeaten = 0;
    int merges = 0;
};

/// Counts the deaths and bosses as the monster manager announces them.
class MonsterTally : public Object {
public:
    void Start() {
        MonsterManager::OnMonsterDead.Add({this, &MonsterTally::OnMonsterDead});
        MonsterManager::OnSpawnMonster.Add({this, &MonsterTally::OnSpawnMonster});
    }
    void Stop() {
        MonsterManager::OnMonsterDead.Remove({this, &MonsterTally::OnMonsterDead});
        MonsterManager::OnSpawnMonster.Remove({this, &MonsterTally::OnSpawnMonster});
    }

    Played played;

private:
    void OnMonsterDead(MonsterBehavior& /*monster*/, const Ref<UnitEntity>& /*murder*/, Value /*coin*/) {
        ++played.deaths;
    }
    void OnSpawnMonster(MonsterBehavior& monster, MonsterManager::ESpawnMonsterType /*type*/) {
        if (monster.Data() && monster.Data()->m_iType == EMonsterType::Boss) ++played.bosses;
    }
};

/// The sample's battle as a player sees and hears it for a long while, with the sample's own map, models, effects and
/// sounds: a tower of every attack mode on the stage, one sold for another and one merged in every round, waves with
/// their deaths and bosses, and at the end of each cycle a rebirth onto the other map, after which the battle waits
/// for its towers. It plays at four times the game's speed, and the server answers a boss's defeat.
class ViewsLongBattleTest : public SampleBattleTest {
protected:
    static constexpr float STEP = 1.0f / 20;
    static constexpr float SPEED = 4;
    static constexpr int ROUNDS = 6;  ///< Of a cycle.
    static constexpr float ROUND_SECONDS = 8;
    /// Long enough for the map switch and for every view of the battle before it to be given back.
    static constexpr float QUIET_SECONDS = 6;
    static constexpr int STAGE_SLOTS = 5;
    static constexpr int TOWER_LEVEL = 10;
    /// Of each attack mode: plain, through, blast, bounce, beam and call.
    static constexpr int TOWERS[] = {1, 2, 3, 5, 6, 7};
    static constexpr int REBIRTH_LEVEL = 5;
    static constexpr int BATTLE_MUSIC = 100;
    static constexpr int BOSS_MUSIC = 101;

    ViewsLongBattleTest() {
        battleTowers = {1, 3, 5, 7};
        for (const char* folder : {"@prefab", "@Map", "@Ground", "@monstermodel", "@towermodel", "@Pet", "@effect",
                                   "@look", "@MonsterMat", "@sound"}) {
            battle.content.options.extras.push_back({SourcePath("sample/content") / folder, folder});
        }
        battle.content.Pack();
        ResourceMgr::Instance().LoadConfigs(nullptr, nullptr, false);
        battle.role->ntfPassStage = [this](std::uint32_t /*level*/) {
            bossBeaten = true;
            ++tally->played.bossesBeaten;
        };
        client = SceneObject::Create("OrvixClient");
        audio = SceneObject::Create("Player")->AddComponent<AudioPlayer>();
        const std::map<int, std::string> sounds = {{1, "shot"},
                                                   {2, "hit"},
                                                   {3, "blast"},
                                                   {4, "zap"},
                                                   {5, "beam"},
                                                   {35, "build"},
                                                   {37, "merge"},
                                                   {41, "equip"},
                                                   {1003, "upgrade"},
                                                   {BATTLE_MUSIC, "music_battle"},
                                                   {BOSS_MUSIC, "music_boss"}};
        for (const auto& [id, name] : sounds) {
            audio->AddFilePathDic(id, "resources/@sound/" + name + ".wav");
        }
        tally->Start();
    }

    ~ViewsLongBattleTest() override { tally->Stop(); }

    static PhaseManager& Stage() { return *Game().Get<PhaseManager>(); }

    /// A frame of the game, with the frame-clock timers, which the boot's message box runs in the game, and the
    /// module's music: the boss's on a boss stage.
    void Step() {
        if (std::exchange(bossBeaten, false))
            battle.Deliver("ntfBossReward", {std::uint32_t{0}, std::vector<Ref<Drovik::RewardValue>>{}});
        battle.Frame(STEP);
        InnerTimerHelper::Update(TimerManager::Instance(), STEP);
        const int music = Stage().CheckBossLevel(Stage().CurrentMapLevel()) ? BOSS_MUSIC : BATTLE_MUSIC;
        if (music != track) audio->PlayBGM(track = music);
    }

    void Play(float seconds) {
        for (float played = 0; played < seconds; played += STEP) {
            Step();
        }
    }

    Held Now() const {
        Held held;
        for (const Ref<TemplatePool>& pool : ScenePool::Pools()) {
            held.made["scene " + pool->Prefab()->Name()] += pool->MadeCount();
            held.out += pool->OutCount();
        }
        for (const Ref<SimpleObjPool::ObjPool>& pool : SimpleObjPool::Pools()) {
            held.made["simple " + pool->Prefab()->Name()] += pool->MadeCount();
            held.out += pool->OutCount();
        }
        held.sources = static_cast<int>(audio->Owner().FindComponentsBelow<SoundSource>(Inactive::Include).size() +
                                        client->FindComponentsBelow<SoundSource>(Inactive::Include).size());
        held.particleSystems = ParticleSystem::RunningCount();
        held.tweens = Tween::PlayingCount();
        held.timers = TimerManager::Instance().GetInnerTimer().TimerCount() +
                      GameTimerManager::Instance().GetInnerTimer().TimerCount();
        return held;
    }

    static Ref<TowerBehavior> StageTower(int slot) {
        const auto found = Towers().StageLocation2TowerMap().find(slot);
        return found == Towers().StageLocation2TowerMap().end() ? nullptr : found->second;
    }

    /// A tower on a stage slot, strong enough for the first stages.
    static void Put(int tower, int slot) {
        ASSERT_GE(Towers().SpawnAtStage(tower, slot, SpawnTowerType::TrySpawn), 0);
        StageTower(slot)->m_attacker->SetLevel(TOWER_LEVEL);
    }

    /// A tower of every attack mode but the last on the stage, and the pet beside them.
    static void FillStage() {
        for (int slot = 0; slot < STAGE_SLOTS; ++slot) {
            Towers().SetStageLocationLock(slot, false);
            Put(TOWERS[slot], slot);
        }
        ASSERT_TRUE(Towers().SpawnPet(IndexerStatic::GetPet(1)));
    }

    /// Sells one stage tower for the next attack mode's, and drags a tower equal to another from the bench onto it.
    void PlayRound(int round) {
        const int sold = round % STAGE_SLOTS;
        if (const Ref<TowerBehavior> tower = StageTower(sold)) Towers().RecoverTower(tower);
        Put(TOWERS[nextTower++ % std::size(TOWERS)], sold);

        const Ref<TowerBehavior> target = StageTower((round + 2) % STAGE_SLOTS);
        if (target && Towers().SpawnAtFactory(target->m_id, 0, SpawnTowerType::TrySpawn) >= 0) {
            const Ref<TowerBehavior> copy = Towers().FactoryLocation2TowerMap().at(0);
            copy->m_attacker->SetLevel(target->m_attacker->Level());
            if (Towers().TryMoveTowerToStage(copy, target->m_iLocation) != EMoveTowerResult::Invalid)
                ++tally->played.merges;
        }
        Play(ROUND_SECONDS);
    }

    /// Rounds, and a rebirth onto the other map, after which the battle waits for its towers. What the views hold
    /// then, once the switch is over.
    Held PlayCycle() {
        FillStage();
        for (int round = 0; round < ROUNDS; ++round) {
            PlayRound(round);
        }
        map = map == 1 ? 2 : 1;
        battle.state->curMap = map;
        battle.Deliver("respReborn",
                       {std::uint32_t{0}, map, std::uint32_t{REBIRTH_LEVEL}, std::uint32_t{4}, std::uint64_t{7}});
        Play(QUIET_SECONDS);
        return Now();
    }

    bool bossBeaten = false;
    Ref<SceneObject> client;
    Ref<AudioPlayer> audio;
    int track = 0;
    int nextTower = STAGE_SLOTS;
    std::uint8_t map = 1;
    const Ref<MonsterTally> tally = Make<MonsterTally>();
};

TEST_F(ViewsLongBattleTest, AfterAWarmUpNoPoolGrowsAndAfterALogoutInMidBattleEveryCopyComesBack) {
    const LogCapture log;
    LogIn();
    Game().SetGameSpeed(SPEED);
    const auto half = [this] {
        tally->played = {};
        PlayCycle();
        return PlayCycle();
    };
    half();
    const Held first = half();
    const Played firstPlayed = tally->played;
    const Held second = half();
    for (const Played& played : {firstPlayed, tally->played}) {
        EXPECT_GE(played.deaths, 40);
        EXPECT_GE(played.bosses, 2);
        EXPECT_GE(played.bossesBeaten, 1);
        EXPECT_EQ(played.merges, 2 * ROUNDS);
    }
    EXPECT_EQ(second, first);

    FillStage();
    PlayRound(0);
    PlayRound(1);
    ASSERT_GT(Now().out, first.out);
    battle.Logout();
    for (float played = 0; played < QUIET_SECONDS; played += STEP) {
        FrameLoop::RunFrame(STEP);
        InnerTimerHelper::Update(TimerManager::Instance(), STEP);
    }
    const Held after = Now();
    EXPECT_EQ(std::tuple(after.out, after.tweens, after.timers), std::tuple(0, 0, 0)) << testing::PrintToString(after);
    EXPECT_THAT(log.Failures(), IsEmpty());
}

}  // namespace
}  // namespace OrvixLogic
