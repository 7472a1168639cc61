/*
 * Keeps a chain of callbacks for each event name and calls them in order. Adding and removing
 * first check the new callback's kind against the chain, while a trigger leaves the check of its
 * arguments to each callback. An emptied chain is erased along with its name.
 */
#include "framework/events/event_dispatch.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/ordered_map.h"

namespace {

// Compares with every callback held, not just the first: an `Any` listener at the front would let
// both an int and a string listener in.
void RequireKind(const EventDispatch::Chain& chain, const EventCallback& evt) {
    for (const Ref<EventCallback>& held : chain) {
        if (!held->HasKindOf(evt)) throw std::logic_error("EventDispatch evt type is null");
    }
}

}  // namespace

void EventDispatch::AddEvent(const std::string& evtName, int argumentCount, UntypedCallback evt) {
    Add(evtName, EventCallback::Untyped(argumentCount, std::move(evt)));
}

void EventDispatch::RemoveEvent(const std::string& evtName, int argumentCount, UntypedCallback evt) {
    Remove(evtName, EventCallback::Untyped(argumentCount, std::move(evt)));
}

void EventDispatch::Add(const std::string& evtName, const Ref<EventCallback>& evt) {
    if (!evt) return;
    // This may create the chain, but a new chain is empty and cannot fail the check below, so a
    // throw leaves no empty entry.
    Chain& chain = mEventMap[evtName];
    RequireKind(chain, *evt);
    chain.push_back(evt);
}

void EventDispatch::Remove(const std::string& evtName, const Ref<EventCallback>& evt) {
    Chain* chain = FindValue(mEventMap, evtName);
    if (!evt || !chain) return;
    RequireKind(*chain, *evt);
    const auto last =
        std::find_if(chain->rbegin(), chain->rend(), [&](const auto& held) { return held->Equals(*evt); });
    if (last == chain->rend()) return;
    // The base of a reverse iterator points one past the element found, hence the step back.
    chain->erase(last.base() - 1);
    if (chain->empty()) mEventMap.erase(evtName);
}

void EventDispatch::Trigger(const std::string& evtName, const std::vector<Any>& arguments) {
    const Chain* chain = FindValue(mEventMap, evtName);
    if (!chain) return;
    // The copy holds references, so a listener may add or remove callbacks during the call. One
    // that is removed meanwhile is still called this time.
    const Chain snapshot = *chain;
    for (const Ref<EventCallback>& evt : snapshot) {
        evt->TryCall(arguments);
    }
}
