/*
 * Keeps the battle pet's skills as pairs of a skill record and its controller, and turns a cast
 * into a round trip to the server. A change of pet tears the list down and rebuilds it, giving
 * each controller the end time last stored for its skill id. A cast is first checked against the
 * targets present now, its point or unit is kept, and the request goes out; the controller fires
 * only in `respUseSkill`, which reads the kept aim back. `Awake` has to come before casts, since
 * it fetches the managers that the target check searches, and `OnDestroy` undoes it.
 */
#include "effects/skills/skill_manager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "battle/game_manager.h"
#include "battle/stage/phase_manager.h"
#include "combat/monsters/monster_manager.h"
#include "combat/towers/tower_manager.h"
#include "config/indexer_static.h"
#include "config/records/pet_data.h"
#include "config/records/skill_data.h"
#include "config/role_data.h"
#include "effects/skills/skill_controller_durative.h"
#include "effects/skills/skill_targets.h"
#include "framework/logging/odebug.h"
#include "presentation/ui_manager.h"
#include "server_client/event.h"
#include "server_client/server_records.h"

namespace OrvixLogic {

namespace {

// Each string serves both as the event's name and as the handler's name in `registerOut`, so it
// has to match a method of `SkillManager` letter for letter.
constexpr const char* SERVER_EVENTS[] = {"ntfSkillCD", "respUseSkill", "respClearPetSkillCD"};
/// The request names a skill by a byte.
constexpr std::uint32_t MAX_SKILL_ID = std::numeric_limits<std::uint8_t>::max();

const SkillController_Durative* ChannelOf(const USkill& skill) {
    return As<SkillController_Durative>(skill.m_skillController.get());
}

}  // namespace

// USkill

USkill::USkill(Ref<SkillData> skillData, Ref<SkillController> skillController)
    : m_skillData(std::move(skillData)), m_skillController(std::move(skillController)) {}

float USkill::m_cooldown() const {
    return m_skillController ? m_skillController->CurrentCooldown() : 0;
}

// Elapsed time is derived from what is left: a channel of 10 seconds with 4 remaining has run for
// 6.
float USkill::m_fOnSkillTime() const {
    const SkillController_Durative* channel = ChannelOf(*this);
    return channel ? channel->Duration() - channel->RemainTime() : 0;
}

float USkill::m_fOnSkillAllTime() const {
    const SkillController_Durative* channel = ChannelOf(*this);
    return channel ? channel->Duration() : 0;
}

bool USkill::m_bOnSkill() const {
    const SkillController_Durative* channel = ChannelOf(*this);
    return channel && channel->RemainTime() > 0;
}

// The manager's phases.

void SkillManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}

void SkillManager::Login_Apply_Phase() {}

void SkillManager::LoginEnd() {}

void SkillManager::Logout() {}

void SkillManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void SkillManager::Awake(GameManager& manager) {
    m_manager = &manager;
    m_phaseManager = manager.Get<PhaseManager>();
    m_towerManager = manager.Get<TowerManager>();
    m_monsterManager = manager.FindManager<IMonsterManager>().get();
    for (const char* event : SERVER_EVENTS)
        Drovik::Event::registerOut(event, this, event);
    m_petManager = manager.Get<PetManager>();
    if (m_petManager) m_petManager->Regist(this);
}

void SkillManager::Start() {}

// Both registrations end before anything is torn down, so neither a server event nor a change of
// pet can refill the list while it is being emptied.
void SkillManager::OnDestroy() {
    Drovik::Event::deregisterOut(this);
    if (PetManager* pets = std::exchange(m_petManager, nullptr)) pets->Deregist(this);
    // Detached, so that no channel listens to the tower manager or the monsters' spawns after the login.
    ClearSkill(false);
    m_skillEndTimeMap.clear();
    m_iCacheTarget = nullptr;
    m_tmpValidTargetList.clear();
    m_manager = nullptr;
    m_phaseManager = nullptr;
    m_towerManager = nullptr;
    m_monsterManager = nullptr;
}

void SkillManager::Update(float deltaTime, float gameSpeed) {
    // The size is read anew at every step and the entry is held by its own reference, so a
    // controller whose update changes the list neither breaks the loop nor loses the skill being
    // ticked. Iterators could dangle here.
    for (std::size_t index = 0; index < m_skillList.size(); ++index) {
        const Ref<USkill> skill = m_skillList[index];
        if (skill && skill->m_skillController) skill->m_skillController->Update(deltaTime, gameSpeed);
    }
}

// The pet manager's news.

void SkillManager::OnPetChanged(UPetRelativeData& pet) {
    // Clearing and adding stay silent, so listeners hear one `OnSkillChanged` at the end, with the
    // list complete. It comes too when the pet has no data and the list stays empty.
    ClearSkill(false);
    if (const Ref<PetData> data = pet.Pet()) {
        for (const int id : data->m_skillArray) {
            if (const Ref<SkillData> skill = IndexerStatic::GetSkill(id)) {
                AddSkill(skill, false);
            } else {
                ODebug::LogError(
                    fmt::format("pet {} names skill {}, which the skill table lacks; it is left out", data->ID, id));
            }
        }
    }
    OnSkillChanged();
}

