/*
 * Checks how the shared operation manager reports a background operation that ends on command. The
 * tests register callbacks and poll, and the fixture's list records what was heard, in order.
 * Registering calls nothing; a poll reports progress while the operation runs, then its end once,
 * after which the operation is dropped.
 */
#include <gmock/gmock.h>

#include "framework/timers/timer_mgr.h"
#include "resources/async_operation_mgr.h"
#include "support/frames.h"
#include "support/log_capture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct ManualOperation : BackgroundOperation {
    bool Advance() override { return mayEnd; }

    bool mayEnd = false;
};

using Item = AsyncOperationItem<ManualOperation, Any>;

struct AsyncOperationTest : testing::Test {
    // Frames run before the timer tick, so an operation allowed to end just before a poll is
    // reported done in that same poll.
    static void Poll() {
        RunFrames();
        TimerMgr::Instance().ScaleTick(TEST_FRAME_SECONDS);
    }

    // Copies the name into the callback, which runs after this method has returned.
    OperationCallback<ManualOperation> Note(std::string name) {
        return [=, this](ManualOperation&, bool isDone) { calls.push_back(isDone ? name + " done" : name); };
    }

    AsyncOperationMgr& operations = AsyncOperationMgr::Instance();
    Ref<ManualOperation> operation = Make<ManualOperation>();
    std::vector<std::string> calls;
};

TEST_F(AsyncOperationTest, CallbacksShareAnItemAndHearTheEndOnce) {
    const Ref<Item> item = operations.AddAsyncOperation(operation, Note("a"));
    EXPECT_EQ(operations.AddAsyncOperation(operation, Note("b")), item);
    // The operation already has an item with another result type, so this registration is refused
    // with null.
    EXPECT_FALSE((operations.AddAsyncOperation<ManualOperation, int>(operation, Note("other kind"))));
    EXPECT_THAT(calls, IsEmpty());

    Poll();
    operation->mayEnd = true;
    Poll();
    Poll();

    EXPECT_THAT(calls, ElementsAre("a", "b", "a done", "b done"));
    EXPECT_FALSE(item->GetOperation());
}

TEST_F(AsyncOperationTest, OperationWithoutACallbackIsForgottenToo) {
    operations.AddAsyncOperation(operation, nullptr);
    operation->mayEnd = true;
    Poll();

    EXPECT_FALSE(operations.FindItem(operation.get()));
    EXPECT_EQ(Item::GetPoolCount(), 1);
}

TEST_F(AsyncOperationTest, ThrowingCallbackRobsNoOtherOfItsLastCall) {
    const LogCapture log;
    operations.AddAsyncOperation(operation, [](ManualOperation&, bool) { throw std::runtime_error("thrown"); });
    operations.AddAsyncOperation(operation, Note("a"));
    operation->mayEnd = true;
    Poll();
    Poll();

    EXPECT_THAT(calls, ElementsAre("a done"));
    EXPECT_EQ(log.Count("thrown"), 1);
}

TEST_F(AsyncOperationTest, CallbackMayRemoveItsOwnOperation) {
    // Removal in mid-round doesn't cut the round short: "a" is still called once, and the second
    // poll adds nothing.
    operations.AddAsyncOperation(operation, [&](ManualOperation& own, bool) { operations.RemoveAsyncOperation(&own); });
    operations.AddAsyncOperation(operation, Note("a"));
    Poll();
    Poll();

    EXPECT_THAT(calls, ElementsAre("a"));
}

TEST_F(AsyncOperationTest, LastCallbackMayClearAndRegisterAnother) {
    const Ref<ManualOperation> next = Make<ManualOperation>();
    operations.AddAsyncOperation(Make<ManualOperation>(), Note("cleared"));
    // "cleared" must never be heard, though registered first. `next` doesn't end, so its single
    // entry means only one of the two polls served it.
    operations.AddAsyncOperation(operation, [&](ManualOperation&, bool) {
        operations.Clear();
        operations.AddAsyncOperation(next, Note("next"));
    });
    operation->mayEnd = true;
    Poll();
    Poll();

    EXPECT_THAT(calls, ElementsAre("next"));
}

}  // namespace
