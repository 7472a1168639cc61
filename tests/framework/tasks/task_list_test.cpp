/*
 * Checks lists that work through tasks in order. The list that owns a task polls it, lets it
 * report its result and then releases it, while another list holding the same task just waits for
 * it to finish. Each task records these steps as letters, so "prx" is one complete life.
 */
#include <gmock/gmock.h>

#include "framework/tasks/task_list.h"

namespace {

/// Notes its polls ('p'), reports ('r') and releases ('x').
class CountdownTask : public ITask {
public:
    explicit CountdownTask(int polls) : m_polls(polls) { Listen(); }

    void Process() override {
        calls += 'p';
        if (--m_polls <= 0) TaskOk();
    }
    void Release() override { calls += 'x'; }

    void Recycle() {
        // The listener is added after the reset, so the next use is recorded like the first.
        ResetForReuse();
        Listen();
    }

    std::string calls;

private:
    void Listen() {
        AddResultEvent([this](ITask&) { calls += 'r'; });
    }

    int m_polls;
};

class TaskListTest : public testing::Test {
protected:
    Ref<CountdownTask> Owned(int polls) {
        Ref<CountdownTask> task = Make<CountdownTask>(polls);
        list->AddTask(task, true);
        return task;
    }

    Ref<TaskList> list = Make<TaskList>();
    Ref<TaskList> other = Make<TaskList>();
};

TEST_F(TaskListTest, ProcessEndsOneTaskAndContinueEndsAllUpToARunningOne) {
    const auto first = Owned(1), second = Owned(1), slow = Owned(2), last = Owned(1);
    list->Process();
    EXPECT_EQ(first->calls, "prx");
    EXPECT_EQ(second->calls, "");
    // Ends second, polls slow once and stops there because slow still needs another poll. That
    // leaves slow and last in the list.
    list->ProcessDoneContinue();
    EXPECT_EQ(second->calls, "prx");
    EXPECT_EQ(slow->calls, "p");
    EXPECT_EQ(last->calls, "");
    EXPECT_EQ(list->Count(), 2);
}

TEST_F(TaskListTest, OtherListOnlyWaitsForTheOwner) {
    const auto task = Owned(1);
    other->AddTask(task, false);
    // The task is already listed and has an owner, so this neither adds it twice nor takes it
    // over.
    other->AddTask(task, true);
    other->ProcessDoneContinue();
    EXPECT_EQ(other->Count(), 1);
    list->Process();
    other->ProcessDoneContinue();
    EXPECT_TRUE(other->IsEmpty());
    EXPECT_EQ(task->calls, "prx");
}

TEST_F(TaskListTest, RejectedTaskIsDroppedAndClearReleasesOnlyOwnedOnes) {
    const auto rejected = Owned(1), running = Owned(9), foreign = Make<CountdownTask>(1);
    list->AddTask(foreign, false);
    // The rejected task leaves without being polled or released. The next one is still running, so
    // the walk stops before foreign.
    list->ProcessDoneContinue([&](ITask& task) { return &task != rejected.get(); });
    list->Clear();
    EXPECT_EQ(rejected->calls, "");
    EXPECT_EQ(running->calls, "px");
    EXPECT_EQ(foreign->calls, "");
}

TEST_F(TaskListTest, ListenerMayClearAndDropTheList) {
    const auto task = Owned(1), next = Owned(1);
    // The last reference to the list goes away while its own method is running. The method has to
    // keep the list alive until it returns.
    task->AddResultEvent([&](ITask&) { std::exchange(list, nullptr)->Clear(); });
    list->ProcessDoneContinue();
    EXPECT_EQ(next->calls, "x");
    EXPECT_EQ(task->Owner(), nullptr);
}

TEST_F(TaskListTest, NextUseOfAPooledTaskIsNotMistakenForTheLast) {
    const auto task = Owned(1);
    other->AddTask(task, false);
    task->AddResultEvent([&](ITask&) {
        // The task starts a new life inside its own report. The list must not release it
        // afterwards, which is why the record ends without an 'x'.
        task->Recycle();
        list->AddTask(task, true);
    });
    list->Process();
    EXPECT_EQ(task->calls, "pr");
    EXPECT_TRUE(list->Contains(task.get()));

    // It is the same object, but the other list was waiting for the earlier use and treats that
    // one as finished.
    EXPECT_FALSE(other->Contains(task.get()));
    other->Process();
    EXPECT_TRUE(other->IsEmpty());
}

TEST_F(TaskListTest, TaskWhoseListenerThrowsIsReportedOnce) {
    // The task leaves the list although the exception passes through Process, so a later call
    // can't report it again.
    Owned(1)->AddResultEvent([](ITask&) { throw std::runtime_error("failed"); });
    EXPECT_THROW(list->Process(), std::runtime_error);
    EXPECT_TRUE(list->IsEmpty());
}

}  // namespace
