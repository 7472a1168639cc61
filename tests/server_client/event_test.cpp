/*
 * Tests the event bus through listeners that append their name and the event's number to one
 * string, so that a single comparison shows who was called, with what and in which order. Events
 * go to an "in" or an "out" side. They are either delivered at once or queued until that side is
 * drained, and several tests change the bus from inside a handler to check that a delivery under
 * way copes with it.
 */
#include <stdexcept>
#include <thread>

#include <gmock/gmock.h>

#include "fake_listener.h"
#include "server_client/event.h"
#include "server_client/messages/memory_stream.h"
#include "support/log_capture.h"

using Drovik::Event;

namespace {

class EventBus : public testing::Test {
protected:
    /// A listener whose method "on" notes its name and the event's number, and then does `also`.
    Ref<FakeListener> Listener(
        std::string name, std::function<void()> also = [] {}) {
        const auto listener = Make<FakeListener>();
        // The note is made before `also` runs, so a handler that throws, pauses or drains still
        // shows up, and ahead of whatever it sets off. The event's first argument must be an int.
        listener->Define("on", [=, this](const std::vector<Any>& args) {
            m_heard += name + std::to_string(*args.at(0).Get<int>());
            also();
        });
        return listener;
    }

    // Callers may ignore the result: the bus holds its own reference to a registered listener.
    Ref<FakeListener> OutListener(
        std::string name, std::function<void()> also = [] {}) {
        const auto listener = Listener(std::move(name), std::move(also));
        EXPECT_TRUE(Event::registerOut("news", listener.get(), "on"));
        return listener;
    }

    // Empties the record, so each check sees only what was heard since the last one.
    std::string Heard() { return std::exchange(m_heard, ""); }

