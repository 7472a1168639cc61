/*
 * Runs code with a replacement slot emptied, so that a call to the operation reaches its own body
 * and does not come back to the replacement without end. The scope guard puts the replacement back
 * on every way out.
 */
#include "hotupdate/hotfix.h"

#include "platform/core/log_sink.h"
#include "platform/core/scope_exit.h"
#include "platform/reflection/slot.h"
#include "platform/script/script_call.h"

namespace jov {
namespace {

/// `bridge` is read afterwards, so that a `Release` inside holds.
void RunBypassing(reflection::Slot& slot, const Ref<reflection::Callable>& bridge, const Action& action) {
    slot.Fill(nullptr);
    const ScopeExit restore([&] { slot.Fill(bridge); });
    RunGuarded(action);
}

}  // namespace

// The replacement is taken once, here, and this one is put back after a run.
Hotfix::Hotfix(reflection::Slot& slot) : field(&slot), method(&slot.GetOperation()), bridge(slot.Replacement()) {}

void Hotfix::Run(const Action& action) {
    RunBypassing(*field, bridge, action);
}

Any Hotfix::Run(const Delegate<Any()>& function) {
    Any result;
    RunBypassing(*field, bridge, [&] { result = function(); });
    return result;
}

void Hotfix::Invoke(ScriptCall& call) {
    RunBypassing(*field, bridge, [&] { call.ForwardTo(*method); });
}

void Hotfix::Release() {
    bridge = nullptr;
    field->Fill(nullptr);
}

}  // namespace jov
