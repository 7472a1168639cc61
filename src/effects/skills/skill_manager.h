#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "battle/manager_interfaces.h"
#include "effects/pets/pet_manager.h"
#include "effects/skills/skill_callbacks.h"
#include "effects/skills/skill_controller.h"
#include "framework/listeners/enhance_class_static.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

class SkillData;

namespace Drovik {
class SkillCD;
}  // namespace Drovik

namespace OrvixLogic {

class IMonsterManager;
class PhaseManager;
class TowerManager;
class UnitEntity;

/// One skill of the battle pet, as the module's skill buttons show it.
class USkill : public Object {
public:
    USkill(Ref<SkillData> skillData, Ref<SkillController> skillController);

    /// Seconds until the cooldown ends; above 0 while the skill cools down.
    float m_cooldown() const;
    /// Seconds that the running channel has run; 0 for a skill that is not channelled.
    float m_fOnSkillTime() const;
    /// The channel's length; 0 for a skill that is not channelled.
    float m_fOnSkillAllTime() const;
    /// A channel runs.
    bool m_bOnSkill() const;

    Ref<SkillData> m_skillData;
    Ref<SkillController> m_skillController;
    bool m_bOnDown = false;  ///< The module's; the battle never reads it.
};

/// The skill manager as the module and the controllers see it.
class ISkillManager : public IDynamicManager {
public:
    virtual const std::vector<Ref<USkill>>& SkillList() const = 0;
    virtual float SkillShortenCooldown() const = 0;
    virtual void SetSkillShortenCooldown(float value) = 0;
    virtual ESkillSpellResult TrySpell(int skillIndex) = 0;
    virtual ESkillSpellResult TrySpell(int skillIndex, Vector3 point) = 0;
    virtual ESkillSpellResult TrySpell(int skillIndex, const Ref<UnitEntity>& target) = 0;
};

/// The battle pet's active skills. They are rebuilt whenever the battle pet changes and ticked every frame. A cast goes
/// through the game server: one whose skill and targets are valid is sent as a request, and the skill fires, with its
/// new cooldown, when the answer comes. Cooldowns end at whole seconds of the server's clock; the end times that the
/// server sends are kept by skill and reach a skill's controller when it is made.
///
/// Skills of the battle pet that the skill table lacks, or whose type no controller runs, are logged and left out.
class SkillManager : public EnhanceClassStatic<ISkillManagerCallback>,
                     public ISkillManager,
                     public IPetManagerCallback {
public:
    /// The message tip of a cast without a target.
    static constexpr std::uint32_t TIP_NO_TARGET = 109020;

    // ISkillManager.
    /// In the order of the pet's skill ids.
    const std::vector<Ref<USkill>>& SkillList() const override { return m_skillList; }
    /// The fraction by which every skill's cooldown is shortened.
    float SkillShortenCooldown() const override { return m_skillShortenCooldown; }
    void SetSkillShortenCooldown(float value) override { m_skillShortenCooldown = value; }
    /// Sends the cast to the server when the skill exists and, if it aims, has a target now; the cooldown and a
    /// running channel are the server's to judge. `InvalidIndex` for an index outside the list and in the world boss
    /// and the cycle challenge; `InvalidTarget`, with a tip, when no target is found.
    ESkillSpellResult TrySpell(int skillIndex) override;
    /// The point is kept for the cast.
    ESkillSpellResult TrySpell(int skillIndex, Vector3 point) override;
    /// The unit is kept for the cast.
    ESkillSpellResult TrySpell(int skillIndex, const Ref<UnitEntity>& target) override;

    // IManager.
    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    void Awake(GameManager& manager) override;
    void Start() override;
    /// Drops the skills, taking their side effects back.
    void OnDestroy() override;
    void Update(float deltaTime, float gameSpeed) override;

    // IPetManagerCallback.
    /// Drops the skills and makes the new battle pet's, with the end times last received.
    void OnPetChanged(UPetRelativeData& pet) override;
    void OnPetLevelUp(UPetRelativeData& pet) override;
    void OnUnlockPet(UPetRelativeData& pet) override;

    // The server's events, under their own names.

    /// Keeps the end times of the battle pet's skills for the skills made next; the others are dropped.
    void ntfSkillCD(const std::vector<Ref<Drovik::SkillCD>>& skillCds);
    /// Casts the skill on what the request kept, and gives it the new end time; an error is only logged.
    void respUseSkill(std::uint32_t errorCode, int skillId, int endTime);
    void respClearPetSkillCD(std::uint32_t errorCode, std::uint8_t skillId);

private:
    /// A skill whose id the request's byte cannot carry is logged and left out.
    void AddSkill(const Ref<SkillData>& skillData, bool sendEvent);
    void ClearSkill(bool sendEvent);
    void OnSkillChanged();
    /// `Success` when the cast may be requested.
    ESkillSpellResult CheckSpell(int skillIndex, Vector3 point, const Ref<UnitEntity>& target);
    ESkillSpellResult RequestSpell(int skillIndex);
    bool InChallenge() const;
    /// The first skill of the list with that id; null when none has it.
    Ref<USkill> Find(int skillId) const;

    std::vector<Ref<USkill>> m_skillList;
    std::map<int, int> m_skillEndTimeMap;  ///< By skill id: whole seconds of the server's clock.
    float m_skillShortenCooldown = 0;
    Vector3 m_iCachePoint;
    Ref<UnitEntity> m_iCacheTarget;
    std::vector<Ref<UnitEntity>> m_tmpValidTargetList;
    GameManager* m_manager = nullptr;
    PhaseManager* m_phaseManager = nullptr;
    TowerManager* m_towerManager = nullptr;
    IMonsterManager* m_monsterManager = nullptr;
    PetManager* m_petManager = nullptr;
};

}  // namespace OrvixLogic
