#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/any.h"
#include "platform/core/delegate.h"

/// The application that the game runs inside: on a phone, the activity with the ad, chat-group and SDK code. The two
/// know each other's methods by name only. Main thread only, but for `SendCallback`.
class Host : public Object {
public:
    using Callback = Delegate<void(const std::string& argument)>;

    /// A `DesktopHost` unless another has been set since the last reset.
    static Ref<Host> Current();
    static void SetCurrent(Ref<Host> host);

    /// Calls a method of the activity, with texts and ints. Gives its result, or nothing.
    virtual Any Call(std::string_view method, const std::vector<Any>& arguments) = 0;
    /// Calls a static method of the activity's class.
    virtual std::string CallStatic(std::string_view method) = 0;
    /// Shows a page in the browser or the store, without waiting. A failure is logged.
    virtual void OpenUrl(std::string_view url) = 0;

    /// `Call` for a method that answers yes or no. Any other result is no.
    bool Ask(std::string_view method, const std::vector<Any>& arguments);

    /// Says who receives the host's callbacks of that name, in place of whoever did.
    static void Listen(std::string name, Callback callback);
    /// For a host, on any thread. Callbacks arrive in order at the start of the next frame; one that nobody listens
    /// for is logged.
    static void SendCallback(std::string name, std::string argument);
};
