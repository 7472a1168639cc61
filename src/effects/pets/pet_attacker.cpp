/*
 * Computes a pet's critical values and cached damage on top of the tower attacker. `Awake` caches
 * the pet and the managers, and the other methods treat a missing one as no bonus. `UpdateData`
 * files the relics' pet record in the unit's bonus table, where `PetSum` later finds it. The pet's
 * level and race bonus come from its record in the pet manager, looked up afresh at each use.
 */
#include "effects/pets/pet_attacker.h"

#include <vector>

#include "battle/game_manager.h"
#include "combat/towers/pet_behavior.h"
#include "config/constants/common_config.h"
#include "config/records/pet_data.h"
#include "config/records/tower_data.h"
#include "config/role_data.h"
#include "effects/bonuses/unit_additive.h"
#include "effects/pets/pet_links.h"
#include "effects/pets/pet_manager.h"
#include "framework/game_extensions.h"

namespace OrvixLogic {

// True for the sources that count. The comparison relies on the enum's order: a source declared
// after `Buff` counts without a change here.
bool PetAttacker::CountsForPet(ETowerAdditiveSourceType source) {
    return source == ETowerAdditiveSourceType::Relictor_Pet || source >= ETowerAdditiveSourceType::Buff;
}

void PetAttacker::Awake() {
    TowerAttacker::Awake();
    m_pet = As<PetBehavior>(entity().get());
    m_manager = GameManager::HasInstance() ? &GameManager::Instance() : nullptr;
    m_petManager = m_manager ? m_manager->FindManager<IPetManager>().get() : nullptr;
    m_petRelics = m_manager ? m_manager->FindManager<IPetRelics>().get() : nullptr;
}

float PetAttacker::PetSum(ETowerAdditiveStatus status) const {
    std::vector<Ref<TowerAdditive>> counted;
    if (m_pet) {
        const TowerAdditiveTable& table = *m_pet->m_multiAdditive;
        // The table keeps keys and records in two parallel lists; the loop stops at the shorter
        // one, so an index is valid in both.
        for (std::size_t index = 0; index < table.m_list.size() && index < table.m_keyList.size(); ++index) {
            if (CountsForPet(table.m_keyList[index])) counted.push_back(table.m_list[index]);
        }
    }
    return GameExtensions::Sum_Float(counted, status);
}

float PetAttacker::CritChance() const {
    const Ref<TowerData> data = m_pet ? m_pet->Data() : nullptr;
    return data ? data->m_fCritChance + PetSum(ETowerAdditiveStatus::CritChance) : 0;
}

// A product, unlike the sum in `CritChance`: a pet sum of 1.2, a base of 0.5 and a relic factor of
// 1.1 give 1.2 * 1.5 * 1.1 = 1.98.
float PetAttacker::CritDamage() const {
    const Ref<TowerData> data = m_pet ? m_pet->Data() : nullptr;
    if (!data) return 0;
    return PetSum(ETowerAdditiveStatus::CritDamage) * (1 + data->m_fCritDamage) *
           RelicSum(ETowerAdditiveStatus::CritDamage);
}

void PetAttacker::UpdateData() {
    TowerAttacker::UpdateData();
    if (!m_pet || !m_petRelics) return;
    const Ref<TowerAdditive> record = m_petRelics->GetPetAdditive();
    // Without a relic record the default one is set, so that an earlier record does not stay in
    // force.
    m_pet->m_multiAdditive->Set(ETowerAdditiveSourceType::Relictor_Pet, record ? record : TowerAdditive::Default());
}

void PetAttacker::UpdateCacheDamage() {
    TowerAttacker::UpdateCacheDamage();
    const RoleData* role = m_manager ? m_manager->m_role.get() : nullptr;
    // The role's queries are callables that may be unset, so each is tested before it is called.
    const bool inWorldBoss = role && role->in_world_boss && role->in_world_boss();
    const bool inCycleChallenge = role && role->in_cycle_challenge && role->in_cycle_challenge();
    if (inWorldBoss) SetCacheDamage(CacheDamage() * CommonConfig::WorldBoss::s_worldBossPetDamageRate);
    // Leaves before the level and race factors. Outside the challenge, a cached 100 with a level
    // coefficient of 2 and a race bonus of 0.2 becomes 240.
    if (inCycleChallenge) return;
    const Ref<UPetRelativeData> record = PetRecord();
    const double race = record && m_petManager ? m_petManager->GetRaceDamagePercent(record->Pet()->m_iRace) : 0.0;
    SetCacheDamage(CacheDamage() * (CalculateCoef_Pet(PetLevel()) * (1 + race)));
}

Value PetAttacker::GetDamage(float damage) {
    return GetDamageOf(Value(static_cast<double>(damage)) * CalculateCoef(Level()) * CalculateCoef_Pet(PetLevel()));
}

Ref<UPetRelativeData> PetAttacker::PetRecord() const {
    const Ref<PetData> pet = m_pet ? m_pet->GetPetData() : nullptr;
    if (!pet || !m_petManager) return nullptr;
    const Ref<UPetRelativeData>* record = FindValue(m_petManager->PetMap(), static_cast<int>(pet->ID));
    return record ? *record : nullptr;
}

int PetAttacker::PetLevel() const {
    const Ref<UPetRelativeData> record = PetRecord();
    return record ? record->Level() : 0;
}

}  // namespace OrvixLogic
