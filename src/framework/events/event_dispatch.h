#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "framework/events/event_callback.h"
#include "framework/singleton_static.h"

/// The bus of named events with up to four arguments. All callbacks under one name are of one kind: adding or removing
/// one of another kind throws `std::logic_error`. A trigger calls, in the order they were added, the callbacks that
/// were there when it began, and passes over those that its arguments do not fit.
class EventDispatch : public SingletonStatic<EventDispatch> {
public:
    using Chain = std::vector<Ref<EventCallback>>;

    /// A name is present only while it has a callback.
    const std::unordered_map<std::string, Chain>& Events() const { return mEventMap; }

    template <class... Args>
    void AddEvent(const std::string& evtName, TypedCallback<Args...> evt) {
        Add(evtName, EventCallback::Typed<Args...>(std::move(evt)));
    }
    void AddEvent(const std::string& evtName, int argumentCount, UntypedCallback evt);

    /// Of several equal callbacks, the one added last goes.
    template <class... Args>
    void RemoveEvent(const std::string& evtName, TypedCallback<Args...> evt) {
        Remove(evtName, EventCallback::Typed<Args...>(std::move(evt)));
    }
    void RemoveEvent(const std::string& evtName, int argumentCount, UntypedCallback evt);

    void TriggerEvent(const std::string& evtName) { Trigger(evtName, {}); }
    void TriggerEvent(const std::string& evtName, Any V1) { Trigger(evtName, {V1}); }
    void TriggerEvent(const std::string& evtName, Any V1, Any V2) { Trigger(evtName, {V1, V2}); }
    void TriggerEvent(const std::string& evtName, Any V1, Any V2, Any V3) { Trigger(evtName, {V1, V2, V3}); }
    void TriggerEvent(const std::string& evtName, Any V1, Any V2, Any V3, Any V4) {
        Trigger(evtName, {V1, V2, V3, V4});
    }

private:
    void Add(const std::string& evtName, const Ref<EventCallback>& evt);
    void Remove(const std::string& evtName, const Ref<EventCallback>& evt);
    void Trigger(const std::string& evtName, const std::vector<Any>& arguments);

    std::unordered_map<std::string, Chain> mEventMap;
};