void SkillManager::OnPetLevelUp([[maybe_unused]] UPetRelativeData& pet) {}

void SkillManager::OnUnlockPet([[maybe_unused]] UPetRelativeData& pet) {}

void SkillManager::AddSkill(const Ref<SkillData>& skillData, bool sendEvent) {
    // Without this bound the narrowing in `RequestSpell` would wrap: id 300 would go out as 44 and
    // name another skill.
    if (skillData->m_iId > MAX_SKILL_ID) {
        ODebug::LogError(
            fmt::format("skill {} has an id that a cast request cannot carry; it is left out", skillData->m_iId));
        return;
    }
    Ref<SkillController> controller;
    switch (skillData->m_eSkillType) {
        case ESkillType::Normal:
        case ESkillType::Passive: controller = Make<SkillController>(skillData); break;
        case ESkillType::Durative: controller = Make<SkillController_Durative>(skillData); break;
    }
    if (!controller) {
        ODebug::LogError(fmt::format("skill {} has type {}, which no controller runs; it is left out", skillData->m_iId,
                                     static_cast<int>(skillData->m_eSkillType)));
        return;
    }
    controller->Attach();
    // 0 stands for ready, the same value that `respClearPetSkillCD` sets, so a skill without a
    // stored end time starts with no cooldown.
    int endTime = 0;
    if (const auto known = m_skillEndTimeMap.find(static_cast<int>(skillData->m_iId));
        known != m_skillEndTimeMap.end()) {
        endTime = known->second;
    } else {
        // The server sends the end times of the battle pet's skills only, so every other pet's skills come here
        // at a change of pet: they start ready, and that is no fault.
        ODebug::LogWarning(fmt::format("获取不到技能CD: {0}", skillData->m_iId));
    }
    controller->SetEndTime(endTime);
    m_skillList.push_back(Make<USkill>(skillData, controller));
    if (sendEvent) OnSkillChanged();
}

void SkillManager::ClearSkill(bool sendEvent) {
    // The list is emptied before the first `Detach`, so code that a detaching controller calls
    // sees no skills instead of a half-cleared list; the exchanged copy keeps the controllers
    // alive until the loop ends.
    for (const Ref<USkill>& skill : std::exchange(m_skillList, {})) {
        if (skill && skill->m_skillController) skill->m_skillController->Detach();
    }
    if (sendEvent) OnSkillChanged();
}

void SkillManager::OnSkillChanged() {
    NotifyForward(&ISkillManagerCallback::OnSkillChanged);
}

// Casts.

ESkillSpellResult SkillManager::TrySpell(int skillIndex) {
    const ESkillSpellResult result = CheckSpell(skillIndex, {}, nullptr);
    return result == ESkillSpellResult::Success ? RequestSpell(skillIndex) : result;
}

ESkillSpellResult SkillManager::TrySpell(int skillIndex, Vector3 point) {
    const ESkillSpellResult result = CheckSpell(skillIndex, point, nullptr);
    if (result != ESkillSpellResult::Success) return result;
    // Stored only after the check, so a refused cast leaves the point of a request still waiting
    // for its answer untouched.
    m_iCachePoint = point;
    return RequestSpell(skillIndex);
}

ESkillSpellResult SkillManager::TrySpell(int skillIndex, const Ref<UnitEntity>& target) {
    const ESkillSpellResult result = CheckSpell(skillIndex, target ? target->position : Vector3{}, target);
    if (result != ESkillSpellResult::Success) return result;
    m_iCacheTarget = target;
    return RequestSpell(skillIndex);
}

ESkillSpellResult SkillManager::CheckSpell(int skillIndex, Vector3 point, const Ref<UnitEntity>& target) {
    if (skillIndex < 0 || skillIndex >= static_cast<int>(m_skillList.size())) {
        ODebug::LogError(fmt::format("TrySpell: skill index {} is outside the battle pet's {} skills", skillIndex,
                                     m_skillList.size()));
        return ESkillSpellResult::InvalidIndex;
    }
    if (InChallenge()) return ESkillSpellResult::InvalidIndex;
    const Ref<SkillData> skill = m_skillList[static_cast<std::size_t>(skillIndex)]->m_skillData;
    if (skill->m_eSpellTarget == ESkillSpellTarget::None) return ESkillSpellResult::Success;
    // `GetValidTargetList` appends, so leftovers of an earlier check would make a cast without
    // targets look valid. The second clear lets go of the references, so that the member does not
    // keep units alive between casts.
    m_tmpValidTargetList.clear();
    SkillTargets::GetValidTargetList(*skill, m_towerManager, m_monsterManager, m_tmpValidTargetList, point, target);
    const bool found = !m_tmpValidTargetList.empty();
    m_tmpValidTargetList.clear();
    if (found) return ESkillSpellResult::Success;
    UIManager::ShowMessageTipByLocalizeId(TIP_NO_TARGET);
    return ESkillSpellResult::InvalidTarget;
}

