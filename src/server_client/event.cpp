#include "server_client/event.h"

#include "platform/core/process_state.h"
#include "server_client/event_direction.h"

namespace Drovik {

namespace {

using detail::EventDirection;

EventDirection& Out() {
    return static_cast<EventDirection&>(*Event::events_out);
}

EventDirection& In() {
    return static_cast<EventDirection&>(*Event::events_in);
}

const ResetHook resetBus(ResetStage::Game, [] {
    Event::clear();
    Event::outEventsImmediately = true;
});

}  // namespace

const Ref<Object> Event::events_out = Make<EventDirection>();
const Ref<Object> Event::events_in = Make<EventDirection>();
std::atomic<bool> Event::outEventsImmediately = true;
std::atomic<bool> Event::_isPauseOut = false;

bool Event::registerOut(std::string_view eventname, const Object* obj, std::string_view funcname) {
    return Out().Register(eventname, obj, funcname);
}

bool Event::registerIn(std::string_view eventname, const Object* obj, std::string_view funcname) {
    return In().Register(eventname, obj, funcname);
}

bool Event::deregisterOut(std::string_view eventname, const Object* obj, std::string_view funcname) {
    return Out().Deregister(eventname, obj, funcname);
}

bool Event::deregisterOut(std::string_view eventname, const BoundMethod& handler) {
    return deregisterOut(eventname, handler.target.get(), handler.name);
}

bool Event::deregisterOut(const Object* obj) {
    Out().Deregister(obj);
    return true;
}

bool Event::deregisterIn(std::string_view eventname, const Object* obj, std::string_view funcname) {
    return In().Deregister(eventname, obj, funcname);
}

bool Event::deregisterIn(std::string_view eventname, const BoundMethod& handler) {
    return deregisterIn(eventname, handler.target.get(), handler.name);
}

bool Event::deregisterIn(const Object* obj) {
    In().Deregister(obj);
    return true;
}

bool Event::hasRegisterOut(std::string_view eventname) {
    return Out().HasEntry(eventname);
}

bool Event::hasRegisterIn(std::string_view eventname) {
    return In().HasEntry(eventname);
}

void Event::fireOut(std::string_view eventname, const std::vector<Any>& args) {
    outEventsImmediately && !_isPauseOut ? Out().DeliverNow(eventname, args) : Out().Queue(eventname, args);
}

void Event::fireIn(std::string_view eventname, const std::vector<Any>& args) {
    In().Queue(eventname, args);
}

void Event::fireAll(std::string_view eventname, const std::vector<Any>& args) {
    fireIn(eventname, args);
    Out().Queue(eventname, args);
}

void Event::processOutEvents() {
    Out().Drain("Event::processOutEvents: event=", &_isPauseOut);
}

void Event::processInEvents() {
    In().Drain("Event::processInEvents: event=", nullptr);
}

void Event::pause() {
    _isPauseOut = true;
}

void Event::resume() {
    _isPauseOut = false;
    processOutEvents();
}

bool Event::isPause() {
    return _isPauseOut;
}

void Event::clear() {
    Out().ClearListeners();
    In().ClearListeners();
    clearFiredEvents();
}

void Event::clearFiredEvents() {
    Out().ClearQueues();
    In().ClearQueues();
    _isPauseOut = false;
}

void Event::removeFiredEventOut(const Object* obj, std::string_view eventname, std::string_view funcname) {
    Out().Purge(obj, eventname, funcname);
}

void Event::removeFiredEventIn(const Object* obj, std::string_view eventname, std::string_view funcname) {
    In().Purge(obj, eventname, funcname);
}

void Event::removeAllFiredEventOut(const Object* obj) {
    Out().Purge(obj, "", "");
}

void Event::removeAllFiredEventIn(const Object* obj) {
    In().Purge(obj, "", "");
}

void Event::WithdrawIn(std::string_view eventname, const Object* subject) {
    In().Withdraw(eventname, subject);
}

void Event::monitor_Enter(Object& direction) {
    dynamic_cast<EventDirection&>(direction).Mutex().lock();
}

void Event::monitor_Exit(Object& direction) {
    dynamic_cast<EventDirection&>(direction).Mutex().unlock();
}

}  // namespace Drovik
