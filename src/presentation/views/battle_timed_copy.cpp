/*
 * Schedules a pooled copy's return through a record that the battle timer keeps.
 */
#include "presentation/views/battle_timed_copy.h"

#include "framework/timers/timer_manager.h"
#include "platform/scene/scene_pool.h"

namespace OrvixLogic {

void BattleTimedCopy::GiveBackAfter(SceneObject& copy, int milliseconds) {
    // Ticket 0 marks a copy that is not out of a pool.
    if (TemplatePool::TicketOf(copy) == 0) return;
    const Ref<BattleTimedCopy> pending = Make<BattleTimedCopy>(copy);
    InnerTimerHelper::AddTimer(GameTimerManager::Instance(), milliseconds,
                               {pending.get(), &BattleTimedCopy::GiveBackNow}, pending.get());
}

BattleTimedCopy::BattleTimedCopy(SceneObject& copy) : m_copy(Share(&copy)), m_ticket(TemplatePool::TicketOf(copy)) {}

void BattleTimedCopy::GiveBackNow([[maybe_unused]] int timer) {
    // The ticket belongs to the spawn that was timed; after a new spawn it no longer matches, and
    // the copy stays out.
    if (const Ref<TemplatePool> pool = TemplatePool::PoolOf(*m_copy)) pool->Despawn(*m_copy, m_ticket);
}

}  // namespace OrvixLogic
