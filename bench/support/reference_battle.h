#pragma once

#include <vector>

#include "platform/core/object.h"
#include "support/battle_fixture.h"

namespace OrvixLogic {
class MonsterManager;
class PathSimulation;
}  // namespace OrvixLogic

/// What the reference battle is shown with.
enum class BattleLook {
    /// The fixture's content, in which no unit has a model: the battle's logic and its views' bookkeeping.
    Plain,
    /// The sample's content and its game scene (camera and sun), less the scene's hand-over to the hot-update module:
    /// every view with its models, effects and shadows.
    SampleArt,
};

/// The battle that the figures measure: a login with every manager and the progression of a late player (a battle
/// pet that casts its skills, a rune-stone suit on each battle tower, every relic with enchants, every science node),
/// a tower of each attack mode over 28 stage slots, at game speed 3, and a crowd of monsters that is made whole again
/// before every frame. The crowd walks the path in a loop, as the challenges' monsters do, since an arrival would lose
/// the level and clear the map. Making one plays until the stage's first wave has begun.
class ReferenceBattle {
public:
    static constexpr float FRAME = 1.0f / 60;
    /// The crowd of the usual figures.
    static constexpr int MONSTERS = 60;

    explicit ReferenceBattle(BattleLook look = BattleLook::Plain);

    /// Keeps `count` monsters alive and lets the battle settle with them.
    void Crowd(int count);

    /// As the game's frame: the battle, and the application's timers, which the boot panels tick in the game (they
    /// take away the views of dead monsters).
    void Frame();

    /// Nanoseconds of wall time per frame.
    double FrameTime();

private:
    void UseSampleArt();
    void PlaceTowers();
    void StartCrowd();
    /// New monsters spread along the path, so that the crowd stays as dense everywhere.
    void KeepCrowd();
    /// Casts each of the pet's skills that is ready, at the first monster if it needs a point, and answers the casts
    /// as the server does.
    void CastSkills();

    BattleFixture m_battle;
    OrvixLogic::MonsterManager* m_monsters = nullptr;
    int m_monsterId = 0;
    std::vector<Ref<OrvixLogic::PathSimulation>> m_path;
    float m_pathLength = 0;
    int m_crowd = 0;
    double m_spread = 0;
    std::vector<int> m_casts;
};
