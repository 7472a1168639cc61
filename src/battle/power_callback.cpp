/*
 * Looks up a listener list by the runtime id of its interface and passes registrations on to it.
 * The lists are put into the map first, while the owner is constructed, and the map only grows.
 * After that, registering or deregistering under an unlisted interface logs an error and returns,
 * while fetching such a list throws.
 */
#include "battle/power_callback.h"

#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/log_sink.h"

namespace OrvixLogic {

namespace detail {

namespace {

std::string Describe(const Object* object) {
    return object ? object->DynamicType().FullName() : "null";
}

}  // namespace

void LogAddedTwice(const Object* item) {
    LogSink::Error("重复添加了: " + Describe(item));
}

void LogUnknownInterface(const Object* callback) {
    LogSink::Error("注册了一个不存在的接口: " + Describe(callback));
}

}  // namespace detail

void PowerCallbackBase::AddListOfType(TypeId type, const Ref<IICallbackList>& callbacks) {
    // `emplace` leaves an existing entry alone, so the listeners already registered survive the
    // throw.
    if (!m_callbackMap.emplace(type, callbacks).second) {
        throw std::logic_error(fmt::format("the listeners of {} are kept already", type.FullName()));
    }
}

IICallbackList* PowerCallbackBase::FindListOfType(TypeId type) const {
    const auto found = m_callbackMap.find(type);
    return found == m_callbackMap.end() ? nullptr : found->second.get();
}

void PowerCallbackBase::RegistOfType(TypeId type, ICallback* callback) {
    if (IICallbackList* callbacks = FindListOfType(type)) {
        callbacks->AddCallback(callback);
    } else {
        detail::LogUnknownInterface(ObjectOf(callback));
    }
}

void PowerCallbackBase::DeregistOfType(TypeId type, ICallback* callback) {
    if (IICallbackList* callbacks = FindListOfType(type)) {
        callbacks->RemoveCallback(callback);
    } else {
        detail::LogUnknownInterface(ObjectOf(callback));
    }
}

IICallbackList& PowerCallbackBase::GetOfType(TypeId type) const {
    IICallbackList* callbacks = FindListOfType(type);
    // `Get<T>` casts the result to `CallbackList<T>` unchecked; `InitCallbackData` makes that hold
    // by storing exactly that list type under `T`.
    if (!callbacks) throw std::out_of_range(fmt::format("no listeners of {} are kept", type.FullName()));
    return *callbacks;
}

}  // namespace OrvixLogic
