#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/any.h"

namespace Drovik {

/// A listener and the name of one of its methods, as one value.
struct BoundMethod {
    Ref<Object> target;
    std::string name;
};

/// The process's one bus of named events between the server client and its users. Out events carry the server's news
/// to the game. In events carry the transport threads' news to the network side; they always wait for a drain.
///
/// A listener is an object, of the game or of the module, and the name of a method, which may be private. The bus
/// holds it until it deregisters, and never calls it after that. The arguments must have exactly the types of the
/// method's parameters. A handler's error is logged and goes no further. Any thread may call the bus, and a handler
/// may too.
class Event {
public:
    /// False, with a log line, when the listener has no such method. Registering again moves it to the end. An adaptor
    /// and the module object that it wraps are one listener.
    static bool registerOut(std::string_view eventname, const Object* obj, std::string_view funcname);
    static bool registerIn(std::string_view eventname, const Object* obj, std::string_view funcname);

    /// Drops the registration and its queued events. True when there was one.
    static bool deregisterOut(std::string_view eventname, const Object* obj, std::string_view funcname);
    static bool deregisterOut(std::string_view eventname, const BoundMethod& handler);
    /// Drops all of the listener's registrations and queued events. Always true.
    static bool deregisterOut(const Object* obj);
    static bool deregisterIn(std::string_view eventname, const Object* obj, std::string_view funcname);
    static bool deregisterIn(std::string_view eventname, const BoundMethod& handler);
    static bool deregisterIn(const Object* obj);

    /// Whether the name has ever had a listener since the last `clear`.
    static bool hasRegisterOut(std::string_view eventname);
    static bool hasRegisterIn(std::string_view eventname);

    /// Delivers at once, unless the bus is paused or `outEventsImmediately` is off. A queued event goes to those who
    /// listened when it was fired.
    static void fireOut(std::string_view eventname, const std::vector<Any>& args = {});
    static void fireIn(std::string_view eventname, const std::vector<Any>& args = {});
    /// Queues the event in both directions.
    static void fireAll(std::string_view eventname, const std::vector<Any>& args = {});

    /// Delivers, on the calling thread, what has been queued so far.
    static void processOutEvents();
    static void processInEvents();

    /// Holds back the out events, also those of a drain in progress, until `resume` delivers them.
    static void pause();
    static void resume();
    static bool isPause();

    /// Forgets all listeners and queued events.
    static void clear();
    /// Forgets the queued events and ends a pause.
    static void clearFiredEvents();

    /// Drops a listener's queued events for one event and method, or all of them when both names are empty.
    static void removeFiredEventOut(const Object* obj, std::string_view eventname, std::string_view funcname);
    static void removeFiredEventIn(const Object* obj, std::string_view eventname, std::string_view funcname);
    static void removeAllFiredEventOut(const Object* obj);
    static void removeAllFiredEventIn(const Object* obj);
    /// Drops the queued in events of that name whose first argument is `subject`, whoever they are for.
    static void WithdrawIn(std::string_view eventname, const Object* subject);

    /// Takes and releases the re-entrant lock of `events_out` or `events_in`.
    static void monitor_Enter(Object& direction);
    static void monitor_Exit(Object& direction);

    static const Ref<Object> events_out;
    static const Ref<Object> events_in;
    static std::atomic<bool> outEventsImmediately;

private:
    static std::atomic<bool> _isPauseOut;
};

}  // namespace Drovik