    LogCapture log;

private:
    std::string m_heard;
};

using EventBusThreads = EventBus;

TEST_F(EventBus, RegisteringAgainMovesTheListenerToTheEnd) {
    const auto a = OutListener("a"), b = OutListener("b");
    Event::registerOut("news", a.get(), "on");
    Event::fireOut("news", {1});
    EXPECT_EQ(Heard(), "b1a1");

    EXPECT_TRUE(Event::deregisterOut("news", a.get(), "on"));
    EXPECT_FALSE(Event::deregisterOut("news", a.get(), "on"));
    EXPECT_TRUE(Event::deregisterOut("news", {b, "on"}));
    Event::fireOut("news", {2});
    EXPECT_EQ(Heard(), "");
    // The event's name stays known after its last listener has gone; clear is what forgets it.
    EXPECT_TRUE(Event::hasRegisterOut("news"));
    Event::clear();
    EXPECT_FALSE(Event::hasRegisterOut("news"));
}

// Registering through the adaptor must not add a second entry, so 1 is heard once. Deregistering
// through it removes the listener before the drain, so the queued 2 is not heard, nor is 3.
TEST_F(EventBus, AdaptorAndItsModuleObjectAreOneListener) {
    const auto listener = OutListener("a");
    const auto adaptor = reflection::AdaptorFactories().front()->Make(listener);
    Event::registerOut("news", &adaptor->WholeObject(), "on");
    Event::fireOut("news", {1});
    Event::fireAll("news", {2});
    Event::deregisterOut(&adaptor->WholeObject());
    Event::processOutEvents();
    Event::fireOut("news", {3});
    EXPECT_EQ(Heard(), "a1");
}

TEST_F(EventBus, MissingMethodIsRefused) {
    EXPECT_FALSE(Event::registerOut("news", Listener("a").get(), "other"));
    EXPECT_TRUE(log.Has("Event::register: Hot.Listenernot found method[other]"));
    EXPECT_FALSE(Event::hasRegisterOut("news"));
}

TEST_F(EventBus, QueuedEventsWaitForTheirOwnDrainAndMissLaterListeners) {
    OutListener("out");
    Event::registerIn("news", Listener("in").get(), "on");
    Event::fireAll("news", {1});
    Event::fireIn("news", {2});
    Event::outEventsImmediately = false;
    Event::fireOut("news", {3});
    // Registered after the events were queued, so it hears none of them even though the drain
    // comes later.
    OutListener("late");
    EXPECT_EQ(Heard(), "");

    Event::processInEvents();
    EXPECT_EQ(Heard(), "in1in2");
    Event::processOutEvents();
    EXPECT_EQ(Heard(), "out1out3");
}

// Listener a pauses the bus whenever it is called. The first resume delivers a1 and stops, leaving
// b1 queued. Event 2 lines up behind it, so the second resume gives b1 and a2 and stops again
// before b2.
TEST_F(EventBus, PauseInsideADrainKeepsTheRestInOrder) {
    OutListener("a", &Event::pause);
    OutListener("b");
    Event::pause();
    Event::fireOut("news", {1});
    EXPECT_EQ(Heard(), "");
    Event::resume();
    EXPECT_EQ(Heard(), "a1");
    Event::fireOut("news", {2});
    Event::resume();
    EXPECT_EQ(Heard(), "b1a2");
}

TEST_F(EventBus, ListenerThatWasDeregisteredMeanwhileIsNotCalled) {
    for (const bool immediately : {true, false}) {
        Event::clear();
        Event::outEventsImmediately = immediately;
        Ref<FakeListener> victim;
        // Captures the variable by reference, because the victim has to be registered after a and
        // does not exist yet.
        OutListener("a", [&] { Event::deregisterOut(victim.get()); });
        victim = OutListener("victim");
        OutListener("c");
        Event::fireOut("news", {1});
        Event::processOutEvents();
        EXPECT_EQ(Heard(), "a1c1");
        // The bus must have let go of the listener entirely, in its queue as well as in its table.
        EXPECT_EQ(victim.use_count(), 1);
    }
}

// An event has to leave the queue before its handler runs, or the nested drain would deliver it
// again.
TEST_F(EventBus, HandlerThatDrainsDoesNotGetItsOwnEventAgain) {
    OutListener("a", &Event::processOutEvents);
    Event::fireAll("news", {1});
    Event::fireAll("news", {2});
    Event::processOutEvents();
    EXPECT_EQ(Heard(), "a1a2");
}

TEST_F(EventBus, HandlersErrorIsLoggedAndTheNextOneRuns) {
    OutListener("a", [] { throw std::runtime_error("oops"); });
    // Clearing the bus in the middle of a delivery must be harmless too.
    OutListener("b", &Event::clear);
    Event::fireOut("news", {1});
    EXPECT_EQ(Heard(), "a1b1");
    EXPECT_TRUE(log.Has("Event::fire_: event=Hot.Listener::on\noops"));
}

TEST_F(EventBus, NativeListenerTakesOnlyItsExactArgumentTypes) {
    const auto stream = Make<Drovik::MemoryStream>();
    ASSERT_TRUE(Event::registerOut("news", stream.get(), "writeUint32"));
    // 7u is an unsigned value and matches the parameter. The 8 below is an int, which is not
    // converted: it is logged and writes nothing, so the stream holds just the four bytes of 7.
    Event::fireOut("news", {7u});
    Event::fireOut("news", {8});
    EXPECT_EQ(stream->toString(), "7 0 0 0 ");
    EXPECT_EQ(log.Count("Event::fire_: event=Drovik.MemoryStream::writeUint32\n"), 1);
}

TEST_F(EventBusThreads, EventsFromManyThreadsAllArrive) {
    constexpr int THREADS = 4, EVENTS = 300;
    // A plain int is enough, as the handler runs on the thread that drains and not on those that
    // fire.
    int delivered = 0;
    Event::registerIn("news", Listener("", [&] { ++delivered; }).get(), "on");
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < THREADS; ++thread) {
        threads.emplace_back([] {
            for (int i = 0; i < EVENTS; ++i) {
                Event::fireIn("news", {i});
            }
        });
        Event::processInEvents();
    }
    // Destroying the threads joins them, so the last drain finds all that is left of the 4 * 300 =
    // 1200 events.
    threads.clear();
    Event::processInEvents();
    EXPECT_EQ(delivered, THREADS * EVENTS);
}

}  // namespace
