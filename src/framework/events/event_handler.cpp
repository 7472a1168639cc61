/*
 * Keeps callback lists by owner and key, and lets callbacks change them while they run.
 * Registration creates the table and the list on demand; removing, running and clearing go through
 * `WithList`, which holds the list during the work and then releases a table that is no longer
 * needed. All of it shares one static map, in which null owners have a common entry.
 */
#include "framework/events/event_handler.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "framework/containers/live_walk.h"
#include "platform/core/ordered_map.h"
#include "platform/core/process_state.h"

namespace {

using Callbacks = std::vector<Ref<EventCallback>>;

// Holding the owner keeps it alive as long as its table is in the map. The lists are shared, so
// that a walk can outlive the table it came from.
struct Table {
    Ref<Object> owner;
    std::unordered_map<std::string, Ref<Callbacks>> lists;
};

constexpr ObjectId GLOBAL_TABLE = 0;

std::unordered_map<ObjectId, Table> tables;

const ResetHook resetTables(ResetStage::Game, &EventHandler::Clear);

ObjectId TableId(const Object* owner) {
    return owner ? owner->InstanceId() : GLOBAL_TABLE;
}

/// Lets go of the owner once it has no callbacks and none of its lists is in use.
void DropIfUnused(ObjectId tableId) {
    // Looked up afresh, because the work just done may have removed the table. A use count above 1
    // means that an outer walk still holds the list; the table then stays, even if all its lists
    // are empty.
    const Table* table = FindValue(tables, tableId);
    const auto isUnused = [](const auto& entry) { return entry.second->empty() && entry.second.use_count() == 1; };
    // Extracted, not erased: the owner's destructor may come back to the bus.
    if (table && std::ranges::all_of(table->lists, isUnused)) tables.extract(tableId);
}

/// Hands the key's list, if there is one, to `use`, which may do anything to the bus.
template <class Function>
void WithList(const Object* owner, const std::string& key, const Function& use) {
    // Taken before `use`, since the owner may be gone afterwards.
    const ObjectId tableId = TableId(owner);
    const Table* table = FindValue(tables, tableId);
    if (!table || !table->lists.contains(key)) return;
    // The temporary reference keeps the list alive even if `use` clears the whole map. It ends
    // with this statement, so the count is down again when `DropIfUnused` looks at it.
    use(*Ref<Callbacks>(table->lists.at(key)));
    DropIfUnused(tableId);
}

}  // namespace

void EventHandler::Regist(const std::string& key, int argumentCount, UntypedCallback del) {
    Join(nullptr, key, EventCallback::Untyped(argumentCount, std::move(del)));
}

void EventHandler::Regist(Object& obj, const std::string& key, int argumentCount, UntypedCallback del) {
    Join(&obj, key, EventCallback::Untyped(argumentCount, std::move(del)));
}

void EventHandler::Deregist(const std::string& key, int argumentCount, UntypedCallback del) {
    Remove(nullptr, key, EventCallback::Untyped(argumentCount, std::move(del)));
}

void EventHandler::Deregist(Object& obj, const std::string& key, int argumentCount, UntypedCallback del) {
    Remove(&obj, key, EventCallback::Untyped(argumentCount, std::move(del)));
}

void EventHandler::Clear() {
    // The map is already empty when the old tables are destroyed, so an owner's destructor that
    // comes back to the bus does not touch a map in the middle of its destruction.
    const auto dropped = std::exchange(tables, {});
}

void EventHandler::Join(Object* obj, const std::string& key, const Ref<EventCallback>& del) {
    if (!del) return;
    // An existing table keeps its owner and lists; the new one is used only for an owner seen for
    // the first time.
    Table& table = tables.try_emplace(TableId(obj), Table{Share(obj), {}}).first->second;
    Ref<Callbacks>& list = table.lists[key];
    if (!list) list = std::make_shared<Callbacks>();
    list->push_back(del);
}

void EventHandler::Remove(Object* obj, const std::string& key, const Ref<EventCallback>& del) {
    if (!del) return;
    WithList(obj, key, [&](Callbacks& list) {
        const auto first = std::ranges::find_if(list, [&](const auto& held) { return held->Equals(*del); });
        if (first != list.end()) list.erase(first);
    });
}

void EventHandler::Run(Object* obj, const std::string& key, const std::vector<Any>& arguments) {
    WithList(obj, key, [&](const Callbacks& list) {
        // The key is named in the error because registration accepts any kind: a mismatch first
        // shows here, and the callbacks before it have already run.
        WalkForward(list, [&](const EventCallback& del) {
            if (del.TryCall(arguments)) return;
            throw std::logic_error("EventHandler: a callback of \"" + key + "\" takes other arguments");
        });
    });
}

void EventHandler::ClearList(Object* obj, const std::string& key) {
    // Moved out first, so that whatever the callbacks free on destruction finds the list already
    // empty.
    WithList(obj, key, [](Callbacks& list) { const Callbacks dropped = std::exchange(list, {}); });
}
