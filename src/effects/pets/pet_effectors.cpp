/*
 * Turns a pet's passive into bonuses on monsters or in the managers' tables. The factory checks
 * the table's parameters and picks the class; the constructors then cast them to enums unchecked.
 * The two monster bonuses raise damage coefficients on the live monsters at `Attach` and use the
 * spawn event for those that come later. The amplifier writes to a manager's table instead. All of
 * these keep the sum given in `m_fAdditive`, which `Detach` takes away again.
 */
#include "effects/pets/pet_effectors.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "battle/game_manager.h"
#include "battle/map/game_map_manager.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_health.h"
#include "config/records/map_data.h"
#include "config/records/monster_data.h"
#include "config/records/pet_data.h"
#include "effects/pets/pet_manager.h"
#include "framework/logging/odebug.h"
#include "progression/inventory/inventory_manager.h"

namespace OrvixLogic {

namespace {

constexpr float TEN_THOUSANDTHS = 10000.0f;

// Gives null both without a manager and when the manager lacks the part, so callers need a single
// null test.
template <class T>
T* FindIn(GameManager* manager) {
    return manager ? manager->FindManager<T>().get() : nullptr;
}

/// Calls `visit` on each live monster, over a copy of the list: a monster may leave it meanwhile.
template <class Visit>
void ForEachMonster(MonsterManager* monsters, const Visit& visit) {
    if (!monsters) return;
    for (const Ref<MonsterBehavior>& monster : std::vector(monsters->GetAllMonster())) {
        // Monsters without health are skipped here because the `AddTo` methods use `m_health`
        // untested.
        if (monster && monster->m_health) visit(*monster);
    }
}

/// Adds the bonus's `OnSpawnMonster` to the monsters' spawn event, or takes it away; at most once.
template <class Effector>
void SubscribeToSpawns(Effector& effector, bool& subscribed, bool subscribe) {
    // A repeated request changes nothing. Without this test a second subscription would give each
    // new monster the bonus twice.
    if (subscribe == subscribed) return;
    subscribed = subscribe;
    // Both branches name the same object and method, so `Remove` asks for the very handler that
    // `Add` put in. The handler refers to the effector itself, so the subscription must end before
    // the effector is destroyed.
    const Delegate<void(MonsterBehavior&, MonsterManager::ESpawnMonsterType)> handler{&effector,
                                                                                      &Effector::OnSpawnMonster};
    if (subscribe) {
        MonsterManager::OnSpawnMonster.Add(handler);
    } else {
        MonsterManager::OnSpawnMonster.Remove(handler);
    }
}

// The range test relies on the enum's order, with `All` first and `Magic` last; both ends are
// included.
bool IsDamageType(int value) {
    return value >= static_cast<int>(EDamageType::All) && value <= static_cast<int>(EDamageType::Magic);
}

bool IsEnvType(int value) {
    return value >= static_cast<int>(EMapEnvType::Forest) && value <= static_cast<int>(EMapEnvType::Remains);
}

}  // namespace

// The shared part.

PetEffectorBase::PetEffectorBase(const Ref<PetData>& data) : m_data(data) {}

int PetEffectorBase::MaxLevel() const {
    return static_cast<int>(m_data->m_iEffectParamsForLevel.size());
}

// Level 1 is the first entry, hence the step down by one. With the values 500, 800 and 1200, level
// 2 gives 0.08 and level 7 is held at the last entry, 0.12.
float PetEffectorBase::GetValue(int level) const {
    const int index = std::min(level, MaxLevel()) - 1;
    if (level <= 0 || index < 0) return 0;  // A pet without values gives nothing at any level.
    return static_cast<float>(m_data->m_iEffectParamsForLevel[static_cast<std::size_t>(index)]) / TEN_THOUSANDTHS;
}

// The damage-type and environment bonus.

PetEffector_Vulnerable::PetEffector_Vulnerable(const Ref<PetData>& data, GameManager* manager)
    : PetEffectorBase(data),
      m_monsterManager(manager ? manager->Get<MonsterManager>() : nullptr),
      m_gameMapManager(FindIn<IGameMapManager>(manager)) {}

// One class serves two passive kinds, and this tells them apart: the first parameter is a map
// environment when true, a damage type otherwise.
bool PetEffector_Vulnerable::IsEnvType() const {
    return Data()->m_effectType == EPetPassiveEffectType::EnvType;
}

// The damage-type kind works on any map. The environment kind needs a current map of its
// environment, so no map means no match.
bool PetEffector_Vulnerable::MapMatches() const {
    if (!IsEnvType()) return true;
    const Ref<MapData> map = m_gameMapManager ? m_gameMapManager->CurrentMapData() : nullptr;
    return map && static_cast<int>(map->m_eEnvType) == Data()->m_iEffectParams1;
}

// Reads, adds and writes back, so a negative value undoes a positive one and other amounts under
// the same source stay. The environment kind changes the monster's general coefficient, the other
// kind only that of its damage type. Callers make sure that `m_health` is set.
void PetEffector_Vulnerable::AddTo(MonsterBehavior& monster, float value) const {
    MonsterHealth& health = *monster.m_health;
    if (IsEnvType()) {
        const auto source = EMonsterDamageCoefSource::PetEffector_Env;
        health.SetDamageCoef(source, health.GetDamageCoef(source) + value);
    } else {
        const auto source = EMonsterDamageCoefOfDamageTypeSource::PetEffector;
        const auto damageType = static_cast<EDamageType>(Data()->m_iEffectParams1);
        health.SetDamageCoef(source, damageType, health.GetDamageCoef(source, damageType) + value);
    }
}

void PetEffector_Vulnerable::Subscribe(bool subscribe) {
    SubscribeToSpawns(*this, m_bSubscribed, subscribe);
}

void PetEffector_Vulnerable::Attach(int level) {
    const float value = GetValue(std::min(level, MaxLevel()));
    // Subscribes even when the map does not match, since `OnSpawnMonster` tests the map again for
    // each new monster.
    Subscribe(true);
    if (MapMatches()) ForEachMonster(m_monsterManager, [&](MonsterBehavior& monster) { AddTo(monster, value); });
    m_fAdditive += value;
}

// The subscription ends first, so no new monster receives the bonus during removal. `m_fAdditive`
// is cleared last because the visit still reads it.
void PetEffector_Vulnerable::Detach() {
    Subscribe(false);
    if (MapMatches()) ForEachMonster(m_monsterManager, [&](MonsterBehavior& monster) { AddTo(monster, -m_fAdditive); });
    m_fAdditive = 0;
}

void PetEffector_Vulnerable::OnSpawnMonster(MonsterBehavior& monster,
                                            [[maybe_unused]] MonsterManager::ESpawnMonsterType spawnType) {
    // A new monster gets the whole sum at once, the same amount that `Detach` later takes from
    // each monster.
    if (monster.m_health && MapMatches()) AddTo(monster, m_fAdditive);
}

// The tower-class bonus.

PetEffector_Tower::PetEffector_Tower(const Ref<PetData>& data)
    : PetEffectorBase(data), m_eTowerType(static_cast<ETowerType>(data->m_iEffectParams1)) {}

// The monster-kind bonus.

PetEffector_Monster::PetEffector_Monster(const Ref<PetData>& data, GameManager* manager)
    : PetEffectorBase(data),
      m_eMonsterType(static_cast<EMonsterType>(data->m_iEffectParams1)),
      m_eMonsterMotionMode(static_cast<EMonsterMotionMode>(data->m_iEffectParams2)),
      m_monsterManager(manager ? manager->Get<MonsterManager>() : nullptr) {}

// `All` stands for any monster type, but the motion mode has no such wildcard here: it must be
// equal. The health test belongs to the match, so that `AddTo` can rely on it.
bool PetEffector_Monster::Matches(MonsterBehavior& monster) const {
    const Ref<MonsterData> data = monster.Data();
    if (!data || !monster.m_health) return false;
    return (m_eMonsterType == EMonsterType::All || m_eMonsterType == data->m_iType) &&
           m_eMonsterMotionMode == data->m_iMotionMode;
}

void PetEffector_Monster::AddTo(MonsterBehavior& monster, float value) const {
    // A source of its own keeps this bonus apart from the environment bonus on the same monster.
    const auto source = EMonsterDamageCoefSource::PetEffector_Monster;
    monster.m_health->SetDamageCoef(source, monster.m_health->GetDamageCoef(source) + value);
}

void PetEffector_Monster::Subscribe(bool subscribe) {
    SubscribeToSpawns(*this, m_bSubscribed, subscribe);
}

void PetEffector_Monster::Attach(int level) {
    const float value = GetValue(std::min(level, MaxLevel()));
    Subscribe(true);
    // The choice is made for each monster by its type and motion mode, not once for the whole map.
    ForEachMonster(m_monsterManager, [&](MonsterBehavior& monster) {
        if (Matches(monster)) AddTo(monster, value);
    });
    m_fAdditive += value;
}

void PetEffector_Monster::Detach() {
    Subscribe(false);
    ForEachMonster(m_monsterManager, [&](MonsterBehavior& monster) {
        // Uses the same test as `Attach`, so the sum is taken only from monsters that match.
        if (Matches(monster)) AddTo(monster, -m_fAdditive);
    });
    m_fAdditive = 0;
}

void PetEffector_Monster::OnSpawnMonster(MonsterBehavior& monster,
                                         [[maybe_unused]] MonsterManager::ESpawnMonsterType spawnType) {
    if (Matches(monster)) AddTo(monster, m_fAdditive);
}

// The amplifier bonuses.

PetEffector_DamageAmplify::PetEffector_DamageAmplify(const Ref<PetData>& data, GameManager* manager)
    : PetEffectorBase(data),
      m_relictorManager(FindIn<IPetRelics>(manager)),
      m_inventoryManager(FindIn<IInventoryManager>(manager)),
      m_petManager(FindIn<IPetManager>(manager)) {}

// Needs no visit to monsters and no spawn event, because the amount goes into a manager's table
// and not onto units.
void PetEffector_DamageAmplify::Attach(int level) {
    const float value = GetValue(std::min(level, MaxLevel()));
    Add(value);
    m_fAdditive += value;
}

void PetEffector_DamageAmplify::Detach() {
    Add(-m_fAdditive);
    m_fAdditive = 0;
}

void PetEffector_DamageAmplify::Add(float value) {
    // The meaning of the id follows the passive kind: it selects the race, item or relic entry to
    // raise.
    const int id = Data()->m_iEffectParams1;
    const auto lacking = [this](const char* keeper) {
        // `std::exchange` sets the flag and returns its old value, so only the first failure of
        // this object is logged, and the later `Detach` stays quiet.
        if (std::exchange(m_bLoggedLacking, true)) return;
        ODebug::LogWarning(fmt::format("pet {}: no {} to raise; its passive gives nothing", Data()->ID, keeper));
    };
    switch (Data()->m_effectType) {
        case EPetPassiveEffectType::RaceDamage: {
            if (!m_petManager) return lacking("pet manager");
            const auto source = ERaceDamagePercentSource::PetEffector;
            // Only the entry of this source and id changes: 0.1 raised by 0.05 becomes 0.15, and
            // the negated sum brings it back to 0.1.
            m_petManager->SetRaceDamageIncomeCoef(source, id,
                                                  m_petManager->GetRaceDamageIncomeCoef(source, id) + value);
            break;
        }
        case EPetPassiveEffectType::ItemDamageAmplify: {
            if (!m_inventoryManager) return lacking("inventory");
            const auto source = EItemDamageAmplifySource::PetEffector;
            m_inventoryManager->SetDamageAmplify(source, id, m_inventoryManager->GetDamageAmplify(source, id) + value);
            break;
        }
        case EPetPassiveEffectType::RelictorDamageAmplify: {
            if (!m_relictorManager) return lacking("relic amplifier");
            const auto source = ERelictorAmplifySource::PetEffector;
            m_relictorManager->SetDamageAmplify(source, id, m_relictorManager->GetDamageAmplify(source, id) + value);
            break;
        }
        default: break;
    }
}

// The factory.

Ref<IPetEffector> PetEffectorFactory::Spawn(const Ref<PetData>& petData, GameManager* manager) {
    // Missing data gives null without a log entry.
    if (!petData) return nullptr;
    const int param = petData->m_iEffectParams1;
    // Logs the bad value and returns null, so each check below can refuse in one statement.
    const auto refuse = [&petData](const char* what, int value) -> Ref<IPetEffector> {
        ODebug::LogError(
            fmt::format("pet {} names {} {}, which is none; it has no passive bonus", petData->ID, what, value));
        return nullptr;
    };
    switch (petData->m_effectType) {
        // This kind and the next build the same class; they differ in the range allowed for the
        // parameter.
        case EPetPassiveEffectType::DamageType:
            if (!IsDamageType(param)) return refuse("damage type", param);
            return Make<PetEffector_Vulnerable>(petData, manager);
        case EPetPassiveEffectType::EnvType:
            if (!IsEnvType(param)) return refuse("map environment", param);
            return Make<PetEffector_Vulnerable>(petData, manager);
        case EPetPassiveEffectType::TowerDamage:
            // `Count` is one past the last class and so is refused, while `Boss` and `Navy` below
            // are themselves allowed.
            if (param < 0 || param >= static_cast<int>(ETowerType::Count)) return refuse("tower class", param);
            return Make<PetEffector_Tower>(petData);
        case EPetPassiveEffectType::MonsterDamage:
            if (param < 0 || param > static_cast<int>(EMonsterType::Boss)) return refuse("monster type", param);
            if (petData->m_iEffectParams2 < 0 ||
                petData->m_iEffectParams2 > static_cast<int>(EMonsterMotionMode::Navy)) {
                return refuse("motion mode", petData->m_iEffectParams2);
            }
            return Make<PetEffector_Monster>(petData, manager);
        // The id is passed on without a range check, unlike the parameters above.
        case EPetPassiveEffectType::RelictorDamageAmplify:
        case EPetPassiveEffectType::ItemDamageAmplify:
        case EPetPassiveEffectType::RaceDamage: return Make<PetEffector_DamageAmplify>(petData, manager);
        case EPetPassiveEffectType::None: return nullptr;
    }
    // Reached by a number that matches no case. The switch has no default, so compilers can warn
    // when a new kind is left out.
    return refuse("passive kind", static_cast<int>(petData->m_effectType));
}

}  // namespace OrvixLogic
