#pragma once

namespace reflection {
struct Operation;
}

/// The arguments of a call from the module, as the module gave them. An operation whose only parameter is a
/// `ScriptCall&` takes any arguments and can hand them on.
class ScriptCall {
public:
    /// Calls the operation's own body, never an override. The first argument is the instance, ignored by a static
    /// operation; the others come one by one or as one array. The operation's results become those of the call.
    virtual void ForwardTo(const reflection::Operation& operation) = 0;

protected:
    ~ScriptCall() = default;
};
