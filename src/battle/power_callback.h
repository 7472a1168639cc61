#pragma once

#include <cstddef>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "framework/listeners/listener_registry.h"
#include "platform/core/type_id.h"

namespace OrvixLogic {

/// What every listener interface of a `PowerCallbackBase` owner extends.
class ICallback {
public:
    virtual ~ICallback() = default;
};

/// What the typed lists share, so that one map can hold them.
class IICallbackList {
public:
    virtual ~IICallbackList() = default;

    /// Throw `std::bad_cast` when the callback is not of the list's interface.
    virtual void AddCallback(ICallback* callback) = 0;
    virtual void RemoveCallback(ICallback* callback) = 0;
};

namespace detail {

void LogAddedTwice(const Object* item);
void LogUnknownInterface(const Object* callback);

}  // namespace detail

/// The listeners of one interface in the order they registered. Nothing guards a walk: the owner walks by index and
/// reads `Count` at every step.
template <class T>
class CallbackList : public Object, public IICallbackList {
public:
    /// Logs an error, and adds nothing, for an item that is listed already. Null adds nothing.
    void Add(T* item) {
        if (!item) return;
        if (FindListener(list, item) != list.end()) {
            detail::LogAddedTwice(ObjectOf(item));
        } else {
            list.push_back(Share(item));
        }
    }

    /// The first listing; nothing, and no message, when there is none.
    void Remove(T* item) {
        const auto entry = FindListener(list, item);
        if (entry == list.end()) return;
        const Ref<T> listener = *entry;  // Freed only once the list is whole again.
        list.erase(entry);
    }

    void AddCallback(ICallback* callback) override { Add(Cast(callback)); }
    void RemoveCallback(ICallback* callback) override { Remove(Cast(callback)); }

    int Count() const { return static_cast<int>(list.size()); }
    T* operator[](int index) const { return list[static_cast<std::size_t>(index)].get(); }

    /// First to last. A listener added during the walk is called in it, and one that removes itself makes the walk
    /// pass over the one after it.
    template <class Method, class... Args>
    void NotifyForward(Method method, Args&&... args) const {
        WalkForward(list, [&](T& listener) { (listener.*method)(args...); });
    }

    /// Last to first. A listener may remove itself without disturbing the walk.
    template <class Method, class... Args>
    void NotifyBackward(Method method, Args&&... args) const {
        WalkBackward(list, [&](T& listener) { (listener.*method)(args...); });
    }

    std::vector<Ref<T>> list;

private:
    static T* Cast(ICallback* callback) {
        if (!callback) return nullptr;
        T* listener = As<T>(callback);
        if (!listener) throw std::bad_cast();
        return listener;
    }
};

/// Keeps one `CallbackList` for each listener interface that its owner declares; the stage, economy and monster
/// managers derive from it through `PowerCallback`.
class PowerCallbackBase : public Object {
public:
    /// Logs an error, and changes nothing, for an interface that the owner does not keep. Throws `std::bad_cast` when
    /// the callback is not a `T`.
    template <class T>
    void Regist(ICallback* callback) {
        RegistOfType(TypeId::Of<T>(), callback);
    }
    void RegistOfType(TypeId type, ICallback* callback);

    template <class T>
    void Deregist(ICallback* callback) {
        DeregistOfType(TypeId::Of<T>(), callback);
    }
    void DeregistOfType(TypeId type, ICallback* callback);

    /// Throws `std::out_of_range` for an interface that the owner does not keep.
    template <class T>
    CallbackList<T>& Get() {
        return static_cast<CallbackList<T>&>(GetOfType(TypeId::Of<T>()));
    }
    IICallbackList& GetOfType(TypeId type) const;

protected:
    /// Throws `std::logic_error` when `T` has its list already.
    template <class T>
    void InitCallbackData() {
        AddListOfType(TypeId::Of<T>(), Make<CallbackList<T>>());
    }

private:
    void AddListOfType(TypeId type, const Ref<IICallbackList>& callbacks);
    IICallbackList* FindListOfType(TypeId type) const;

    std::unordered_map<TypeId, Ref<IICallbackList>> m_callbackMap;
};

/// The owner of the lists of `Callbacks`, `PowerCallback<IPhaseCallback, IPhaseOtherCallback>`.
template <class... Callbacks>
class PowerCallback : public PowerCallbackBase {
public:
    PowerCallback() { (InitCallbackData<Callbacks>(), ...); }
};

}  // namespace OrvixLogic
