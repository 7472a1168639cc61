/*
 * Implements the doubles and the world that the effect tests run in. A hit goes from
 * TestAttacker::DamageMonster to TestHealth::ApplyDamage, and each of them records it before
 * passing it on. The range queries search the manager's unit lists, which EffectWorld::Monster and
 * EffectWorld::Tower fill as they create units. The constructor installs the test manager through
 * a hook before logging in, so the battle starts with that manager in place.
 */
#include "effects/effect_world.h"

#include <algorithm>

#include "battle/entity_manager.h"
#include "framework/timers/timer_manager.h"

namespace OrvixLogic::testing_effects {

namespace {

// Measures on the ground plane and ignores height. The radius is widened by 1 and the edge counts
// as inside, so a radius of 2 reaches a unit at distance 3.
bool Near(const UnitEntity& unit, Vector3 point, float radius) {
    const float dx = unit.position.x - point.x;
    const float dz = unit.position.z - point.z;
    return dx * dx + dz * dz <= (radius + 1) * (radius + 1);
}

// Fills the buffer from the front in list order and stops when it is full. Entries past the
// returned count keep their old content, so a caller must not read beyond it.
int Overlap(const std::vector<Ref<UnitEntity>>& units, Vector3 point, float radius, RangeQueryBuffer& results,
            bool (*alive)(UnitEntity& unit)) {
    std::size_t found = 0;
    for (const Ref<UnitEntity>& unit : units) {
        if (found == results.size()) break;
        // Validity is tested first, so the predicate does not look for components on an invalid
        // unit.
        if (unit->IsValid() && alive(*unit) && Near(*unit, point, radius)) results[found++] = unit;
    }
    return static_cast<int>(found);
}

}  // namespace

void TestHealth::Heal(Value value) {
    if (!CanHeal() || value.IsZeroOrNegative() || !alive) return;
    // Capped at the maximum: 600 + 900 of 1000 gives 1000.
    health = std::min(maxHealth, health + value, [](Value a, Value b) { return a < b; });
}

// Health stops at zero and the unit is marked dead at that moment; Heal() refuses dead units, so
// this cannot be reversed by healing.
void TestHealth::Lose(Value value) {
    if (value.IsZeroOrNegative() || !alive) return;
    health -= value;
    if (health.IsZeroOrNegative()) {
        health = Value::ZERO;
        alive = false;
    }
}

bool TestHealth::ApplyDamage(DamageDetail& detail, bool hasAdditive) {
    if (!alive) return false;
    // Recorded before the loss is applied, so the killing hit is in the list too. Hits on a dead
    // monster return earlier and are not.
    hits.push_back({detail.m_attacker, detail.m_damage.ToDouble(), detail.m_damageBy, detail.m_damageType,
                    detail.m_iSharpPenetration, detail.m_iBlastPenetration, detail.m_iMagicPenetration, hasAdditive});
    Lose(detail.m_damage);
    return true;
}

void TestMonsterController::AddAdditiveSpeed(float value) {
    // The speed change lands in the monster's Buff record, so the entity that carries this
    // component has to be a TestMonster.
    As<TestMonster>(entity())->BuffRecord().m_moveSpeedPercent += value;
}

void TestMonsterController::ReduceAdditiveSpeed(float value) {
    As<TestMonster>(entity())->BuffRecord().m_moveSpeedPercent -= value;
}

void TestAttacker::DamageMonster(const Ref<UnitEntity>& source, UnitEntity& monster, Value damage,
                                 EDamageType damageType, EDamageBy damageBy, bool attachEffect) {
    // Comes before the callback so that hits caused inside onHit are listed after this one.
    hits.push_back({source.get(), &monster, damage.ToDouble(), damageType, damageBy, attachEffect});
    // The attacker in the detail is the unit that carries this component, even when the source is
    // a summon.
    DamageDetail detail(entity(), Share(&monster), damage, damageType, damageBy);
    monster.GetComponent<TestHealth>()->ApplyDamage(detail, true);
    if (onHit) onHit(monster);
}

int TestBattleManager::OverlapSphere_Monster(Vector3 point, float radius, RangeQueryBuffer& results) {
    return Overlap(monsters, point, radius, results,
                   [](UnitEntity& unit) { return unit.GetComponent<TestHealth>()->IsAlive(); });
}

int TestBattleManager::OverlapSphere_Tower(Vector3 point, float radius, RangeQueryBuffer& results) {
    return Overlap(towers, point, radius, results, [](UnitEntity& /*unit*/) { return true; });
}

Ref<UnitEntity> TestBattleManager::SpawnSummon(int summonId, const Ref<UnitEntity>& owner, Vector3 position,
                                               Rotation /*rotation*/) {
    spawns.push_back({summonId, owner, position});
    // A bare summon without owner or components; tests read the request from spawns instead.
    return Make<TestSummon>();
}

Ref<TowerData> TestBattleManager::BattleTower(int towerClass) {
    // Classes count from 1 and slots from 0. A class outside the list makes at() throw, and an
    // unfilled slot returns null.
    return battleTowers.at(static_cast<std::size_t>(towerClass - 1));
}

Value TestBattleManager::CalculateDamage(int /*level*/, int /*petLevel*/, float damage, float additiveDamagePercent,
                                         Value /*itemTowerClass*/, float /*itemSetReward*/, float /*itemQuality*/,
                                         Value /*relictorPercent*/, float /*relictorStar*/, double /*relictorEnchant*/,
                                         float /*petPercent*/, double /*runeStone*/) {
    ++damageComputations;
    // Widened to double before multiplying: damage 100 with a factor of 3 gives 300.
    return Value(static_cast<double>(damage) * additiveDamagePercent);
}

EffectWorld::EffectWorld() {
    // Set before Login(), which starts the battle. The capture copies the Ref, so the hook does
    // not depend on this object.
    GameManager::OnBeforeInitManager = [manager = manager] {
        // The managers are cut down first and the test manager is added afterwards, so the cut
        // cannot remove it. EntityManager stays because the makers below instantiate units through
        // it.
        BattleFixture::KeepOnlyManagers<EntityManager>();
        GameManager::Instance().AddManager(manager);
    };
    battle.Login();
}

Ref<TestMonster> EffectWorld::Monster(Vector3 position, EMonsterType type) {
    const Ref<TestMonster> monster = EntityManager::Instantiate<TestMonster>(1, nullptr, position, Rotation::IDENTITY);
    monster->type = type;
    monster->AddComponent<TestHealth>();
    monster->AddComponent<TestMonsterController>();
    monster->AddComponent<MonsterEffector>();
    monster->AddComponent<MonsterBuffController>();
    // Listing the unit is what makes range queries find it and Step() update it.
    manager->monsters.push_back(monster);
    return monster;
}

Ref<TestTower> EffectWorld::Tower(Vector3 position) {
    const Ref<TestTower> tower = EntityManager::Instantiate<TestTower>(2, nullptr, position, Rotation::IDENTITY);
    tower->AddComponent<TestTowerController>();
    tower->AddComponent<TestAttacker>();
    tower->AddComponent<TowerEffector>();
    tower->AddComponent<TowerBuffController>();
    manager->towers.push_back(tower);
    return tower;
}

// A summon is not put in a manager list and gets no buff controller, so range queries and Step()
// pass it by.
Ref<TestSummon> EffectWorld::Summon(const Ref<UnitEntity>& owner, Vector3 position) {
    const Ref<TestSummon> summon = EntityManager::Instantiate<TestSummon>(3, owner, position, Rotation::IDENTITY);
    summon->owner = owner;
    summon->AddComponent<SummonEffector>();
    return summon;
}

void EffectWorld::Step(float deltaTime, float gameSpeed) {
    for (const auto* units : {&manager->monsters, &manager->towers}) {
        // Iterates over a copy, because a buff update may lead to new units being listed, which
        // could invalidate the iterators. Such units wait for the next step.
        for (const Ref<UnitEntity>& unit : std::vector(*units)) {
            unit->GetComponent<UnitBuffController>()->Update(deltaTime, gameSpeed);
        }
    }
}

void EffectWorld::AdvanceTimers(float seconds) {
    InnerTimerHelper::Update(GameTimerManager::Instance(), seconds);
}

}  // namespace OrvixLogic::testing_effects
