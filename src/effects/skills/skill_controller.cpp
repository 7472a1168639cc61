/*
 * Runs a cast in two stages. A `Spell` form tests the cooldown, and `Cast` then starts a new
 * cooldown, tells the listeners and queues the cast with its delay. `Update` counts the queue down
 * and hands each due cast to `Trigger`, which picks the targets only then and applies the effects.
 * For a skill that is not channelled the side effect and the begin and end callbacks frame those
 * two stages; a channel makes these calls itself. The cooldown is kept as an end second, from
 * which the seconds left are worked out.
 */
#include "effects/skills/skill_controller.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "battle/game_manager.h"
#include "battle/time_clock.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_manager.h"
#include "combat/towers/tower_manager.h"
#include "config/indexer_static.h"
#include "config/records/skill_data.h"
#include "effects/effectors/unit_effector.h"
#include "effects/skills/skill_effectors.h"
#include "effects/skills/skill_manager.h"
#include "effects/skills/skill_targets.h"
#include "framework/common_method_static.h"
#include "framework/logging/odebug.h"
#include "platform/core/numbers.h"

namespace OrvixLogic {

namespace {

/// Counts of the shared clock a second: it fires about once a second.
constexpr float COOLDOWN_CLOCK_RATE = 2;

/// The effect records of the skill's ids, in order.
std::vector<Ref<EffectData>> EffectsOf(const SkillData& skill) {
    std::vector<Ref<EffectData>> effects;
    for (const int id : skill.m_effectIdArray) {
        // A missing effect leaves no gap, so a position in this list need not match the one in
        // `m_effectIdArray`.
        if (Ref<EffectData> effect = IndexerStatic::GetEffect(id)) {
            effects.push_back(std::move(effect));
        } else {
            ODebug::LogError(
                fmt::format("skill {} names effect {}, which the effect table lacks; it is left out", skill.m_iId, id));
        }
    }
    return effects;
}

/// Seconds of the server's clock from now to `endTime`.
float SecondsUntil(int endTime) {
    // Widened before the subtraction, so that distant times cannot overflow an int. An end of 1010
    // at time 1000 gives 10; an end already past gives a negative number, which the casts read as
    // ready.
    return static_cast<float>(static_cast<std::int64_t>(endTime) - CommonMethodStatic::NowTimeStamp());
}

// Runs while `m_data` is being initialised, so a null skill throws before a later member reads the
// record.
Ref<SkillData> Required(Ref<SkillData> data) {
    if (!data) throw std::invalid_argument("a skill controller needs its skill");
    return data;
}

}  // namespace

// Members are initialised in the order the class declares them, so `m_data` must stay declared
// ahead of `m_cooldown`, `m_effectArray` and `m_effector`, which read it. The managers are held
// weakly, and each use has to cope with one that is gone.
SkillController::SkillController(Ref<SkillData> data)
    : m_towerManager(GameManager::Instance().FindManager<TowerManager>()),
      m_monsterManager(GameManager::Instance().FindManager<IMonsterManager>()),
      m_data(Required(std::move(data))),
      m_cooldown(m_data->m_fCooldown),
      m_skillCooldownClock(TimeClock::GetClock(COOLDOWN_CLOCK_RATE)),
      m_skillManager(GameManager::Instance().FindManager<ISkillManager>()),
      m_effectArray(EffectsOf(*m_data)),
      m_effector(SkillEffectorFactory::Spawn(m_data)) {}

// A cooldown of 20 with a shortening of 0.25 gives 15; a shortening above 1 would go negative and
// is held at 0. Without a skill manager the cooldown stays whole.
float SkillController::Cooldown() const {
    const Ref<ISkillManager> skills = m_skillManager.lock();
    const float shorten = skills ? skills->SkillShortenCooldown() : 0;
    return std::max(0.0f, m_cooldown - m_cooldown * shorten);
}

bool SkillController::IsDurativeSkill() const {
    return m_data->m_eSkillType == ESkillType::Durative;
}

bool SkillController::IsPassiveSkill() const {
    return m_data->m_eSkillType == ESkillType::Passive;
}

void SkillController::Attach() {
    if (IsPassiveSkill() && m_effector) m_effector->Attach();
}

void SkillController::Detach() {
    // A cast that waits for its trigger holds its side effect too: it goes with the skill.
    m_delayDataList.clear();
    // Also runs when nothing is attached, so a side effect has to accept a `Detach` without an
    // `Attach` before it.
    if (m_effector) m_effector->Detach();
}

void SkillController::Update(float deltaTime, [[maybe_unused]] float gameSpeed) {
    // Only the casts that wait now; a trigger may queue more, or drop them all.
    std::size_t waiting = m_delayDataList.size();
    // With timers 0.1 and 0.5 and a step of 0.2, the first cast is erased and triggered, and the
    // index stays at 0, where the second now stands with 0.3 left. The size is read anew each
    // round because a trigger can empty the list.
    for (std::size_t index = 0; waiting > 0 && index < m_delayDataList.size(); --waiting) {
        UDelayData& entry = m_delayDataList[index];
        entry.m_timer -= deltaTime;
        if (entry.m_timer > 0) {
            ++index;
            continue;
        }
        // Taken out of the list before it triggers: a listener that casts or detaches changes the
        // list, which would leave `entry` dangling.
        const UDelayData due = std::move(entry);
        m_delayDataList.erase(m_delayDataList.begin() + static_cast<std::ptrdiff_t>(index));
        Trigger(due);
    }
    if (m_skillCooldownClock->IsTimeUp()) m_fCacheCooldown = SecondsUntil(m_cooldownEndTime);
}

void SkillController::SetEndTime(int endTime) {
    m_cooldownEndTime = endTime;
    // Worked out at once, so the next cast is tested against the new end without waiting for the
    // clock.
    m_fCacheCooldown = SecondsUntil(endTime);
}

ESkillSpellResult SkillController::Spell() {
    return Spell(true);
}

ESkillSpellResult SkillController::Spell(Vector3 point) {
    return Spell(true, point);
}

ESkillSpellResult SkillController::Spell(const Ref<UnitEntity>& target) {
    return Spell(true, target);
}

ESkillSpellResult SkillController::Spell(bool checkCooldown) {
    if (checkCooldown && m_fCacheCooldown > 0) return ESkillSpellResult::Cooldown;
    Ref<UnitEntity> first;
    if (m_data->m_eSpellTarget == ESkillSpellTarget::FirstMonster) {
        if (const Ref<IMonsterManager> monsters = m_monsterManager.lock()) first = monsters->GetFirstMonster();
    }
    // The aim serves `OnBeforeSpell` alone. The queued cast carries neither this monster nor its
    // position, as the targets are picked at the trigger. With no monster the cast still goes
    // ahead, from a default point.
    const Vector3 aim = first ? first->position : Vector3{};
    return Cast(aim, first, {m_data->m_fDelay, {}, nullptr});
}

ESkillSpellResult SkillController::Spell(bool checkCooldown, Vector3 point) {
    if (checkCooldown && m_fCacheCooldown > 0) return ESkillSpellResult::Cooldown;
    return Cast(point, nullptr, {m_data->m_fDelay, point, nullptr});
}

ESkillSpellResult SkillController::Spell(bool checkCooldown, const Ref<UnitEntity>& target) {
    if (checkCooldown && m_fCacheCooldown > 0) return ESkillSpellResult::Cooldown;
    // Tested after the cooldown, so a bad target reports `Cooldown` while the skill cools down.
    if (!target || !target->IsValid()) return ESkillSpellResult::InvalidTarget;
    return Cast(target->position, target, {m_data->m_fDelay, {}, target});
}

ESkillSpellResult SkillController::Cast(Vector3 aimPoint, const Ref<UnitEntity>& aimTarget, UDelayData delay) {
    const Ref<SkillData> data = m_data;
    SpellSuccess();
    // Listeners hear `OnBeginSpell`, then `OnBeforeSpell`. A channel sent the first when it
    // opened, so its repeated casts send only the second. Even a delay of 0 waits for the next
    // `Update`.
    if (!IsDurativeSkill()) BeginSpell();
    NotifyBackward(&ISkillControllerCallback::OnBeforeSpell, *data, aimPoint, aimTarget);
    m_delayDataList.push_back(std::move(delay));
    return ESkillSpellResult::Success;
}

void SkillController::Trigger(const UDelayData& entry) {
    const Ref<SkillData> data = m_data;
    const Ref<TowerManager> towers = m_towerManager.lock();
    const Ref<IMonsterManager> monsters = m_monsterManager.lock();
    m_validTargetList.clear();
    SkillTargets::GetValidTargetList(*data, towers.get(), monsters.get(), m_validTargetList, entry.m_cachePoint,
                                     entry.m_cacheTarget);
    for (std::size_t index = 0; index < m_validTargetList.size(); ++index) {
        // The copied reference keeps the unit alive while its effects run.
        const Ref<UnitEntity> target = m_validTargetList[index];
        AttachEffect(*target);
    }
    if (m_effector) m_effector->Effect(m_validTargetList);
    NotifyBackward(&ISkillControllerCallback::OnSpell, *data, m_validTargetList);
    m_validTargetList.clear();
    if (!IsDurativeSkill()) EndSpell();
}

// The side effect is in force before the listeners hear of the cast, and `EndSpell` takes it back
// before they hear of the end.
void SkillController::BeginSpell() {
    const Ref<SkillData> data = m_data;
    // A passive skill's side effect stands from `Attach` to `Detach`: a cast neither adds to it nor ends it.
    if (m_effector && !IsPassiveSkill()) m_effector->Attach();
    NotifyBackward(&ISkillControllerCallback::OnBeginSpell, *data);
}

void SkillController::EndSpell() {
    const Ref<SkillData> data = m_data;
    if (m_effector && !IsPassiveSkill()) m_effector->Detach();
    NotifyBackward(&ISkillControllerCallback::OnAfterSpell, *data);
}

void SkillController::AttachEffect(UnitEntity& target) {
    for (const Ref<EffectData>& effect : m_effectArray) {
        AttachOneEffect(target, effect);
    }
}

std::vector<Ref<UnitEntity>> SkillController::AttachOneEffect(UnitEntity& target, const Ref<EffectData>& effect) {
    // Tested for each effect, since an earlier one may have ended the unit; the remaining effects
    // then do nothing.
    if (!target.IsValid()) return {};
    const Ref<UnitEffector> effector = target.GetComponent<UnitEffector>();
    if (!effector) return {};
    return effector->TryAttachEffect(effect, Share(&UnitEntity::SkillDoll()), EEffectSourceType::Skill);
}

void SkillController::SpellSuccess() {
    // Added in 64 bits and then held to the int range, so a sum of 2147483650 is stored as
    // 2147483647 and does not wrap into the past.
    const std::int64_t end =
        static_cast<std::int64_t>(CommonMethodStatic::NowTimeStamp()) + SaturatingCast<std::int64_t>(Cooldown());
    m_cooldownEndTime = static_cast<int>(std::clamp<std::int64_t>(end, INT_MIN, INT_MAX));
}

}  // namespace OrvixLogic
