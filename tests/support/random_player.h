#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "battle/stage/phase_callbacks.h"
#include "platform/core/object.h"
#include "support/battle_fixture.h"
#include "support/log_capture.h"

namespace OrvixLogic {

class TowerBehavior;

/// Follows the stage flow: how long the running level has gone on, in game time, or the next level has kept the player
/// waiting, in frame time (a wait's length is fixed by the speed at its start). The player resets it where a wait is
/// not the stage's doing (a map switch, a world boss round, a stage without towers).
class StageWatch : public Object, public IPhaseCallback {
public:
    void OnLevelPrepare(int /*newLevel*/, int /*monsterSeq*/) override {}
    void OnLevelStart(int newLevel, int monsterSeq) override;
    void OnLevelComplete(int oldLevel, int newLevel) override;
    void OnLevelFail(int oldLevel, int newLevel) override;
    void OnLevelChanged(int /*oldLevel*/, int /*newLevel*/) override {}
    void RechallengeBoss(float /*difCoef*/) override {}

    void Reset();

    bool running = false;  ///< Between a level's start and its end.
    int level = 0;         ///< The last level started.
    double seconds = 0;    ///< Since the last start or end.
    std::uint64_t won = 0;
    std::uint64_t lost = 0;
};

/// A player who plays the sample's battle by chance, drawn from one seed: each step it does one thing a player does
/// (builds, drags a tower onto a slot or an equal tower, sells, casts the pet's skill or changes the pet, changes a
/// tower's items or rune stones, switches maps, pauses, changes the speed, logs out and in, or has one long frame),
/// and then plays a few seconds in frames of one drawn length. It answers its own requests as the server does, a frame
/// later, and plays the module's part in the challenges: it starts their waves, picks the cycle skills offered, and
/// leaves the cycle challenge once its countdown has run out.
///
/// After every frame it checks that the stage goes on: a level ends, won or lost, and the next one starts, each
/// within a bound that the tables give. After every step it checks that the coins are not negative and that no error
/// was logged; at every logout, that nothing of the login is held any more, and that the views have given back what
/// they took. What it finds is in `Problems`; the same problem is counted, not repeated.
class RandomPlayer {
public:
    /// What the player did and saw.
    struct Figures {
        std::uint64_t steps = 0;
        std::uint64_t frames = 0;
        std::uint64_t logouts = 0;
        std::uint64_t levelsWon = 0;
        std::uint64_t levelsLost = 0;
        std::uint64_t answers = 0;  ///< Server answers delivered.
        // The drags' ends by their result.
        std::uint64_t merges = 0;
        std::uint64_t swaps = 0;
        std::uint64_t moves = 0;
        std::uint64_t refusedDrops = 0;
        double playedSeconds = 0;  ///< Of frame time.
        double gameSeconds = 0;    ///< Of frame time scaled by the game speed, not paused.
        std::map<std::string, std::uint64_t> operations;
    };

    /// Sets the fixture's role requests and the module's manager hook; loads the sample tables and, with
    /// `sampleContent`, the sample's models, effects and sounds, which the views then show (at about three times the
    /// cost of a battle without them).
    RandomPlayer(BattleFixture& battle, std::uint32_t seed, bool sampleContent = false);
    ~RandomPlayer();
    RandomPlayer(const RandomPlayer&) = delete;
    RandomPlayer& operator=(const RandomPlayer&) = delete;

    /// Logs in as the server's entry goes: items, skill cooldowns, pets, rune stones and offline time before the end.
    void LogIn();
    /// One operation and the seconds that follow it.
    void Step();
    /// Logs out and checks what the login left.
    void LogOut();

