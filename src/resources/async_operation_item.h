#pragma once

#include <type_traits>
#include <utility>

#include "platform/assets/stores/background_operation.h"
#include "platform/core/signal.h"
#include "platform/frame/frame_loop.h"
#include "resources/class_pool.h"

template <class T>
using OperationCallback = std::type_identity_t<Delegate<void(T& opt, bool isDone)>>;

/// An operation that `AsyncOperationMgr` polls, of whatever kind.
class IAsyncOperationItem {
public:
    virtual ~IAsyncOperationItem() = default;

    virtual void Release() = 0;
    /// Null once released.
    virtual Ref<BackgroundOperation> GetOperation() const = 0;
    virtual void Process() = 0;
    /// As the last poll found it.
    virtual bool GetIsDone() const = 0;
};

/// An operation of type `T`, its callbacks, and a value of type `U` for whoever registered it.
template <class T, class U>
class AsyncOperationItem : public Object, public IAsyncOperationItem, public ClassPool<AsyncOperationItem<T, U>> {
public:
    static Ref<AsyncOperationItem> Create(Ref<T> operation) {
        Ref<AsyncOperationItem> item = AsyncOperationItem::TakeFromPool();
        item->opt = std::move(operation);
        return item;
    }

    /// Called from the next poll on, after the earlier ones, also when one of those throws.
    void AddOnProcess(OperationCallback<T> callback) {
        if (!callback) return;
        onProcess.Add([callback = std::move(callback)](T& operation, bool done) {
            FrameLoop::Guard([&] { callback(operation, done); });
        });
    }

    const U& UserData() const { return mUserData; }
    void SetUserData(U value) { mUserData = std::move(value); }

    void Release() override {
        Reset();
        this->InPool();
    }

    Ref<BackgroundOperation> GetOperation() const override { return opt; }

    void Process() override {
        const Ref<T> operation = opt;  // A callback may release this item.
        if (!operation) return;
        isDone = operation->IsDone();
        onProcess.Raise(*operation, isDone);
    }

    bool GetIsDone() const override { return isDone; }

private:
    void Reset() {
        opt = nullptr;
        onProcess.Clear();
        isDone = false;
        mUserData = U();
    }

    Ref<T> opt;
    Signal<T&, bool> onProcess;
    bool isDone = false;
    U mUserData = U();
};
