/*
 * Checks a state machine whose states are registered by key for the machine type and shared by its
 * machines. ChangeState asks the states for permission, then calls Exit on the old one and Enter
 * on the new one. The target is a string to which the states append '+', '-' or '=' with their
 * name, so it records the calls in order.
 */
#include <gmock/gmock.h>

#include "framework/state_mgr.h"

namespace {

enum class Door { Shut, Open, Lost };
using Machine = StateMgr<Door, std::string>;

/// Writes what it is asked to do into the target.
class NotingState : public Object, public Machine::State {
public:
    explicit NotingState(std::string name) : m_name(std::move(name)) {}

    bool CanEnter(std::string&) override { return canEnter; }
    bool CanExit(std::string&) override { return canExit; }
    void Enter(std::string& target) override { target += "+" + m_name; }
    void Exit(std::string& target) override { target += "-" + m_name; }
    void Process(std::string& target) override { target += "=" + m_name; }
    // Both states return the same id, so the machine must go by the key given to Register.
    Door Id() const override { return Door::Shut; }
    void SetId(Door) override {}

    bool canEnter = true;
    bool canExit = true;

private:
    std::string m_name;
};

class StateMgrTest : public testing::Test {
protected:
    StateMgrTest() {
        // Registrations are static and outlast a test. Registering both keys again replaces what
        // an earlier test left, such as "ajar".
        Machine::Register(Door::Shut, shut);
        Machine::Register(Door::Open, open);
    }

    Ref<NotingState> shut = Make<NotingState>("shut"), open = Make<NotingState>("open");
    std::string notes;
    Machine machine{&notes};
};

TEST_F(StateMgrTest, ChangeLeavesThenEntersAlsoForTheSameKey) {
    machine.Process(notes);
    machine.ChangeState(Door::Shut);
    machine.ChangeState(Door::Open);
    // The machine stays in the state object it entered: "open" gets the Exit call although its key
    // now leads to "ajar".
    Machine::Register(Door::Open, Make<NotingState>("ajar"));
    machine.ChangeState(Door::Open);
    machine.Process(notes);
    EXPECT_EQ(notes, "+shut-shut+open-open+ajar=ajar");
}

TEST_F(StateMgrTest, RefusalChangesNothing) {
    // A machine without a target refuses each change, as does one asked for an unregistered key or
    // held back by either state. The current key and the notes then stay as they were.
    EXPECT_FALSE(Machine(nullptr).ChangeState(Door::Open));
    ASSERT_TRUE(machine.ChangeState(Door::Open));
    EXPECT_FALSE(machine.ChangeState(Door::Lost));
    shut->canEnter = false;
    EXPECT_FALSE(machine.ChangeState(Door::Shut));
    open->canExit = false;
    EXPECT_FALSE(machine.ChangeState(Door::Open));
    EXPECT_EQ(machine.CurrStateKey(), Door::Open);
    EXPECT_EQ(notes, "+open");
}

}  // namespace
