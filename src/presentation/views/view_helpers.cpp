/*
 * Returns pooled copies to their pool at once or after a delay, plays sounds by id, and looks up
 * template children with a warning for a missing one. For a delayed return, GiveBackAfter makes a
 * record with the copy's ticket, and the timer later calls GiveBackNow, which hands both to the
 * pool. FindAnchor warns through ReportMissing, whose set of known texts lasts until the Game
 * reset stage clears it.
 */
#include "presentation/views/view_helpers.h"

#include <set>

#include "framework/logging/odebug.h"
#include "framework/timers/timer_manager.h"
#include "platform/core/process_state.h"
#include "platform/scene/scene_pool.h"
#include "presentation/audio/audio_player.h"

namespace OrvixLogic {
namespace {

std::set<std::string, std::less<>> reported;

const ResetHook forgetReported(ResetStage::Game, [] { reported.clear(); });

}  // namespace

void PooledCopy::GiveBackAfter(SceneObject& copy, int milliseconds, Action then, ITimerManager* timers) {
    if (TemplatePool::TicketOf(copy) == 0) return;
    const Ref<PooledCopy> pending = Make<PooledCopy>(copy, std::move(then));
    InnerTimerHelper::AddTimer(timers ? *timers : TimerManager::Instance(), milliseconds,
                               {pending.get(), &PooledCopy::GiveBackNow}, pending.get());
}

void PooledCopy::GiveBack(SceneObject& copy) {
    if (const Ref<TemplatePool> pool = TemplatePool::PoolOf(copy)) pool->Despawn(copy);
}

PooledCopy::PooledCopy(SceneObject& copy, Action then)
    : m_copy(Share(&copy)), m_ticket(TemplatePool::TicketOf(copy)), m_then(std::move(then)) {}

void PooledCopy::GiveBackNow([[maybe_unused]] int timer) {
    // The ticket was taken when the record was made, so it names that spawn and not a later one of
    // the same object.
    if (const Ref<TemplatePool> pool = TemplatePool::PoolOf(*m_copy)) pool->Despawn(*m_copy, m_ticket);
    // Moved into a local first, so the record no longer holds the action while it runs.
    const Action then = std::move(m_then);
    if (then) then();
}

void PlayViewSound(int soundId) {
    if (soundId == 0) return;
    if (const Ref<AudioPlayer> player = AudioPlayer::Instance()) player->PlaySound(soundId);
}

Ref<Transform> FindAnchor(Transform& root, std::string_view path) {
    Ref<Transform> anchor = root.FindChild(path);
    if (!anchor) ReportMissing(fmt::format("the child \"{}\" of \"{}\"", path, root.Name()));
    return anchor;
}

void ReportMissing(std::string_view what) {
    // The insertion succeeds only for a text not yet in the set, so a repeated one logs nothing.
    if (reported.emplace(what).second) ODebug::LogWarning(fmt::format("The views have no {}", what));
}

}  // namespace OrvixLogic
