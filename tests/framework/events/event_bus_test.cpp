/*
 * Checks two event buses that treat changes during a call differently. EventDispatch fixes the
 * callbacks of a trigger at its start and ties a name to one kind of arguments, while EventHandler
 * walks its live list and notices a wrong kind when it gets there. Callbacks append letters to
 * `heard`, so the order of calls can be compared as a string.
 */
#include <gmock/gmock.h>

#include "framework/events/event_dispatch.h"
#include "framework/events/event_handler.h"

namespace {

class Unit : public Object {};
class Tower : public Unit {};

class EventBusTest : public testing::Test {
protected:
    /// A callback that notes its name and then, the first time only, runs `once`.
    Action Named(char name, std::function<void()> once = nullptr) {
        // Copies of an Action share this state, so `once` runs a single time even if the callback
        // is registered twice. It is emptied before it runs, which also keeps a nested call from
        // repeating it.
        return [this, name, once]() mutable {
            heard += name;
            if (const auto action = std::exchange(once, nullptr)) action();
        };
    }

    std::string heard;
    Action p = Named('p'), q = Named('q'), r = Named('r');
};

class EventDispatchTest : public EventBusTest {
protected:
    std::string Trigger() {
        bus.TriggerEvent("hit");
        // Hands over what was heard and empties it, so successive triggers are compared
        // separately.
        return std::exchange(heard, "");
    }

    EventDispatch& bus = EventDispatch::Instance();
};

TEST_F(EventDispatchTest, RemovesTheLastOccurrenceAndChangesWaitForTheNextTrigger) {
    bus.AddEvent("hit", Named('a', [&] {
                     bus.RemoveEvent("hit", p);
                     bus.AddEvent("hit", r);
                 }));
    for (const Action& callback : {p, q, p, Action()}) {
        bus.AddEvent("hit", callback);
    }
    bus.AddEvent("Hit", q);
    // The first trigger still calls the list as it stood. Afterwards the second p is gone and r is
    // at the end. The empty Action adds nothing, and "Hit" is a different name from "hit".
    EXPECT_EQ(Trigger(), "apqp");
    EXPECT_EQ(Trigger(), "apqr");
}

TEST_F(EventDispatchTest, NameKeepsItsKindUntilItsLastCallbackGoes) {
    const TypedCallback<int> withNumber = [&](int number) { heard += std::to_string(number); };
    bus.AddEvent("hit", p);
    EXPECT_THAT([&] { bus.AddEvent<int>("hit", withNumber); },
                testing::ThrowsMessage<std::logic_error>("EventDispatch evt type is null"));
    EXPECT_THROW(bus.RemoveEvent<int>("hit", withNumber), std::logic_error);
    EXPECT_EQ(Trigger(), "p");

    // Removes the last callback, which frees the name for callbacks that take an int.
    bus.RemoveEvent("hit", p);
    bus.AddEvent<int>("hit", withNumber);
    EXPECT_THROW(bus.AddEvent<float>("hit", [](float) {}), std::logic_error);
    // A trigger with arguments of another kind is passed over without an error, as is the one
    // without arguments in Trigger().
    bus.TriggerEvent("hit", 1.5f);
    bus.TriggerEvent("hit", 7);
    EXPECT_EQ(Trigger(), "7");
}

TEST_F(EventDispatchTest, NativeAndModuleListenersShareAnEvent) {
    const Ref<Tower> tower = Make<Tower>();
    bus.AddEvent<Ref<Unit>, std::string>(
        "hit", [&](const Ref<Unit>& unit, const std::string& text) { heard += unit == tower ? text : "-"; });
    // A module listener gets four values whatever count it registered with; those beyond the count
    // arrive empty.
    const UntypedCallback fromModule = [&](const Any& unit, const Any&, const Any& third, const Any&) {
        heard += unit.AsObject<Tower>() == tower && !third.HasValue() ? 'M' : 'm';
    };
    bus.AddEvent("hit", 2, fromModule);
    EXPECT_THROW(bus.AddEvent("hit", 1, fromModule), std::logic_error);
    EXPECT_THROW(bus.AddEvent("miss", 5, fromModule), std::invalid_argument);

    bus.TriggerEvent("hit", tower, "a");
    bus.TriggerEvent("hit", nullptr, "b");
    bus.TriggerEvent("hit", 3, "c");
    bus.RemoveEvent("hit", 2, fromModule);
    bus.TriggerEvent("hit", tower, "d");
    // The tower gives "aM", null gives "-m" and the number 3 gives "m", since it cannot be passed
    // as a unit to the native listener. With the module listener removed, "d" is heard alone.
    EXPECT_EQ(heard, "aM-mmd");
}

class EventHandlerTest : public EventBusTest {
protected:
    static void Regist(std::initializer_list<Action> callbacks) {
        for (const Action& callback : callbacks) {
            EventHandler::Regist("hit", callback);
        }
    }

    std::string Execute() {
        EventHandler::Execute("hit");
        return std::exchange(heard, "");
    }
};

TEST_F(EventHandlerTest, CallbackThatRemovesItselfSkipsTheNext) {
    // Removal takes out the first p and shifts q into the position just done, so the walk goes on
    // with r. The second p stays, its `once` being used up.
    p = Named('p', [&] { EventHandler::Deregist("hit", p); });
    Regist({p, q, r, p});
    EXPECT_EQ(Execute(), "prp");
    EXPECT_EQ(Execute(), "qrp");
}

TEST_F(EventHandlerTest, WalkSeesAdditionsAndSurvivesNestingAndClearing) {
    EventHandler::Regist("other", Named('x'));
    Regist({Named('a',
                  [&] {
                      EventHandler::Execute("other");
                      Regist({r});
                  }),
            Named('b', [] { EventHandler::Clear(); })});
    // Clear() without a name lets the running walk finish its list, so r is still heard.
    // Clear("hit") below empties that list under the walk, and q is not reached.
    EXPECT_EQ(Execute(), "axbr");

    Regist({Named('c', [] { EventHandler::Clear("hit"); }), q});
    EXPECT_EQ(Execute(), "c");
    EXPECT_EQ(Execute(), "");
}

TEST_F(EventHandlerTest, CallbackOfAnotherKindEndsTheWalkWithAnError) {
    Regist({p});
    EventHandler::Regist<int>("hit", [](int) {});
    Regist({q});
    // Kinds are not compared at registration. The walk calls p, throws at the int callback and
    // never gets to q; the list is left as it was, so the second run does the same.
    EXPECT_THROW(Execute(), std::logic_error);
    EXPECT_THROW(Execute(), std::logic_error);
    EXPECT_EQ(heard, "pp");
}

TEST_F(EventHandlerTest, OwnersListsAreSeparateAndHoldTheOwnerUntilEmptied) {
    Ref<Unit> owner = Make<Unit>();
    const UntypedCallback fromModule = [&](const Any& text, const Any&, const Any&, const Any&) {
        heard += *text.Get<std::string>();
    };
    Regist({p});
    EventHandler::Regist(*owner, "hit", 1, fromModule);
    EventHandler::Execute(*owner, "hit", "mine");
    EventHandler::Execute(*Make<Unit>(), "hit", "other");
    EXPECT_EQ(Execute(), "minep");

    const Weak<Unit> dropped = std::exchange(owner, nullptr);
    ASSERT_FALSE(dropped.expired());
    // Removing the owner's last callback drops the reference that the handler kept. The temporary
    // from lock() ends with this statement, so nothing holds the owner afterwards.
    EventHandler::Deregist(*dropped.lock(), "hit", 1, fromModule);
    EXPECT_TRUE(dropped.expired());
}

}  // namespace
