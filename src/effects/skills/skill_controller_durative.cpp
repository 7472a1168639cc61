/*
 * Keeps a channel open and turns it into a series of ordinary casts. `Open` records the aim,
 * starts the cooldown and sets the timers; `Update` lets the base class trigger waiting casts,
 * then has `Recast` queue the next one when the interval is over. The spawn and row callbacks
 * bypass that queue and apply the effects directly while `m_bDuringSpell` is set. `StopSkill`
 * closes the channel, whether time runs out, the unit is gone or the skill is detached.
 */
#include "effects/skills/skill_controller_durative.h"

#include <limits>
#include <utility>

#include "combat/monsters/monster_behavior.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_manager.h"
#include "config/indexer_static.h"
#include "config/records/effect_data.h"
#include "config/records/monster_data.h"
#include "config/records/skill_data.h"
#include "config/records/tower_data.h"
#include "config/tables/cell_text.h"
#include "effects/buffs/ubuff_data_store.h"
#include "effects/buffs/unit_buff_controller.h"

namespace OrvixLogic {

namespace {

// A parameter of 500 gives 0.5 seconds; 0 or less gives -1, which `Update` reads as a single cast.
float IntervalOf(const SkillData& skill) {
    return skill.m_iSkillParams2 < 1 ? -1.0f : FromMilliseconds(skill.m_iSkillParams2);
}

}  // namespace

// The base class is built first and throws on a null skill, so `Data()` can be read for the two
// times.
SkillController_Durative::SkillController_Durative(Ref<SkillData> data)
    : SkillController(std::move(data)),
      m_fDuration(FromMilliseconds(Data()->m_iSkillParams1)),
      m_fInterval(IntervalOf(*Data())) {}

void SkillController_Durative::Attach() {
    SkillController::Attach();
    switch (Data()->m_eSpellTarget) {
        case ESkillSpellTarget::AllTower:
            // The flag keeps a second `Attach` from registering twice. It stays false when the
            // manager is gone, so a later `Attach` can still register.
            if (const Ref<TowerManager> towers = m_towerManager.lock(); towers && !m_bListensToTowers) {
                towers->Regist(this);
                m_bListensToTowers = true;
            }
            break;
        case ESkillSpellTarget::AllMonster:
            if (!m_bListensToMonsters) {
                MonsterManager::OnSpawnMonster.Add({this, &SkillController_Durative::OnSpawnMonster});
                m_bListensToMonsters = true;
            }
            break;
        default: break;
    }
}

void SkillController_Durative::Detach() {
    // The base class drops the waiting casts first, so none of them triggers after the skill is
    // gone. If a channel runs, `StopSkill` below detaches the side effect a second time and sends
    // `OnAfterSpell`.
    SkillController::Detach();
    if (std::exchange(m_bListensToTowers, false)) {
        if (const Ref<TowerManager> towers = m_towerManager.lock()) towers->Deregist(this);
    }
    if (std::exchange(m_bListensToMonsters, false)) {
        MonsterManager::OnSpawnMonster.Remove({this, &SkillController_Durative::OnSpawnMonster});
    }
    if (m_bDuringSpell) StopSkill();
}

void SkillController_Durative::Update(float deltaTime, float gameSpeed) {
    // Waiting casts trigger before the timers move, so buffs attached here get the time left as it
    // stood after the last frame. A listener may end the channel in this call, hence the test that
    // follows.
    SkillController::Update(deltaTime, gameSpeed);
    if (!m_bDuringSpell) {
        m_fRemainTime = 0;
        return;
    }
    m_fIntervalTimer -= deltaTime;
    if (m_fIntervalTimer <= 0) {
        if (!Recast()) return StopSkill();
        if (!m_bDuringSpell) return;  // A listener of the cast ended the channel.
        // The overshoot is carried over: a timer at -0.1 with an interval of 0.5 restarts at 0.4,
        // which keeps the rhythm steady. At most one cast is made in a frame, however long it is.
        // Without an interval the huge value keeps a second cast from coming due.
        m_fIntervalTimer += m_fInterval > 0 ? m_fInterval : std::numeric_limits<float>::max();
    }
    m_fRemainTime -= deltaTime;
    if (m_fRemainTime <= 0) StopSkill();
}

ESkillSpellResult SkillController_Durative::Spell() {
    return Open({}, nullptr, 0);
}

ESkillSpellResult SkillController_Durative::Spell(Vector3 point) {
    return Open(point, nullptr, 0);
}

ESkillSpellResult SkillController_Durative::Spell(const Ref<UnitEntity>& target) {
    return Open({}, target, TARGET_FIRST_INTERVAL);
}

ESkillSpellResult SkillController_Durative::Open(Vector3 point, const Ref<UnitEntity>& target, float firstInterval) {
    if (CurrentCooldown() > 0) return ESkillSpellResult::Cooldown;
    if (m_bDuringSpell) return ESkillSpellResult::Spelling;
    m_cacheSpellPoint = point;
    m_cacheSpellTarget = target;
    // The whole state is set before `BeginSpell`, whose listeners may look at the channel or stop
    // it; set afterwards, it would undo their stop. The first cast is left to `Update`, even with
    // a first interval of 0.
    m_bDuringSpell = true;
    m_fIntervalTimer = firstInterval;
    m_fRemainTime = m_fDuration;
    // Named with its class because the override here does nothing; a plain call would start no
    // cooldown.
    SkillController::SpellSuccess();
    BeginSpell();
    return ESkillSpellResult::Success;
}

bool SkillController_Durative::Recast() {
    switch (Data()->m_eSpellTarget) {
        case ESkillSpellTarget::PointTower:
        // The casts pass false to skip the cooldown test, because the channel started the cooldown
        // itself and would otherwise be refused.
        case ESkillSpellTarget::PointMonster: Spell(false, m_cacheSpellPoint); return true;
        case ESkillSpellTarget::TowerTarget: {
            // A copy, because a listener that stops the channel clears `m_cacheSpellTarget` while
            // the cast still uses its target.
            const Ref<UnitEntity> target = m_cacheSpellTarget;
            if (!target || !target->IsValid()) return false;
            Spell(false, target);
            return true;
        }
        default: Spell(false); return true;
    }
}

// The state is cleared before `EndSpell`, so listeners of `OnAfterSpell` find the channel closed.
// Casts whose delay still runs stay queued; only `Detach` drops them.
void SkillController_Durative::StopSkill() {
    m_fRemainTime = 0;
    m_bDuringSpell = false;
    m_cacheSpellTarget = nullptr;
    EndSpell();
}

void SkillController_Durative::SpellSuccess() {}

void SkillController_Durative::AttachEffect(UnitEntity& target) {
    for (const Ref<EffectData>& effect : EffectArray()) {
        const std::vector<Ref<UnitEntity>> reached = AttachOneEffect(target, effect);
        if (effect->m_eEffectType != EEffectType::AttachBuff) continue;
        const Ref<BuffData> buff = IndexerStatic::GetBuff(effect->m_iEffectParams1);
        if (!buff) continue;
        for (const Ref<UnitEntity>& unit : reached) {
            const Ref<UnitBuffController> buffs = unit ? unit->GetComponent<UnitBuffController>() : nullptr;
            if (const Ref<UBuffDataStore> store = buffs ? buffs->GetBuff(buff) : nullptr)
                store->m_fRemainTime = m_fRemainTime;
        }
    }
}

bool SkillController_Durative::OfTargetType(int type) const {
    // 0 accepts every type. Otherwise the number is compared with a monster's type or a tower's
    // class, depending on the caller.
    return Data()->m_iSpellTargetType == 0 || type == Data()->m_iSpellTargetType;
}

void SkillController_Durative::OnSpawnMonster(MonsterBehavior& monster,
                                              [[maybe_unused]] IMonsterManager::ESpawnMonsterType spawnType) {
    const Ref<MonsterData> data = monster.Data();
    // The effects land at once, without the skill's delay and without `OnSpell`.
    if (m_bDuringSpell && data && OfTargetType(static_cast<int>(data->m_iType))) AttachEffect(monster);
}

void SkillController_Durative::OnSpawnTower(TowerBehavior& tower, [[maybe_unused]] SpawnTowerType spawnTowerType) {
    const Ref<TowerData> data = tower.Data();
    if (m_bDuringSpell && data && OfTargetType(data->m_iClass)) AttachEffect(tower);
}

void SkillController_Durative::OnTowerDataChanged(TowerData& towerData) {
    const Ref<TowerManager> towers = m_towerManager.lock();
    // With a target type of 3, a new row for class 2 stops here.
    if (!m_bDuringSpell || !towers || !OfTargetType(towerData.m_iClass)) return;
    // The towers of the class took the row, which cleared their buffs and effects.
    for (const Ref<TowerBehavior>& tower : towers->GetAllTowers(true)) {
        const Ref<TowerData> data = tower ? tower->Data() : nullptr;
        if (data && OfTargetType(data->m_iClass)) AttachEffect(*tower);
    }
}

void SkillController_Durative::OnSellTower([[maybe_unused]] TowerBehavior& tower, [[maybe_unused]] Value coin) {}

void SkillController_Durative::OnDragTower([[maybe_unused]] TowerBehavior& tower,
                                           [[maybe_unused]] EMoveTowerResult result) {}

void SkillController_Durative::OnFinishInitTower() {}

void SkillController_Durative::OnSetStageLock([[maybe_unused]] int id, [[maybe_unused]] bool isLock) {}

void SkillController_Durative::OnUnlockStage([[maybe_unused]] int id) {}

}  // namespace OrvixLogic
