#pragma once

#include <string>
#include <vector>

#include "framework/events/event_callback.h"

/// The hot-update module's callback lists by key, global or of one owner, which is held while it has a callback.
///
/// Unlike `EventDispatch` it checks no kinds at registration and walks the live list: a callback added during a walk
/// is reached by it, and one that removes itself makes it skip the next. A callback that the arguments do not fit ends
/// the walk with `std::logic_error`.
class EventHandler {
public:
    template <class... Args>
    static void Regist(const std::string& key, TypedCallback<Args...> del) {
        Join(nullptr, key, EventCallback::Typed<Args...>(std::move(del)));
    }
    template <class... Args>
    static void Regist(Object& obj, const std::string& key, TypedCallback<Args...> del) {
        Join(&obj, key, EventCallback::Typed<Args...>(std::move(del)));
    }
    static void Regist(const std::string& key, int argumentCount, UntypedCallback del);
    static void Regist(Object& obj, const std::string& key, int argumentCount, UntypedCallback del);

    /// Of several equal callbacks, the one registered first goes.
    template <class... Args>
    static void Deregist(const std::string& key, TypedCallback<Args...> del) {
        Remove(nullptr, key, EventCallback::Typed<Args...>(std::move(del)));
    }
    template <class... Args>
    static void Deregist(Object& obj, const std::string& key, TypedCallback<Args...> del) {
        Remove(&obj, key, EventCallback::Typed<Args...>(std::move(del)));
    }
    static void Deregist(const std::string& key, int argumentCount, UntypedCallback del);
    static void Deregist(Object& obj, const std::string& key, int argumentCount, UntypedCallback del);

    static void Execute(const std::string& key) { Run(nullptr, key, {}); }
    static void Execute(const std::string& key, Any a) { Run(nullptr, key, {a}); }
    static void Execute(const std::string& key, Any a, Any b) { Run(nullptr, key, {a, b}); }
    static void Execute(const std::string& key, Any a, Any b, Any c) { Run(nullptr, key, {a, b, c}); }
    static void Execute(const std::string& key, Any a, Any b, Any c, Any d) { Run(nullptr, key, {a, b, c, d}); }

    static void Execute(Object& obj, const std::string& key) { Run(&obj, key, {}); }
    static void Execute(Object& obj, const std::string& key, Any a) { Run(&obj, key, {a}); }
    static void Execute(Object& obj, const std::string& key, Any a, Any b) { Run(&obj, key, {a, b}); }
    static void Execute(Object& obj, const std::string& key, Any a, Any b, Any c) { Run(&obj, key, {a, b, c}); }
    static void Execute(Object& obj, const std::string& key, Any a, Any b, Any c, Any d) {
        Run(&obj, key, {a, b, c, d});
    }

    /// Drops every key and owner. A walk that is under way goes on with its list.
    static void Clear();
    /// Empties one list, which ends a walk of it.
    static void Clear(const std::string& key) { ClearList(nullptr, key); }
    static void Clear(Object& obj, const std::string& key) { ClearList(&obj, key); }

private:
    // A null owner stands for the global lists.
    static void Join(Object* obj, const std::string& key, const Ref<EventCallback>& del);
    static void Remove(Object* obj, const std::string& key, const Ref<EventCallback>& del);
    static void Run(Object* obj, const std::string& key, const std::vector<Any>& arguments);
    static void ClearList(Object* obj, const std::string& key);
};
