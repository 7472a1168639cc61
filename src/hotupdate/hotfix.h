#pragma once

#include "platform/core/any.h"
#include "platform/core/delegate.h"

class ScriptCall;

namespace reflection {
class Callable;
class Slot;
struct Operation;
}  // namespace reflection

namespace jov {

/// Lets a replacement reach the operation that it replaces. The slot is empty meanwhile, for other threads too, and is
/// filled again whatever happens; an error inside is logged and gives no result.
class Hotfix : public Object {
public:
    /// For a slot that is filled.
    explicit Hotfix(reflection::Slot& slot);

    void Run(const Action& action);
    Any Run(const Delegate<Any()>& function);

    /// Runs the operation's own body. The module gives the instance, nil for a static operation, and the arguments.
    void Invoke(ScriptCall& call);

    /// Empties the slot for good.
    void Release();

private:
    reflection::Slot* field;
    const reflection::Operation* method;
    Ref<reflection::Callable> bridge;
};

}  // namespace jov
