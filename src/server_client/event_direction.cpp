#include "server_client/event_direction.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "platform/reflection/adaptor.h"
#include "server_client/dbg.h"

namespace Drovik::detail {

namespace {

template <class Entry, class Predicate>
void MoveMatches(std::list<Entry>& from, std::list<Entry>& to, Predicate matches) {
    for (auto next = from.begin(); next != from.end();) {
        const auto entry = next++;
        if (matches(*entry)) to.splice(to.end(), from, entry);
    }
}

/// What a listener is registered as. It takes no share in the object, which may be deregistering in its destructor.
const Object* Identity(const Object* obj) {
    const reflection::Adaptor* adaptor = reflection::Adaptor::Of(obj);
    return adaptor && adaptor->GetModuleObject() ? adaptor->GetModuleObject().get() : obj;
}

/// `logPrefix` names the caller in the log, ahead of the listener.
void Call(const Pair& listener, const std::vector<Any>& args, std::string_view logPrefix) {
    try {
        listener.method.Invoke(*listener.obj, args);
    } catch (const std::exception& error) {
        Dbg::ERROR_MSG(
            fmt::format("{}{}::{}\n{}", logPrefix, listener.method.DeclaringType(), listener.funcname, error.what()));
    }
}

}  // namespace

bool EventDirection::Register(std::string_view eventname, const Object* obj, std::string_view funcname) {
    const Ref<Object> listener = obj ? reflection::Unwrap(Share(const_cast<Object*>(obj))) : nullptr;
    auto method = listener ? reflection::NamedMethod::Find(*listener, funcname) : std::nullopt;
    if (!method) {
        const std::string text = listener ? listener->DynamicType().FullName() : "";
        Dbg::ERROR_MSG(fmt::format("Event::register: {}not found method[{}]", text, funcname));
        return false;
    }
    const std::scoped_lock lock(m_mutex);
    Unlist(eventname, listener.get(), funcname);
    m_listeners[std::string(eventname)].push_back({listener, std::string(funcname), std::move(*method)});
    return true;
}

bool EventDirection::Deregister(std::string_view eventname, const Object* obj, std::string_view funcname) {
    const std::scoped_lock lock(m_mutex);
    Purge(obj, eventname, funcname);
    return !Unlist(eventname, Identity(obj), funcname).empty();
}

void EventDirection::Deregister(const Object* obj) {
    std::list<Pair> removed;
    const std::scoped_lock lock(m_mutex);
    obj = Identity(obj);
    Purge(obj, "", "");
    for (auto& [eventname, listeners] : m_listeners) {
        MoveMatches(listeners, removed, [&](const Pair& listener) { return listener.obj.get() == obj; });
    }
}

bool EventDirection::HasEntry(std::string_view eventname) {
    const std::scoped_lock lock(m_mutex);
    return m_listeners.contains(eventname);
}

void EventDirection::DeliverNow(std::string_view eventname, const std::vector<Any>& args) {
    const std::scoped_lock lock(m_mutex);
    const std::list<Pair> snapshot = ListenersOf(eventname);
    for (const Pair& listener : snapshot) {
        const auto same = [&](const Pair& other) { return other.Is(listener.obj.get(), listener.funcname); };
        if (std::ranges::any_of(ListenersOf(eventname), same)) Call(listener, args, "Event::fire_: event=");
    }
}

void EventDirection::Queue(std::string_view eventname, const std::vector<Any>& args) {
    const std::scoped_lock lock(m_mutex);
    for (const Pair& listener : ListenersOf(eventname)) {
        m_firedEvents.push_back({listener, std::string(eventname), args});
    }
}

void EventDirection::Drain(std::string_view logPrefix, const std::atomic<bool>* paused) {
    {
        const std::scoped_lock lock(m_mutex);
        m_doingEvents.splice(m_doingEvents.end(), m_firedEvents);
    }
    while (!(paused && *paused)) {
        const std::optional<EventObj> event = TakeNext();
        if (!event) return;
        Call(event->info, event->args, logPrefix);
    }
}

void EventDirection::Purge(const Object* obj, std::string_view eventname, std::string_view funcname) {
    obj = Identity(obj);
    const bool all = eventname.empty() && funcname.empty();
    RemoveQueued([&](const EventObj& event) {
        return all ? event.info.obj.get() == obj : event.info.Is(obj, funcname) && event.eventname == eventname;
    });
}

void EventDirection::Withdraw(std::string_view eventname, const Object* subject) {
    RemoveQueued([&](const EventObj& event) {
        return event.eventname == eventname && !event.args.empty() && event.args[0].Get<Object>() == subject;
    });
}

void EventDirection::RemoveQueued(const std::function<bool(const EventObj&)>& matches) {
    std::list<EventObj> removed;
    const std::scoped_lock lock(m_mutex);
    MoveMatches(m_firedEvents, removed, matches);
    MoveMatches(m_doingEvents, removed, matches);
}

void EventDirection::ClearListeners() {
    const std::scoped_lock lock(m_mutex);
    const auto removed = std::exchange(m_listeners, {});
}

void EventDirection::ClearQueues() {
    RemoveQueued([](const EventObj&) { return true; });
}

std::list<Pair> EventDirection::Unlist(std::string_view eventname, const Object* obj, std::string_view funcname) {
    std::list<Pair> removed;
    MoveMatches(ListenersOf(eventname), removed, [&](const Pair& listener) { return listener.Is(obj, funcname); });
    return removed;
}

std::list<Pair>& EventDirection::ListenersOf(std::string_view eventname) {
    const auto entry = m_listeners.find(eventname);
    return entry == m_listeners.end() ? m_nobody : entry->second;
}

std::optional<EventObj> EventDirection::TakeNext() {
    const std::scoped_lock lock(m_mutex);
    if (m_doingEvents.empty()) return std::nullopt;
    EventObj next = std::move(m_doingEvents.front());
    m_doingEvents.pop_front();
    return next;
}

}  // namespace Drovik::detail
