/*
 * Turns a science node's level into changes in the running game and takes them back again. The
 * shared base reads the node's per-level lists, and the subclasses apply the figures to monster
 * speeds, the economy, the maps, skill cooldowns or the automatic merges. Where a figure is added
 * to a manager's coefficient, the effect remembers its running sum, and `Detach` subtracts that
 * sum instead of restoring an old value, so changes made by others in between survive. `Attach`
 * does not undo an earlier `Attach`: the owner must call `Detach` before attaching at a new level.
 * Managers are held weakly, and a manager that has gone turns the change into nothing.
 */
#include "progression/science/effectors/science_effectors.h"

#include <algorithm>
#include <cstddef>
#include <functional>

#include <fmt/format.h>

#include "battle/economy/resource_manager.h"
#include "battle/game_manager.h"
#include "battle/map/game_map_manager.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_controller.h"
#include "config/records/monster_data.h"
#include "config/records/science_data.h"
#include "effects/skills/skill_manager.h"
#include "framework/logging/odebug.h"
#include "progression/auto_combine/auto_combine_manager.h"

namespace OrvixLogic {

namespace {

constexpr float TEN_THOUSANDTHS = 10000.0f;

/// The login's manager that is a `T`, held weakly; empty without a login or such a manager.
template <class T>
Weak<T> FindWeakly() {
    // The effects call this once, in their constructors, and do not look again. An effect built
    // before its manager can be found keeps an empty pointer and changes nothing for its whole
    // life.
    if (!GameManager::HasInstance()) return {};
    return GameManager::Instance().FindManager<T>();
}

/// The node types whose figures are whole numbers: seconds, uses, debris.
bool ShowsWholeFigure(EScienceEffectType type) {
    using enum EScienceEffectType;
    // `GetValue` returns the entries of these types undivided: an entry of 30 shows as 30, where
    // another type would show 0.003.
    return type == AutoCombineTime || type == HelloWorldSpeed || type == FreeAutoCombine ||
           type == LegendaryItemMergeCost || type == FreeDiamondCount;
}

/// Adds `value` to what `get` reads of the keeper, through `set`, and to the running `delta`. Nothing for a value of
/// 0, and nothing, with false, when the keeper has gone.
template <class Keeper, class Get, class Set, class Delta>
bool AddRunning(const Weak<Keeper>& keeper, const Get& get, const Set& set, Delta value, Delta& delta) {
    // Locked for the whole read and write, so the keeper cannot go between the two calls.
    const Ref<Keeper> target = keeper.lock();
    if (!target) return false;
    // Returning early spares the keeper a needless write. `Detach` relies on it, as it passes a
    // negated sum of 0 when nothing was added.
    if (value == 0) return true;
    std::invoke(set, *target, std::invoke(get, *target) + value);
    // `value` is a copy, so a caller may pass `-delta` together with `delta` itself: with 0.15
    // added before, the keeper gets -0.15 and the sum returns to 0.
    delta += value;
    return true;
}

}  // namespace

// The base.

ScienceEffectorBase::ScienceEffectorBase(const Ref<ScienceData>& data) : m_data(data) {}

// Reads the display lists, not the lists that `Attach` uses, so the shown figure and the applied
// one come from separate columns. `index` matters for one type only, which has two figures to
// show.
float ScienceEffectorBase::GetValue(int index, int level) {
    if (HeldLevel(level) <= 0) return 0;
    const EScienceEffectType type = m_data->m_eEffectType;
    if (type == EScienceEffectType::RebornAccumulateAndRelic && index != 0) return Ratio(DescParam2(level));
    if (type == EScienceEffectType::RebornAccumulateAndRelic || ShowsWholeFigure(type)) {
        return static_cast<float>(DescParam(level));
    }
    return Ratio(DescParam(level));
}

int ScienceEffectorBase::HeldLevel(int level) const {
    // The inner `std::max` keeps the upper bound at 0 or more, since `std::clamp` is undefined
    // when its upper bound is below its lower one. With a highest level of 5, level 7 becomes 5
    // and level -1 becomes 0.
    return std::clamp(level, 0, std::max(m_data->m_iMaxLevel, 0));
}

int ScienceEffectorBase::Param(int level) const {
    return Entry(m_data->m_iEffectParamsForLevel, level, "effect_paramfor_level");
}

int ScienceEffectorBase::Param2(int level) const {
    return Entry(m_data->m_iEffectParams2ForLevel, level, "the second list of effect_paramfor_level");
}

int ScienceEffectorBase::DescParam(int level) const {
    return Entry(m_data->m_iEffectDescParamsForLevel, level, "effect_desc_for_level");
}

int ScienceEffectorBase::DescParam2(int level) const {
    return Entry(m_data->m_iEffectDescParams2ForLevel, level, "the second list of effect_desc_for_level");
}

float ScienceEffectorBase::Ratio(int value) {
    return static_cast<float>(value) / TEN_THOUSANDTHS;
}

int ScienceEffectorBase::Entry(const std::vector<int>& list, int level, std::string_view column) const {
    const int held = HeldLevel(level);
    if (held <= 0) return 0;
    // Checked against the list's own length, because the node's highest level and the lists are
    // separate data and may disagree. With two entries and a highest level of 3, level 3 is logged
    // and counts 0.
    if (static_cast<std::size_t>(held) > list.size()) {
        ODebug::LogError(
            fmt::format("Science {} has no entry for level {} in {}; it counts 0", m_data->ID(), held, column));
        return 0;
    }
    // Level 1 is the first entry, so level 3 reads index 2. `held` is at least 1 here, which keeps
    // the subtraction from wrapping.
    return list[static_cast<std::size_t>(held - 1)];
}

// The tower stats.

ScienceEffector_TowerAdditive::ScienceEffector_TowerAdditive(const Ref<ScienceData>& data, ETowerAdditiveStatus status)
    : ScienceEffectorBase(data), m_additiveStatusType(status) {}

// Uses the effect list instead of the display list of the base, because the science tree adds this
// result to its class records. At level 0 it gives 0, so a node without a level adds nothing.
float ScienceEffector_TowerAdditive::GetValue([[maybe_unused]] int index, int level) {
    const int value = Param(level);
    // The test is a range over the enum's order. A stat inserted between these two counts as
    // whole, and moving either end changes the scale of others by 10000: an entry of 500 is either
    // 500 or 0.05.
    const bool whole = m_additiveStatusType >= ETowerAdditiveStatus::DamageCount &&
                       m_additiveStatusType <= ETowerAdditiveStatus::MagicPenetration;
    return whole ? static_cast<float>(value) : Ratio(value);
}

// The monsters' speed.

ScienceEffector_Monster::ScienceEffector_Monster(const Ref<ScienceData>& data)
    : ScienceEffectorBase(data),
      m_monsterType(static_cast<EMonsterType>(data->m_iEffectParams1)),
      m_monsterManager(FindWeakly<IMonsterManager>()) {
    // The constructor only reports the bad type and still builds the effect.
    if (data->m_iEffectParams1 < 0 || data->m_iEffectParams1 > static_cast<int>(EMonsterType::Boss)) {
        ODebug::LogError(fmt::format("Science {} slows monsters of type {}, which is none: it slows none", data->ID(),
                                     data->m_iEffectParams1));
    }
}

// Slows the living monsters and, through the spawn event, the later ones. The factor must be set
// before either path runs, as `Slow` reads it. An entry of 2500 gives 1 - 0.25 = 0.75.
void ScienceEffector_Monster::Attach(int level) {
    const int held = HeldLevel(level);
    if (held <= 0) return;
    m_iCurrentLevel = held;
    m_fFactor = 1 - Ratio(Param(held));
    Subscribe(true);
    ForgetGone(true);
    if (const Ref<IMonsterManager> monsters = m_monsterManager.lock()) {
        // A copy: a monster may leave the list meanwhile.
        for (const Ref<MonsterBehavior>& monster : std::vector(monsters->GetAllMonster())) {
            if (monster && Matches(*monster)) Slow(*monster);
        }
    }
}

// Gives back the amount taken, not the old speed. A monster of speed 4 slowed to 3 has 1 recorded;
// if something else has brought it to 2 meanwhile, it ends at 3.
void ScienceEffector_Monster::Detach() {
    // Unsubscribing comes first, so no spawn can add an entry while the list is being undone.
    Subscribe(false);
    m_slowedIds.clear();
    m_keptSlowed = 0;
    // The list is moved out before the loop, so `m_slowed` is already empty while the speeds are
    // set.
    for (const Slowed& entry : std::exchange(m_slowed, {})) {
        const Ref<MonsterBehavior> monster = entry.monster.lock();
        if (monster && monster->IsValid() && monster->m_controller) {
            monster->m_controller->SetSpeed(monster->m_controller->Speed() + entry.taken);
        }
    }
    m_iCurrentLevel = 0;
    m_fFactor = 1;
}

void ScienceEffector_Monster::OnSpawnMonster(MonsterBehavior& monster,
                                             [[maybe_unused]] MonsterManager::ESpawnMonsterType spawnType) {
    // Runs at each matching or unmatching spawn, but walks the list only past the threshold.
    ForgetGone();
    if (Matches(monster)) Slow(monster);
}

bool ScienceEffector_Monster::Matches(MonsterBehavior& monster) const {
    const Ref<MonsterData> data = monster.Data();
    // `Slow` uses the controller without a test of its own, so both of its callers must ask here
    // first.
    if (!data || !monster.m_controller || !monster.IsValid()) return false;
    return m_monsterType == EMonsterType::All || m_monsterType == data->m_iType;
}

void ScienceEffector_Monster::Slow(MonsterBehavior& monster) {
    const ObjectId id = monster.InstanceId();
    // An id already in the set was slowed before. Without this test a monster met both in the list
    // and through the spawn event would be slowed twice, for example to 0.75 * 0.75 of its speed.
    if (!m_slowedIds.insert(id).second) return;
    const float speed = monster.m_controller->Speed();
    const float slowed = speed * m_fFactor;
    monster.m_controller->SetSpeed(slowed);
    m_slowed.push_back({id, Share(&monster), speed - slowed});
}

void ScienceEffector_Monster::Subscribe(bool subscribe) {
    // Makes repeated calls harmless: a second `Attach` does not register the handler twice, and
    // `Detach` without `Attach` removes nothing.
    if (subscribe == m_bSubscribed) return;
    m_bSubscribed = subscribe;
    // Both branches use the same object and method, so the handler removed is the one that was
    // added.
    const Delegate<void(MonsterBehavior&, MonsterManager::ESpawnMonsterType)> handler{
        this, &ScienceEffector_Monster::OnSpawnMonster};
    if (subscribe) {
        MonsterManager::OnSpawnMonster.Add(handler);
    } else {
        MonsterManager::OnSpawnMonster.Remove(handler);
    }
}

void ScienceEffector_Monster::ForgetGone(bool now) {
    constexpr std::size_t FEW = 32;
    // With 10 entries kept, the next walk waits for 64; with 50 kept, it waits for 100. The floor
    // of 32 stops short lists from being walked at nearly every spawn.
    if (!now && m_slowed.size() < 2 * std::max(m_keptSlowed, FEW)) return;
    std::erase_if(m_slowed, [this](const Slowed& entry) {
        const Ref<MonsterBehavior> monster = entry.monster.lock();
        if (monster && monster->IsValid()) return false;
        // The set and the list must lose the entry together, since `Slow` decides by the set and
        // `Detach` restores by the list.
        m_slowedIds.erase(entry.id);
        return true;
    });
    m_keptSlowed = m_slowed.size();
}

// The economy's and the maps' coefficients.

ScienceEffector_Resource::ScienceEffector_Resource(const Ref<ScienceData>& data)
    : ScienceEffectorBase(data),
      m_eEffectType(data->m_eEffectType),
      m_resourceManager(FindWeakly<ResourceManager>()),
      m_mapManager(FindWeakly<IGameMapManager>()) {}

// Each type goes to the whole-number sum, the fractional one, or both. The two sums are kept apart
// because they go to different coefficients.
void ScienceEffector_Resource::Attach(int level) {
    const int held = HeldLevel(level);
    if (held <= 0) return;
    switch (m_eEffectType) {
        case EScienceEffectType::LegendaryItemMergeCost: AddInt(Param(held)); break;
        case EScienceEffectType::RebornAccumulateAndRelic:
            AddFloat(Ratio(Param2(held)));
            // The entry counts the ordinary reborn too: an entry of 3 adds 2 extra, and an entry
            // of 1 adds none.
            AddInt(Param(held) - 1);
            break;
        default: AddFloat(Ratio(Param(held))); break;
    }
}

// Both sums are taken off whatever the type, since the one that the type does not use is 0 and
// changes nothing.
void ScienceEffector_Resource::Detach() {
    AddFloat(-m_floatDelta);
    AddInt(-m_intDelta);
    // Still needed after the subtraction: when the manager has gone, `AddRunning` leaves the sum
    // as it was, and a later `Detach` would start from it.
    m_floatDelta = 0;
    m_intDelta = 0;
}

bool ScienceEffector_Resource::AddFloat(float value) {
    using Economy = ResourceManager;
    // Coins and relic income are read and written under the same source key, so the sum added and
    // the sum taken off meet in one entry.
    constexpr auto coins = EDropCoinIncomeCoefSource::Science;
    constexpr auto relics = ERelicIncomeCoefSource::ScienceEffector;
    switch (m_eEffectType) {
        case EScienceEffectType::SellTowerPrice:
            return AddRunning(m_resourceManager, &Economy::SellTowerPriceIncomeCoef,
                              &Economy::SetSellTowerPriceIncomeCoef, value, m_floatDelta);
        case EScienceEffectType::MonsterDropCoin:
            return AddRunning(
                m_resourceManager, [=](Economy& economy) { return economy.GetDropCoinCoef(coins, EMonsterType::All); },
                [=](Economy& economy, float coef) { economy.SetDropCoinCoef(coins, EMonsterType::All, coef); }, value,
                m_floatDelta);
        case EScienceEffectType::ItemUpgradePrice:
            return AddRunning(m_resourceManager, &Economy::ItemUpgradePriceIncomeCoef,
                              &Economy::SetItemUpgradePriceIncomeCoef, value, m_floatDelta);
        case EScienceEffectType::RelictorUpgradePrice:
            return AddRunning(m_resourceManager, &Economy::RelictorUpgradePriceIncomeCoef,
                              &Economy::SetRelictorUpgradePriceIncomeCoef, value, m_floatDelta);
        case EScienceEffectType::RebornAccumulateAndRelic:
            return AddRunning(
                m_resourceManager, [=](Economy& economy) { return economy.GetRelicIncomeCoef(relics); },
                [=](Economy& economy, float coef) { economy.SetRelicIncomeCoef(relics, coef); }, value, m_floatDelta);
        // Reached by types without a fractional coefficient, such as `LegendaryItemMergeCost` when
        // `Detach` passes its sum of 0.
        default: return false;
    }
}

bool ScienceEffector_Resource::AddInt(int value) {
    if (m_eEffectType == EScienceEffectType::LegendaryItemMergeCost) {
        return AddRunning(m_resourceManager, &ResourceManager::LegendaryItemMergeCostReduce,
                          &ResourceManager::SetLegendaryItemMergeCostReduce, value, m_intDelta);
    }
    // Other types arrive here too, but only from `Detach` and with 0; the reborn type alone brings
    // a real amount.
    return AddRunning(m_mapManager, &IGameMapManager::ExtraRebornCount, &IGameMapManager::SetExtraRebornCount, value,
                      m_intDelta);
}

// The pet skills' cooldown.

ScienceEffector_Skill::ScienceEffector_Skill(const Ref<ScienceData>& data)
    : ScienceEffectorBase(data), m_eEffectType(data->m_eEffectType), m_skillManager(FindWeakly<ISkillManager>()) {}

// An entry of 1500 adds 0.15 to the manager's shortening, on top of what is already there.
void ScienceEffector_Skill::Attach(int level) {
    const int held = HeldLevel(level);
    if (held <= 0) return;
    AddRunning(m_skillManager, &ISkillManager::SkillShortenCooldown, &ISkillManager::SetSkillShortenCooldown,
               Ratio(Param(held)), m_floatDelta);
}

void ScienceEffector_Skill::Detach() {
    AddRunning(m_skillManager, &ISkillManager::SkillShortenCooldown, &ISkillManager::SetSkillShortenCooldown,
               -m_floatDelta, m_floatDelta);
    m_floatDelta = 0;
}

// The automatic merges.

ScienceEffector_Builder::ScienceEffector_Builder(const Ref<ScienceData>& data)
    : ScienceEffectorBase(data),
      m_eEffectType(data->m_eEffectType),
      m_autoCombineManager(FindWeakly<AutoCombineManager>()) {}

void ScienceEffector_Builder::Attach(int level) {
    const int held = HeldLevel(level);
    // Other types leave the sum at 0, which makes their `Detach` do nothing.
    if (m_eEffectType != EScienceEffectType::AutoCombineTime || held <= 0) return;
    // The entry is passed on as it stands, without the division by 10000: 20 adds 20 seconds.
    AddRunning(m_autoCombineManager, &AutoCombineManager::DeltaTime, &AutoCombineManager::SetDeltaTime,
               static_cast<float>(Param(held)), m_deltaFloat);
}

void ScienceEffector_Builder::Detach() {
    AddRunning(m_autoCombineManager, &AutoCombineManager::DeltaTime, &AutoCombineManager::SetDeltaTime, -m_deltaFloat,
               m_deltaFloat);
    m_deltaFloat = 0;
}

// The reborn bonuses.

ScienceEffector_HelloWorld::ScienceEffector_HelloWorld(const Ref<ScienceData>& data)
    : ScienceEffectorBase(data), m_eEffectType(data->m_eEffectType), m_mapManager(FindWeakly<IGameMapManager>()) {}

// The speed type sets a switch and reads no list; the other type adds a ratio. The level is
// recorded only when the map manager was there, so it also tells `Detach` that the switch was
// really set.
void ScienceEffector_HelloWorld::Attach(int level) {
    const int held = HeldLevel(level);
    const Ref<IGameMapManager> maps = m_mapManager.lock();
    if (held <= 0 || !maps) return;
    m_iCurrentLevel = held;
    if (m_eEffectType == EScienceEffectType::HelloWorldSpeed) {
        maps->SetSpeedUpIgnoreMaxStage(true);
    } else {
        AddRunning(m_mapManager, &IGameMapManager::HelloWorldBetterCoef, &IGameMapManager::SetHelloWorldBetterCoef,
                   Ratio(Param(held)), m_delta);
    }
}

void ScienceEffector_HelloWorld::Detach() {
    const Ref<IGameMapManager> maps = m_mapManager.lock();
    // Without the level test, a `Detach` that follows no `Attach` would turn off a switch this
    // effect had not turned on.
    if (maps && m_eEffectType == EScienceEffectType::HelloWorldSpeed && m_iCurrentLevel > 0) {
        maps->SetSpeedUpIgnoreMaxStage(false);
    }
    AddRunning(m_mapManager, &IGameMapManager::HelloWorldBetterCoef, &IGameMapManager::SetHelloWorldBetterCoef,
               -m_delta, m_delta);
    m_delta = 0;
    m_iCurrentLevel = 0;
}

// The figures only.

ScienceEffector_Empty::ScienceEffector_Empty(const Ref<ScienceData>& data)
    : ScienceEffectorBase(data), m_eEffectType(data->m_eEffectType) {}

}  // namespace OrvixLogic