    const Figures& Done() const { return m_figures; }
    /// Each problem found, with how often.
    const std::map<std::string, std::uint64_t>& Problems() const { return m_problems; }
    /// The bounds of the stage checks: a level's, in seconds of game time, and a wait's, in seconds of frame time.
    double LevelBound() const { return m_levelBound; }
    double StartBound() const { return m_startBound; }

private:
    enum class Mode { Normal, WorldBoss, CycleChallenge };
    /// One item or stone as the server holds it.
    struct ServerItem {
        std::uint64_t uid;
        int kind;
        std::uint8_t quality;
        int tower;  ///< 0 for the bag.
    };
    struct ServerStone {
        std::uint64_t uid;
        std::int8_t type;
        std::int8_t quality;
        std::int32_t tower;  ///< 0 for the bag.
        std::int8_t hole;
    };
    using Operation = void (RandomPlayer::*)();
    struct WeightedOperation {
        const char* name;
        int weight;
        Operation operation;
    };

    void Build();
    void Drag();
    void Sell();
    void Cast();
    void ChangePet();
    void ChangeItem();
    void ChangeStone();
    void DealStones();
    /// The server's stone list, as it stands.
    void SendStones();
    void SwitchMap();
    void Pause();
    void ChangeSpeed();
    void LogOutAndIn();
    void Stall();

    void EnterChallenge(Mode mode);
    void LeaveChallenge();
    void Rebirth();
    void Frame(float delta);
    void Play(float seconds, float frame);
    void Drop();
    /// The answers that the last step's requests are due.
    void Answer();
    void CheckStage();
    void CheckStep();
    /// What the login made, to be freed by its logout.
    std::vector<Weak<const Object>> LoginObjects() const;
    void CheckLogout(const std::vector<Weak<const Object>>& objects);
    void Problem(const std::string& what);
    void LoadContent(bool sampleContent);
    void PlayTheServer();
    void FillBag();
    void WorkOutBounds();
    void MeasurePaths();

    static constexpr float FRAME = 1.0f / 60;
    /// Those of the sample that the items open, one of each class; the stones go into these.
    static constexpr int BATTLE_TOWERS[] = {1, 4, 6, 7};
    static constexpr int PETS = 7;

    static GameManager& Game() { return GameManager::Instance(); }
    template <class T>
    static T& Manager() {
        return *Game().Get<T>();
    }

    template <class T>
    T Pick(const std::vector<T>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(m_random)];
    }
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(m_random); }
    std::vector<Ref<TowerBehavior>> Towers() const;

    BattleFixture& m_battle;
    std::mt19937 m_random;
    LogCapture m_log;
    std::vector<WeightedOperation> m_operations;
    std::discrete_distribution<std::size_t> m_draw;
    Figures m_figures;
    std::map<std::string, std::uint64_t> m_problems;
    Ref<StageWatch> m_watch;
    std::vector<Ref<IManager>> m_managers;  ///< Those of the login running, from the module's hook.
    std::vector<ServerItem> m_items;
    std::vector<ServerStone> m_stones;
    std::uint64_t m_lastStoneUid = 0;
    std::vector<int> m_casts;  ///< The skills whose casts wait for their answers.
    struct Equip {
        std::uint64_t leaving;
        std::uint64_t entering;
        std::uint8_t tower;
    };
    std::vector<Equip> m_equips;
    int m_petChange = 0;        ///< The pet asked for, 0 for none.
    bool m_bossBeaten = false;  ///< The server's reward is due.
    bool m_loggedIn = false;
    bool m_paused = false;
    Mode m_mode = Mode::Normal;
    double m_challengeSeconds = 0;  ///< Of game time in the challenge running.
    int m_monsterCount = 0;         ///< In the cycle challenge at the last frame.
    Ref<TowerBehavior> m_dragged;   ///< Lifted, to be dropped.
    int m_dragSteps = 0;            ///< Until the drop.
    int m_dropSlot = 0;
    const char* m_lastOperation = "";
    bool m_dropOnStage = true;
    double m_spawnSeconds = 0;  ///< The longest wave's spawn.
    double m_slowestSpeed = 0;  ///< Of the monsters, in units a second.
    double m_levelBound = 0;
    double m_startBound = 0;
    double m_worldBossRound = 0;
};

}  // namespace OrvixLogic
