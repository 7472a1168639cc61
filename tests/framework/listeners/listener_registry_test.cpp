/*
 * Checks what happens to a list of listeners that is changed while it is being walked. The fixture
 * registers a, b and c in that order, and each listener appends its letter to a string, which so
 * records who was called and when. A listener's one-shot action makes the change in the middle of
 * a walk. SafeFor and SafeForr put removals off until the walk ends, while NotifyForward and
 * NotifyBackward let them act at once.
 */
#include <gmock/gmock.h>

#include "framework/listeners/enhance_class_static.h"
#include "support/log_capture.h"

namespace {

class IBellCallback {
public:
    virtual ~IBellCallback() = default;
    virtual void OnRing(std::string& heard) = 0;
};

class Listener : public Object, public IBellCallback {
public:
    explicit Listener(char name) : m_name(name) {}

    void OnRing(std::string& heard) override {
        heard += m_name;
        // The action is taken out before it runs. An inner walk started by it can reach this
        // listener again and would otherwise repeat the action without end.
        if (const auto action = std::exchange(once, nullptr)) action();
    }

    std::function<void()> once;

private:
    char m_name;
};

class ListenerRegistryTest : public testing::Test {
protected:
    ListenerRegistryTest() {
        for (const Ref<Listener>& listener : {a, b, c}) {
            bell.Regist(listener.get());
        }
    }

    std::string Forward() {
        std::string heard;
        bell.SafeFor([&](IBellCallback& listener) { listener.OnRing(heard); });
        return heard;
    }

    std::string Backward() {
        std::string heard;
        bell.SafeForr([&](IBellCallback& listener) { listener.OnRing(heard); });
        return heard;
    }

    LogCapture log;
    EnhanceClassStatic<IBellCallback> bell;
    // The constructor leaves d unregistered, so tests can use it as a stranger or a latecomer.
    Ref<Listener> a = Make<Listener>('a'), b = Make<Listener>('b'), c = Make<Listener>('c'), d = Make<Listener>('d');
};

TEST_F(ListenerRegistryTest, MistakesAreLoggedAndChangeNothing) {
    bell.Regist(a.get());
    bell.Deregist(d.get());
    EXPECT_EQ(log.Count("重复注册"), 1);
    EXPECT_EQ(log.Count("没注册过！"), 1);
    EXPECT_EQ(Forward(), "abc");
}

TEST_F(ListenerRegistryTest, RemovalWaitsForTheEndOfASafeWalk) {
    // During the walk c is still listed, so neither request is a mistake yet. At the end of the
    // walk the first removes c and the second finds nothing, which gives the one log entry.
    a->once = [&] {
        bell.Deregist(c.get());
        bell.Deregist(c.get());
        EXPECT_EQ(log.Count("没注册过！"), 0);
    };
    EXPECT_EQ(Forward(), "abc");
    EXPECT_EQ(Backward(), "ba");
    EXPECT_EQ(log.Count("没注册过！"), 1);

    bell.Regist(c.get());
    // A removal left over from before would take c out at the end of this walk, and the next walk
    // would show it.
    Forward();
    EXPECT_EQ(Forward(), "abc");
}

TEST_F(ListenerRegistryTest, OnlyAForwardWalkReachesNewListenersAndBothDropEmptyEntries) {
    b->once = [&] {
        bell.Regist(nullptr);
        bell.Regist(d.get());
    };
    EXPECT_EQ(Forward(), "abcd");
    bell.Deregist(d.get());

    // The list is a, b, c, null when the backward walk starts. It has passed the end when b
    // appends d, so d isn't heard, and dropping the null leaves four entries.
    bell.Regist(nullptr);
    b->once = [&] { bell.Regist(d.get()); };
    EXPECT_EQ(Backward(), "cba");
    EXPECT_EQ(bell.m_allRegistedCB.size(), 4u);
}

TEST_F(ListenerRegistryTest, AfterAnInnerWalkRemovalsAreImmediate) {
    c->once = [&] {
        // The end of this inner walk also ends the deferral for the outer one. Both removals then
        // act at once, and the outer walk goes from c straight to a.
        Forward();
        bell.Deregist(b.get());
        bell.Deregist(c.get());
    };
    EXPECT_EQ(Backward(), "ca");
}

TEST_F(ListenerRegistryTest, ThrowEndsTheWalk) {
    a->once = [&] {
        bell.Deregist(a.get());
        throw std::runtime_error("cracked");
    };
    EXPECT_THROW(Forward(), std::runtime_error);
    // If the throw had left the walk open, this removal would be deferred and b would still be
    // heard below.
    bell.Deregist(b.get());
    EXPECT_EQ(Forward(), "c");
}

TEST_F(ListenerRegistryTest, OwnersWalksRemoveAtOnceAndHoldTheListenerThroughItsCall) {
    const Weak<Listener> leaver = a;
    a->once = [&] {
        // After this statement neither the fixture nor the registry holds the listener. The walk
        // must keep it alive until OnRing returns.
        bell.Deregist(std::exchange(a, nullptr).get());
        EXPECT_FALSE(leaver.expired());
    };
    std::string heard;
    bell.NotifyForward(&IBellCallback::OnRing, heard);
    EXPECT_TRUE(leaver.expired());

    // Removing a moved b into its place, so the forward walk went on to c and heard "ac". The
    // backward walk calls c, which empties the list, and ends with "acc".
    c->once = [&] { bell.DropListeners(); };
    bell.NotifyBackward(&IBellCallback::OnRing, heard);
    EXPECT_EQ(heard, "acc");
}

TEST_F(ListenerRegistryTest, ListenerIsOneThroughEitherOfTwoBases) {
    class IDoorCallback : public IBellCallback {};
    class Porter : public Listener, public IDoorCallback {
    public:
        Porter() : Listener('p') {}
        void OnRing(std::string& heard) override { Listener::OnRing(heard); }
    };
    const Ref<Porter> porter = Make<Porter>();
    // Porter contains IBellCallback twice, and the two casts give different addresses. The
    // registry has to compare whole objects to find it again.
    bell.Regist(static_cast<Listener*>(porter.get()));
    bell.Deregist(static_cast<IDoorCallback*>(porter.get()));
    EXPECT_EQ(Forward(), "abc");
}

class Belfry : public EnhanceSingletonStatic<Belfry, IBellCallback> {
public:
    // Writes 'i' if Instance() already returns this object while Init runs, so Init may use the
    // singleton.
    void Init() override { calls->push_back(&Instance() == this ? 'i' : '?'); }
    void UnInit() override { calls->push_back('u'); }
    void Ring() { m_callbackHandler.NotifyForward(&IBellCallback::OnRing, *calls); }

    static inline std::string* calls = nullptr;
};

TEST(SingletonStatic, IsMadeOnFirstUseAndAfreshAfterItsEnd) {
    std::string calls;
    Belfry::calls = &calls;
    EXPECT_FALSE(Belfry::HasInstance());
    // The temporary reference ends with this statement. Ring reaches the listener because the
    // registry holds it.
    Belfry::Instance().Regist(Make<Listener>('a').get());
    Belfry::Instance().Ring();
    Belfry::DestroyInstance();
    EXPECT_FALSE(Belfry::HasInstance());
    Belfry::Instance().Ring();
    // Must run while calls still exists, because UnInit writes to it. The second instance had no
    // listeners, so its part of the record is just "iu".
    ResetProcessState();
    EXPECT_EQ(calls, "iauiu");
}

}  // namespace
