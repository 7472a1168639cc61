#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/any.h"
#include "platform/reflection/named_method.h"

namespace Drovik::detail {

/// A registration.
struct Pair {
    bool Is(const Object* listener, std::string_view name) const { return obj.get() == listener && funcname == name; }

    Ref<Object> obj;
    std::string funcname;
    reflection::NamedMethod method;
};

/// An event on its way to one listener.
struct EventObj {
    Pair info;
    std::string eventname;
    std::vector<Any> args;
};

/// One direction of the event bus: its listeners, its queues and the lock of both. What is taken off a list is freed
/// only once the list is whole again, since a listener's destructor may come back here.
class EventDirection : public Object {
public:
    bool Register(std::string_view eventname, const Object* obj, std::string_view funcname);
    bool Deregister(std::string_view eventname, const Object* obj, std::string_view funcname);
    void Deregister(const Object* obj);
    bool HasEntry(std::string_view eventname);

    /// Runs the handlers with the lock held.
    void DeliverNow(std::string_view eventname, const std::vector<Any>& args);
    void Queue(std::string_view eventname, const std::vector<Any>& args);
    /// Runs the handlers without the lock, and stops early while `paused`, if given, is set. `logPrefix` begins the
    /// log line of a handler's error.
    void Drain(std::string_view logPrefix, const std::atomic<bool>* paused);
    void Purge(const Object* obj, std::string_view eventname, std::string_view funcname);
    void Withdraw(std::string_view eventname, const Object* subject);

    void ClearListeners();
    void ClearQueues();

    std::recursive_mutex& Mutex() { return m_mutex; }

private:
    /// Takes the registration off its list and returns it; none when there is none.
    std::list<Pair> Unlist(std::string_view eventname, const Object* obj, std::string_view funcname);
    std::list<Pair>& ListenersOf(std::string_view eventname);
    std::optional<EventObj> TakeNext();
    void RemoveQueued(const std::function<bool(const EventObj&)>& matches);

    std::recursive_mutex m_mutex;
    std::map<std::string, std::list<Pair>, std::less<>> m_listeners;
    std::list<Pair> m_nobody;           ///< Stays empty.
    std::list<EventObj> m_firedEvents;  ///< For the next drain.
    std::list<EventObj> m_doingEvents;  ///< Taken over by a drain.
};

}  // namespace Drovik::detail
