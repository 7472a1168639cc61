/*
 * Four suits that change the stats of owner towers: one pulses a timed buff, the others hang a
 * bonus record on the towers through TowerBoundSuit. The table's parameter columns are read at
 * construction and looked up by owner level when a record is filled or a buff attaches. A rate is
 * a whole factor, while a record holds the part above 1, which is why 1 is taken off before it is
 * stored. Managers are held weakly and locked at each use, so a suit whose manager has gone skips
 * that work.
 */
#include "runestones/suits/stat_source_suits.h"

#include <algorithm>

#include "battle/game_manager.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_manager.h"
#include "config/enums/tower_enums.h"
#include "config/indexer_static.h"
#include "config/records/buff_data.h"
#include "config/records/effect_data.h"
#include "config/records/tower_data.h"
#include "effects/bonuses/unit_additive.h"
#include "effects/buffs/tower_buff_controller.h"
#include "progression/inventory/inventory_manager.h"
#include "progression/inventory/item_data.h"
#include "progression/inventory/tower_item_relative_data.h"

namespace OrvixLogic {

namespace {

template <class Manager>
Weak<Manager> FindManager() {
    // Without such a manager the result is an empty weak reference, whose lock gives null, so
    // callers need one null test for both a missing and an expired manager.
    Manager* manager = GameManager::Instance().Get<Manager>();
    return manager ? Share(manager) : nullptr;
}

}  // namespace

// Tidal.

RuneStoneEffector_TidalHand::RuneStoneEffector_TidalHand(const SuitRow& row)
    : RuneStoneSuit(row, WithUpdate),
      m_buffData(FetchBuff(TIDE_BUFF)),
      m_rates(ParamColumn(0)),
      m_towerManager(FindManager<TowerManager>()) {}

// With updates of 1 second, the first call attaches and sets the timer to 4, the next four count
// it down to 0, and the one after attaches again.
void RuneStoneEffector_TidalHand::_OnUpdate(float deltaTime) {
    if (m_attachBuffTimer > 0) {
        m_attachBuffTimer -= deltaTime;
        return;
    }
    if (const Ref<TowerManager> towerManager = m_towerManager.lock()) {
        // A copy: the buff's hook runs inside the attach.
        const std::vector<Ref<TowerBehavior>> towers = towerManager->GetStageTowers();
        for (const Ref<TowerBehavior>& tower : towers) {
            // Ownership is looked up again at each pulse, so a tower whose owner was added between
            // two pulses gets the buff at the next one.
            if (!tower || !tower->m_buffController || OwnerIndex(tower->m_id) < 0) continue;
            // Passing this suit as the callback is what brings OnAttach and OnDetach here, and
            // those two place and remove the damage record.
            tower->m_buffController->AttachBuff(m_buffData, tower, m_duration, true,
                                                Share(static_cast<IBuffEffectCallback*>(this)));
        }
    }
    // Adding instead of assigning carries an overshoot into the next round: a timer at -0.1
    // becomes 3.9. The step also runs when the tower manager is gone, so the wait starts over in
    // that case too.
    m_attachBuffTimer += m_duration + m_interval;
}

// Reads the id by index, so the owner must still be in the list when this runs.
void RuneStoneEffector_TidalHand::OnOwnerRemoving(int index) {
    const int ownerId = m_ownerIdList[static_cast<std::size_t>(index)];
    const Ref<TowerManager> towerManager = m_towerManager.lock();
    if (!towerManager) return;
    for (const Ref<TowerBehavior>& tower : towerManager->GetAllTowers(false)) {
        if (tower && tower->m_id == ownerId && tower->m_buffController) tower->m_buffController->DetachBuff(m_buffData);
    }
}

void RuneStoneEffector_TidalHand::OnAttach(UnitEntity& self, [[maybe_unused]] UBuffDataStore& data) {
    auto* tower = As<TowerBehavior>(&self);
    const int index = tower ? OwnerIndex(tower->m_id) : -1;
    // An index of -1 stands for a unit that is no tower or has no owner here, and it must not
    // reach the level list.
    if (index < 0) return;
    // A rate of 1.3 is stored as a damage percent of 0.3.
    const float rate = AtLevel(m_rates, m_ownerLevelList[static_cast<std::size_t>(index)]);
    // A record of the tower's own, made when it has none.
    tower->m_multiAdditive->Get(ETowerAdditiveSourceType::RuneStone_TidalHand)->m_damagePercent = rate - 1;
}

// Asks for no owner index, unlike OnAttach, so the record also comes off a tower whose id has left
// the owner list.
void RuneStoneEffector_TidalHand::OnDetach(UnitEntity& self, [[maybe_unused]] UBuffDataStore& data) {
    if (auto* tower = As<TowerBehavior>(&self)) {
        tower->m_multiAdditive->Remove(ETowerAdditiveSourceType::RuneStone_TidalHand);
    }
}

// Gold.

RuneStoneEffector_GoldStrength::RuneStoneEffector_GoldStrength(const SuitRow& row)
    : TowerBoundSuit(row, WithReborn, {.bonusKey = ETowerAdditiveSourceType::RuneStone_GoldStrength}),
      m_eachRates(ParamColumn(0)),
      m_inventoryManager(FindManager<InventoryManager>()) {}

bool RuneStoneEffector_GoldStrength::OnOwnerAdded(int index) {
    // The base call appends the owner's data, so the last entry is this owner's. When it fails
    // nothing was appended, and the last entry would be another owner's or absent.
    if (!TowerBoundSuit::OnOwnerAdded(index)) return false;
    RefreshDamage(*m_ownerDataList.back());
    return true;
}

// Works the record out from scratch instead of adjusting it, so equipping, removing and swapping
// items need no separate handling. The record is rewritten in place and is not set on the towers
// again. With a rate of 1.2 and two qualifying items the product runs 1, 1.2, 1.44 and the record
// ends at 0.44.
void RuneStoneEffector_GoldStrength::RefreshDamage(OwnerData& data) {
    TowerAdditive& record = *data.m_additive;
    record.Reset();
    // The product needs 1 as its start. With no items, or none that qualify, the subtraction at
    // the end brings it back to 0, which is no bonus.
    record.m_damagePercent = 1;
    if (const Ref<UTowerItemRelativeData> items = ItemsOf(data)) {
        const float rate = AtLevel(m_eachRates, data.m_level);
        for (const Ref<ItemData>& item : items->CurrentItemList()) {
            // The comparison relies on the order of the quality enum: a value placed after
            // Legendary qualifies as well.
            if (item && item->m_eQuality >= EItemQuality::Legendary) record.m_damagePercent *= rate;
        }
    }
    record.m_damagePercent -= 1;
}

// The map is keyed by the tower row's id. A missing manager or tower row gives null too, which
// RefreshDamage treats like an owner without items.
Ref<UTowerItemRelativeData> RuneStoneEffector_GoldStrength::ItemsOf(const OwnerData& data) const {
    const Ref<InventoryManager> inventory = m_inventoryManager.lock();
    if (!inventory || !data.m_towerData) return nullptr;
    const auto& items = inventory->TowerItemRelativeMap();
    const auto found = items.find(data.m_towerData->ID);
    return found == items.end() ? nullptr : found->second;
}

void RuneStoneEffector_GoldStrength::OnTowerItemChanged(
    [[maybe_unused]] int towerClass, UTowerItemRelativeData& relativeData,
    [[maybe_unused]] const std::vector<Ref<ItemData>>& handleItems) {
    const Ref<TowerData>& towerData = relativeData.GetTowerData();
    const int index = towerData ? OwnerIndex(towerData->ID) : -1;
    // Owner data and owner ids share their positions, so the index found by id picks the matching
    // record.
    if (index >= 0) RefreshDamage(*m_ownerDataList[static_cast<std::size_t>(index)]);
}

void RuneStoneEffector_GoldStrength::OnRegist() {
    // Registering is what delivers OnTowerItemChanged; without it the record would keep the value
    // worked out when the owner was added.
    if (const Ref<InventoryManager> inventory = m_inventoryManager.lock()) inventory->Regist(this);
}

void RuneStoneEffector_GoldStrength::OnDeregist() {
    if (const Ref<InventoryManager> inventory = m_inventoryManager.lock()) inventory->Deregist(this);
}

// Summoning.

RuneStoneEffector_SummonForce::RuneStoneEffector_SummonForce(const SuitRow& row)
    : TowerBoundSuit(row, WithReborn, {.bonusKey = ETowerAdditiveSourceType::RuneStone_SummonForce}),
      m_rates(ParamColumn(0)),
      m_summonManager(FindManager<SummonManager>()) {}

// The casts to SummonOwnerData in this class are unchecked and rest on this override making the
// owner data.
Ref<TowerBoundSuit::OwnerData> RuneStoneEffector_SummonForce::MakeOwnerData() const {
    return Make<SummonOwnerData>();
}

// A rate of 1.5 gives a damage percent of 0.5. The cooldown share is the same at each level, and
// its positive sign speeds attacks up where the burst suit's negative one slows them.
void RuneStoneEffector_SummonForce::FillAdditive(TowerAdditive& additive, int level) {
    additive.m_damagePercent = AtLevel(m_rates, level) - 1;
    additive.m_cooldownPercent = m_cooldownReduceRate;
}

// The base asks this before it places the record, so an owner tower of another class gets no
// damage or cooldown bonus.
bool RuneStoneEffector_SummonForce::CanCarry([[maybe_unused]] const OwnerData& data, const TowerBehavior& tower) const {
    return tower.m_data && tower.m_data->m_iClass == static_cast<int>(ETowerType::Summon);
}

// Spawn events cover later summons; this walk picks up those already standing when an owner is
// added or its tower row comes back.
void RuneStoneEffector_SummonForce::AttachAll(int ownerId, OwnerData& data) {
    TowerBoundSuit::AttachAll(ownerId, data);
    const Ref<SummonManager> summonManager = m_summonManager.lock();
    if (!summonManager) return;
    const std::vector<Ref<SummonBehavior>> summons = summonManager->AllSummon();
    for (const Ref<SummonBehavior>& summon : summons) {
        const Ref<UnitEntity> owner = summon ? summon->Owner() : nullptr;
        // The cast matters as much as the id: a unit of another kind could carry the same number
        // as an owner tower.
        if (owner && As<TowerBehavior>(owner.get()) && owner->m_id == ownerId) {
            AttachSummon(static_cast<SummonOwnerData&>(data), *summon);
        }
    }
}

// A summon can be met both in the walk over existing summons and at its spawn. The id check keeps
// the suit from registering on it twice.
void RuneStoneEffector_SummonForce::AttachSummon(SummonOwnerData& data, SummonBehavior& summon) {
    if (!summon.IsValid() ||
        std::ranges::find(data.m_validSummonIds, summon.InstanceId()) != data.m_validSummonIds.end()) {
        return;
    }
    data.m_validSummonIds.push_back(summon.InstanceId());
    data.m_validSummonSet.push_back(Share(&summon));
    summon.Regist(this);
}

// The summon lists are emptied before the first Deregist, so code that runs during the calls finds
// no summons recorded for this owner, and a later AttachAll can take the same summons again.
void RuneStoneEffector_SummonForce::Clear(OwnerData& data) {
    TowerBoundSuit::Clear(data);
    auto& summons = static_cast<SummonOwnerData&>(data);
    const std::vector<Weak<SummonBehavior>> kept = std::exchange(summons.m_validSummonSet, {});
    summons.m_validSummonIds.clear();
    for (const Weak<SummonBehavior>& entry : kept) {
        // A summon that has gone let go of its listeners itself.
        if (const Ref<SummonBehavior> summon = entry.lock(); summon && summon->IsValid()) summon->Deregist(this);
    }
}

// Goes from the summon to the unit that made it and then to that unit's owner entry. The pointer
// is borrowed from the owner list and is good only while the entry stays there.
RuneStoneEffector_SummonForce::SummonOwnerData* RuneStoneEffector_SummonForce::OwnerDataOf(
    const SummonBehavior& summon) const {
    const Ref<UnitEntity> owner = summon.Owner();
    const int index = owner ? OwnerIndexOf(*owner) : -1;
    return index < 0 ? nullptr : static_cast<SummonOwnerData*>(m_ownerDataList[static_cast<std::size_t>(index)].get());
}

void RuneStoneEffector_SummonForce::OnSpawnSummon(SummonBehavior& summon) {
    if (SummonOwnerData* data = OwnerDataOf(summon)) AttachSummon(*data, summon);
}

// Edits the caller's list in place. An effect that attaches a buff is judged by the effect of that
// buff, one step deep. An unknown buff leaves null, which counts as no control, so its entry
// stays.
void RuneStoneEffector_SummonForce::OnPreAttachEffect([[maybe_unused]] SummonBehavior& source,
                                                      std::vector<Ref<EffectData>>& effectDataList) {
    if (!s_interruptControl) return;
    for (std::size_t index = 0; index < effectDataList.size();) {
        // A copy of the reference, so pointing it at the buff's effect below leaves the list entry
        // as it was.
        Ref<EffectData> effect = effectDataList[index];
        if (effect && effect->m_eEffectType == EEffectType::AttachBuff) {
            const Ref<BuffData> buff = IndexerStatic::GetBuff(effect->m_iEffectParams1);
            effect = buff ? IndexerStatic::GetEffect(buff->m_iEffectId) : nullptr;
        }
        // A speed change counts as a slow only when its first parameter is below 0; a speed-up
        // stays in the list.
        const bool controls =
            effect && (effect->m_eEffectType == EEffectType::Stun ||
                       (effect->m_eEffectType == EEffectType::SpeedAdjust && effect->m_iEffectParams1 < 0));
        if (controls) {
            // The next entry slides into this position, so the index stays put. In a list of stun,
            // stun, damage, index 0 is erased twice and damage is then kept there.
            effectDataList.erase(effectDataList.begin() + static_cast<std::ptrdiff_t>(index));
        } else {
            ++index;
        }
    }
}

// The manager's callback brings OnSpawnSummon; the effect hook comes from registering on each
// summon in AttachSummon.
void RuneStoneEffector_SummonForce::OnRegist() {
    if (const Ref<SummonManager> summonManager = m_summonManager.lock()) summonManager->Regist(this);
}

void RuneStoneEffector_SummonForce::OnDeregist() {
    if (const Ref<SummonManager> summonManager = m_summonManager.lock()) summonManager->Deregist(this);
}

// Burst.

RuneStoneEffector_BurstForce::RuneStoneEffector_BurstForce(const SuitRow& row)
    : TowerBoundSuit(row, WithReborn, {.bonusKey = ETowerAdditiveSourceType::RuneStone_BurstForce}),
      m_rangeRates(ParamPercentColumn(0)),
      m_rates(ParamColumn(1)) {}

// The two columns differ in form: the range column already holds a fraction and goes in as it is,
// while a damage rate of 2 must become 1. The negative cooldown share lowers the attack rate.
void RuneStoneEffector_BurstForce::FillAdditive(TowerAdditive& additive, int level) {
    additive.m_rangePercent = AtLevel(m_rangeRates, level);
    additive.m_damagePercent = AtLevel(m_rates, level) - 1;
    additive.m_cooldownPercent = m_cooldownIncreaseRate;
}

}  // namespace OrvixLogic
