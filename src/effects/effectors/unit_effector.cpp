/*
 * Carries an effect from its trigger to the effect objects of the units it reaches. Both
 * `TryAttach` entries take the same path: a `Delay` trigger parks the call on a timer, `Fires`
 * tests the other triggers, then `ApplyToTarget` or `ApplyToSelf` chooses between a single unit
 * and a range, and `Attach` on the receiving unit's own effector runs the effect object. Hit
 * counts live on the unit that applies an effect, effect objects on the unit that receives it. An
 * application can set off another while it runs, so the buffers and references in use are guarded
 * against nested calls.
 */
#include "effects/effectors/unit_effector.h"

#include <utility>

#include <fmt/format.h>

#include "battle/game_manager.h"
#include "config/records/effect_data.h"
#include "effects/targets/effect_units.h"
#include "framework/logging/odebug.h"
#include "framework/timers/timer_manager.h"
#include "platform/core/numbers.h"
#include "platform/core/process_state.h"
#include "platform/frame/random.h"

namespace OrvixLogic {

namespace {

constexpr float RATIO_UNITS = 10000;  ///< Chances are in ten-thousandths.

/// The application counter of every effector.
int s_batch = 0;

// The counter is shared by all effectors, so it starts over with the game-stage reset and not with
// any single unit.
const ResetHook resetBatch(ResetStage::Game, [] { s_batch = 0; });

Ref<UnitEffector> EffectorOf(const UnitEntity& unit) {
    return unit.GetComponent<UnitEffector>();
}

// Null, a unit that is not a tower and a tower without a controller all give false.
bool IsTowerThatIgnoresInvisible(UnitEntity* unit) {
    if (!unit || !As<IEffectTower>(unit)) return false;
    const Ref<IEffectTowerController> controller = unit->GetComponent<IEffectTowerController>();
    return controller && controller->IgnoreInvisible();
}

/// Queries into `buffer`, and gives the number found.
int Query(const UnitEntity& center, const EffectData& effect, RangeQueryBuffer& buffer) {
    const GameManager& game = GameManager::Instance();
    if (effect.m_eTargetType == EEffectTargetType::Tower) {
        const Ref<ITowerRangeQuery> towers = game.FindManager<ITowerRangeQuery>();
        return towers ? towers->OverlapSphere_Tower(center.position, effect.m_fRangeParams, buffer) : 0;
    }
    const Ref<IMonsterRangeQuery> monsters = game.FindManager<IMonsterRangeQuery>();
    return monsters ? monsters->OverlapSphere_Monster(center.position, effect.m_fRangeParams, buffer) : 0;
}

}  // namespace

std::vector<Ref<UnitEntity>> UnitEffector::TryAttachEffectToTarget(const Ref<UnitEntity>& target,
                                                                   const Ref<EffectData>& effect,
                                                                   EEffectSourceType sourceType) {
    std::vector<Ref<UnitEntity>> reached;
    if (!target || !effect) return reached;
    if (effect->m_eTriggerType == EEffectTriggerType::Delay) {
        // The unit is held too, so that a sold tower's delayed effects still come from it.
        const Ref<UnitEffector> self = Share(this);
        // The receiver is the target here, so the timer hangs on the target's effector and goes
        // when the target does. The units found later land in a local list, because the caller's
        // list has been returned by then.
        Delay(*effect, *target, [self, unit = entity(), target, effect, sourceType] {
            std::vector<Ref<UnitEntity>> later;
            self->ApplyToTarget(target, effect, sourceType, later);
        });
    } else if (Fires(*effect, sourceType, true)) {
        ApplyToTarget(target, effect, sourceType, reached);
    }
    return reached;
}

std::vector<Ref<UnitEntity>> UnitEffector::TryAttachEffect(const Ref<EffectData>& effect, const Ref<UnitEntity>& source,
                                                           EEffectSourceType sourceType) {
    std::vector<Ref<UnitEntity>> reached;
    const Ref<UnitEntity> self = entity();
    if (!effect || !self) return reached;
    if (effect->m_eTriggerType == EEffectTriggerType::Delay) {
        const Ref<UnitEffector> effector = Share(this);
        Delay(*effect, *self, [effector, effect, source, sourceType] {
            std::vector<Ref<UnitEntity>> later;
            effector->ApplyToSelf(effect, source, sourceType, later);
        });
    } else if (Fires(*effect, sourceType, false)) {
        ApplyToSelf(effect, source, sourceType, reached);
    }
    return reached;
}

bool UnitEffector::Fires(const EffectData& effect, EEffectSourceType sourceType, bool fromHit) {
    const bool byTower = sourceType == EEffectSourceType::TowerHit || sourceType == EEffectSourceType::TowerCriticalHit;
    switch (effect.m_eTriggerType) {
        case EEffectTriggerType::None: return true;
        case EEffectTriggerType::Chance:
            // A parameter of 2500 becomes 0.25, and the effect fires when the random draw is below
            // that.
            return Random::Unit() < static_cast<float>(effect.m_fTriggerParams) / RATIO_UNITS;
        case EEffectTriggerType::Critical: return fromHit && sourceType == EEffectSourceType::TowerCriticalHit;
        case EEffectTriggerType::Accumulate: {
            if (!fromHit || !byTower) return false;
            // The count is kept by effect and not by target, so hits on different monsters add up.
            // With a parameter of 3 the first two tower hits return false, the third fires and
            // sets the count back to 0. A new entry starts at 0.
            int& count = m_accumulateCountMap[effect.InstanceId()];
            if (++count < effect.m_fTriggerParams) return false;
            count = 0;
            return true;
        }
        default: return false;
    }
}

// The timer is registered under the receiver's effector, which is how `OnDestroy` finds it again.
// The delay is fixed at scheduling: 3000 at game speed 2 waits 1500 milliseconds, and a later
// change of speed does not alter it.
void UnitEffector::Delay(const EffectData& effect, UnitEntity& receiver, const Delegate<void()>& apply) {
    const Ref<UnitEffector> owner = EffectorOf(receiver);
    if (!owner) return;  // Nothing could receive it.
    const float speed = GameManager::Instance().GameSpeed();
    const int time = SaturatingCast<int>(static_cast<float>(effect.m_fTriggerParams) / speed);
    owner->m_bDelayPending = true;
    const Weak<UnitEntity> kept = Share(&receiver);
    InnerTimerHelper::AddTimer(GameTimerManager::Instance(), time,
                               TimerAction([apply, kept]([[maybe_unused]] int sequence) {
                                   const Ref<UnitEntity> unit = kept.lock();
                                   // `IsValid` is asked as well as the lock, since a destroyed
                                   // unit may still be kept in memory by a reference, such as the
                                   // target that a delayed hit holds.
                                   if (unit && unit->IsValid()) apply();
                               }),
                               owner.get());
}

void UnitEffector::ApplyToTarget(const Ref<UnitEntity>& target, const Ref<EffectData>& effect,
                                 EEffectSourceType sourceType, std::vector<Ref<UnitEntity>>& reached) {
    const Ref<UnitEffector> targetEffector = EffectorOf(*target);
    // A range effect needs this too: a target without an effector stops the application, although
    // only its position would serve as the centre.
    if (!targetEffector) return;
    const Ref<UnitEntity> self = entity();
    if (effect->m_eTargetRange == EEffectTargetRange::Single) {
        targetEffector->Attach(effect, self, sourceType);
        reached.push_back(target);
    } else {
        ApplyAround(*target, effect, self, sourceType, IgnoresInvisible(self.get()), reached);
    }
    // Advanced after the units have been attached, so that the next application starts with a new
    // number and cannot take this one's cached damage for its own.
    ++s_batch;
}

void UnitEffector::ApplyToSelf(const Ref<EffectData>& effect, const Ref<UnitEntity>& source,
                               EEffectSourceType sourceType, std::vector<Ref<UnitEntity>>& reached) {
    const Ref<UnitEntity> self = entity();
    if (!self) return;
    if (effect->m_eTargetRange == EEffectTargetRange::Single) {
        Attach(effect, source, sourceType);
        reached.push_back(self);
    } else {
        // A monster, the skill doll, or a tower or summon that ignores invisibility reaches hidden
        // monsters. A null source passes none of these tests, so its effect finds visible monsters
        // only.
        const bool ignoreInvisible = (source && As<IEffectMonster>(source.get())) ||
                                     source.get() == &UnitEntity::SkillDoll() || IgnoresInvisible(source.get());
        ApplyAround(*self, effect, source, sourceType, ignoreInvisible, reached);
    }
    ++s_batch;
}

void UnitEffector::ApplyAround(const UnitEntity& center, const Ref<EffectData>& effect, const Ref<UnitEntity>& source,
                               EEffectSourceType sourceType, bool ignoreInvisible,
                               std::vector<Ref<UnitEntity>>& reached) {
    const bool towers = effect->m_eTargetType == EEffectTargetType::Tower;
    RangeQueryBuffer nested;
    // The outermost range application reuses a member buffer. An attached effect may lead back to
    // this effector while the loop below is still reading that buffer, so a nested call, at depth
    // 1 or more, fills a local one instead.
    RangeQueryBuffer& buffer = m_iQueryDepth > 0 ? nested : (towers ? m_towerBehaviors : m_monsterBehaviors);
    ++m_iQueryDepth;
    const int found = Query(center, *effect, buffer);
    for (int index = 0; index < found; ++index) {
        // Taking the unit out of the slot keeps it alive for this step and leaves no reference
        // behind in the reused buffer.
        const Ref<UnitEntity> unit = std::exchange(buffer[static_cast<std::size_t>(index)], nullptr);
        if (!unit) continue;
        if (!towers && !ignoreInvisible) {
            IEffectMonster* monster = As<IEffectMonster>(unit.get());
            if (!monster || !monster->IsVisible()) continue;
        }
        if (const Ref<UnitEffector> effector = EffectorOf(*unit)) {
            effector->Attach(effect, source, sourceType);
            reached.push_back(unit);
        }
    }
    --m_iQueryDepth;
}

void UnitEffector::Attach(const Ref<EffectData>& effect, const Ref<UnitEntity>& source, EEffectSourceType sourceType) {
    if (!effect) return;
    // The key is the effect's instance, not its kind: two effects of one kind get separate
    // objects, while a repeated effect finds its first object and stacks on it. An unknown kind is
    // logged and stores no entry, so the next attempt logs again.
    auto entry = m_effectMap.find(effect->InstanceId());
    if (entry == m_effectMap.end()) {
        const Ref<UnitEntity> self = entity();
        if (!self) return;
        const Ref<IEffector> made = EffectorFactory::Spawn(effect, *self);
        if (!made) {
            ODebug::LogError(fmt::format("effect kind {} is unknown", static_cast<int>(effect->m_eEffectType)));
            return;
        }
        entry = m_effectMap.try_emplace(effect->InstanceId(), EffectEntry{effect, made}).first;
    }
    const Ref<IEffector> effector = entry->second.effector;  // Held: the application may reach this unit again.
    effector->Attach(source, sourceType);
}

void UnitEffector::Detach(const Ref<EffectData>& effect) {
    if (!effect) return;
    const auto entry = m_effectMap.find(effect->InstanceId());
    if (entry == m_effectMap.end()) return;
    // A second reference keeps the object alive through its own `Detach`, even if that call
    // reaches back into the map.
    const Ref<IEffector> effector = entry->second.effector;
    effector->Detach();
}

void UnitEffector::DetachEffect(const Ref<EffectData>& effect) {
    if (!effect) return;
    // The count belongs to an effect this unit applies to others, so it is reset even when the
    // effect has no object here and `Detach` finds nothing.
    if (const auto count = m_accumulateCountMap.find(effect->InstanceId()); count != m_accumulateCountMap.end()) {
        count->second = 0;
    }
    Detach(effect);
}

void UnitEffector::ClearEffect() {
    // The effects are copied out first, so that a detach which changes the map cannot upset the
    // iteration.
    std::vector<Ref<EffectData>> effects;
    for (const auto& [id, entry] : m_effectMap)
        effects.push_back(entry.effect);
    for (const Ref<EffectData>& effect : effects)
        DetachEffect(effect);
}

void UnitEffector::OnDestroy() {
    // The flag spares a unit that never received a delayed effect the search through the timers.
    if (!std::exchange(m_bDelayPending, false)) return;
    GameTimerManager::Instance().GetInnerTimer().RemoveTimersByClass(this);
}

int UnitEffector::Batch() {
    return s_batch;
}

bool UnitEffector::IgnoresInvisible(UnitEntity* unit) {
    if (IsTowerThatIgnoresInvisible(unit)) return true;
    // Ownership is followed one step only: the summon's owner must itself be such a tower.
    IEffectSummon* summon = unit ? As<IEffectSummon>(unit) : nullptr;
    if (!summon) return false;
    const Ref<UnitEntity> owner = summon->Owner();
    return IsTowerThatIgnoresInvisible(owner.get());
}

}  // namespace OrvixLogic