// Expects an index that `CheckSpell` has passed. The narrowing to a byte loses nothing, because
// `AddSkill` admits no id above 255.
ESkillSpellResult SkillManager::RequestSpell(int skillIndex) {
    const auto skillId =
        static_cast<std::uint8_t>(m_skillList[static_cast<std::size_t>(skillIndex)]->m_skillData->m_iId);
    const int mapLevel = m_phaseManager ? m_phaseManager->CurrentMapLevel() : 0;
    // A negative level is raised to 0 first, since -1 converted to unsigned would be sent as
    // 4294967295.
    if (RoleData* role = m_manager ? m_manager->m_role.get() : nullptr; role && role->reqUseSkill)
        role->reqUseSkill(skillId, static_cast<std::uint32_t>(std::max(mapLevel, 0)));
    return ESkillSpellResult::Success;
}

bool SkillManager::InChallenge() const {
    const RoleData* role = m_manager ? m_manager->m_role.get() : nullptr;
    return role &&
           ((role->in_world_boss && role->in_world_boss()) || (role->in_cycle_challenge && role->in_cycle_challenge()));
}

Ref<USkill> SkillManager::Find(int skillId) const {
    const auto found = std::ranges::find_if(m_skillList, [skillId](const Ref<USkill>& skill) {
        return skill && static_cast<int>(skill->m_skillData->m_iId) == skillId;
    });
    return found == m_skillList.end() ? nullptr : *found;
}

// The server's events.

void SkillManager::ntfSkillCD(const std::vector<Ref<Drovik::SkillCD>>& skillCds) {
    // Without a battle pet that has a record, nothing is stored. Controllers already made are not
    // touched: only the map changes, and a repeated id keeps its last value.
    const RoleData* role = m_manager ? m_manager->m_role.get() : nullptr;
    const int petId = role && role->battle_pet_id ? role->battle_pet_id() : 0;
    const Ref<PetData> pet = petId > 0 ? IndexerStatic::GetPet(petId) : nullptr;
    if (!pet) return;
    for (const Ref<Drovik::SkillCD>& skillCd : skillCds) {
        if (skillCd && std::ranges::find(pet->m_skillArray, static_cast<int>(skillCd->Id)) != pet->m_skillArray.end())
            m_skillEndTimeMap[skillCd->Id] = skillCd->CD;
    }
}

void SkillManager::respUseSkill(std::uint32_t errorCode, int skillId, int endTime) {
    if (errorCode != 0) {
        ODebug::LogError(fmt::format("使用技能回调：{0}", errorCode), true);
        return;
    }
    // Recorded before the lookup, so the end time survives when the pet changed between request
    // and answer and the skill is no longer listed; `AddSkill` can pick it up when the skill is
    // made again.
    m_skillEndTimeMap[skillId] = endTime;
    const Ref<USkill> skill = Find(skillId);
    if (!skill) return;
    const Ref<SkillController> controller = skill->m_skillController;
    switch (skill->m_skillData->m_eSpellTarget) {
        case ESkillSpellTarget::None:
        case ESkillSpellTarget::AllTower:
        case ESkillSpellTarget::AllMonster:
        case ESkillSpellTarget::FirstMonster: controller->Spell(); break;
        case ESkillSpellTarget::PointTower:
        case ESkillSpellTarget::PointMonster: controller->Spell(m_iCachePoint); break;
        case ESkillSpellTarget::TowerTarget:
            // The unit may have gone while the request was under way, hence the second validity
            // test. When it fails nothing is cast, yet the cooldown below still starts, since the
            // server has answered with a new end time.
            if (m_iCacheTarget && m_iCacheTarget->IsValid()) controller->Spell(Ref<UnitEntity>(m_iCacheTarget));
            break;
    }
    controller->SetEndTime(endTime);
}

void SkillManager::respClearPetSkillCD(std::uint32_t errorCode, std::uint8_t skillId) {
    if (errorCode != 0) {
        UIManager::ShowErrorCode(errorCode);
        ODebug::LogError(fmt::format("清空技能cd回调: {0}", errorCode), true);
        return;
    }
    // Walks a copy, so a list rebuilt in response to `SetEndTime` cannot invalidate the loop.
    // Unlike `Find`, it resets each entry with that id.
    for (const Ref<USkill>& skill : std::vector(m_skillList)) {
        if (skill && skill->m_skillData->m_iId == skillId) skill->m_skillController->SetEndTime(0);
    }
}

}  // namespace OrvixLogic
