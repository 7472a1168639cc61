/*
 * Checks the base types that the platform builds on: casting and sharing objects through any of
 * their bases, delegates and signals whose targets go away during a call, values of any type, a
 * map in insertion order and number conversions. The small classes at the top differ in how they
 * inherit from `Object` and `IListener`, so that one interface pointer can lead to objects of
 * different layouts. `Listener` also records the values it hears, which shows which handlers a
 * signal reached and in which round.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/any.h"
#include "platform/core/numbers.h"
#include "platform/core/ordered_map.h"
#include "platform/core/signal.h"

using testing::ElementsAre;
using testing::Pair;

namespace {

class IListener {
public:
    virtual ~IListener() = default;
    virtual void Hear(int value) = 0;
};

class Listener : public Object, public IListener {
public:
    explicit Listener(Signal<int>* source = nullptr) {
        if (source) source->Add({this, &Listener::Hear});
    }
    void Hear(int value) override { heard.push_back(value); }
    // Takes the same arguments as `Hear`, so that two delegates on one object can differ by their
    // method alone.
    void HearTwice(int value) { heard.insert(heard.end(), 2, value); }

    std::vector<int> heard;
};

class Holder : public Object {
public:
    // An `Object` inside another one: it has no owner of its own, so sharing it has to keep the
    // holder alive.
    Listener member;
};

TEST(Object, IsOneObjectThroughEveryBase) {
    const auto listener = Make<Listener>();
    IListener* asInterface = listener.get();

    EXPECT_EQ(ObjectOf(asInterface), listener.get());
    EXPECT_EQ(Share(asInterface), listener);
    EXPECT_TRUE(Any(Share(asInterface)).IsSame(listener));
}

/// Puts `IListener` and `Object` at other offsets than in `Listener`.
class Padding {
public:
    virtual ~Padding() = default;
    long padding = 0;
};

class PaddedListener : public Padding, public Object, public IListener {
public:
    void Hear(int /*value*/) override {}
};

// Implements the interface without being an `Object`, so looking for its object must give null.
class PlainListener : public IListener {
public:
    void Hear(int /*value*/) override {}
};

// Declared early because the destructor of `DyingBase` casts to it; that destructor is defined
// only after this class is complete.
class DyingListener;

/// Casts itself while it is destroyed, when its derived part is already gone.
class DyingBase : public Object, public IListener {
public:
    explicit DyingBase(bool* derivedWhileDying) : m_derivedWhileDying(derivedWhileDying) {}
    ~DyingBase() override;
    void Hear(int /*value*/) override {}

private:
    bool* m_derivedWhileDying;
};

class DyingListener : public DyingBase {
public:
    using DyingBase::DyingBase;
};

DyingBase::~DyingBase() {
    *m_derivedWhileDying = As<DyingListener>(static_cast<IListener*>(this)) != nullptr;
}

TEST(Object, CastsFollowTheClassOfEachObjectEveryTime) {
    const auto listener = Make<Listener>();
    const auto padded = Make<PaddedListener>();
    PlainListener plain;
    for (int round = 0; round < 2; ++round) {  // The second round repeats casts that were made before.
        for (IListener* other : {static_cast<IListener*>(padded.get()), static_cast<IListener*>(&plain)}) {
            EXPECT_EQ(ObjectOf(static_cast<IListener*>(listener.get())), listener.get());
            EXPECT_EQ(As<Listener>(static_cast<IListener*>(listener.get())), listener.get());
            EXPECT_EQ(As<IListener>(static_cast<Object*>(listener.get())), listener.get());
            EXPECT_EQ(As<Listener>(other), nullptr);
            // A cast sideways, from one base to another that `IListener` knows nothing of; it
            // works for the padded object only.
            EXPECT_EQ(As<Padding>(other), other == &plain ? nullptr : padded.get());
        }
        EXPECT_EQ(ObjectOf(static_cast<IListener*>(padded.get())), padded.get());
        EXPECT_EQ(ObjectOf(static_cast<IListener*>(&plain)), nullptr);
        EXPECT_EQ(ObjectOf(static_cast<IListener*>(nullptr)), nullptr);
        EXPECT_EQ(As<Listener>(static_cast<IListener*>(nullptr)), nullptr);
    }

    // Starts as true, so only the cast made in the destructor can turn it to false.
    bool derivedWhileDying = true;
    auto dying = Make<DyingListener>(&derivedWhileDying);
    EXPECT_EQ(As<DyingListener>(static_cast<IListener*>(dying.get())), dying.get());
    // Drops the only reference, which runs the destructors. While the one of `DyingBase` runs, the
    // object's class is `DyingBase`, so the cast that worked a line earlier must now give null.
    dying = nullptr;
    EXPECT_FALSE(derivedWhileDying);
}

TEST(Object, SharingAMemberKeepsItsHolderAlive) {
    auto holder = Make<Holder>();
    const Weak<Holder> watch = holder;
    // Points at the member but shares ownership of the whole holder, which therefore outlives the
    // reset of `holder` and goes with `member`.
    auto member = Share(&holder->member);

    holder = nullptr;
    EXPECT_FALSE(watch.expired());
    member = nullptr;
    EXPECT_TRUE(watch.expired());
}

TEST(Object, OneThatNothingOwnsCannotBeShared) {
    Listener onStack;
    EXPECT_THROW(Share(&onStack), std::logic_error);
}

TEST(Delegate, IsEqualForTheSameObjectAndMethodOnly) {
    using Handler = Delegate<void(int)>;
    const auto a = Make<Listener>(), b = Make<Listener>();
    const Handler lambda = [](int) {};

    EXPECT_EQ(Handler(a.get(), &Listener::Hear), Handler(a.get(), &Listener::Hear));
    EXPECT_NE(Handler(a.get(), &Listener::Hear), Handler(b.get(), &Listener::Hear));
    EXPECT_NE(Handler(a.get(), &Listener::Hear), Handler(a.get(), &Listener::HearTwice));
    EXPECT_EQ(lambda, Handler(lambda));
    // Delegates made from lambdas are equal only if one is a copy of the other; a second lambda
    // with the same text is a different one.
    EXPECT_NE(lambda, Handler([](int) {}));
    EXPECT_NE(lambda, Handler());
}

TEST(Delegate, HoldsItsObjectOnlyDuringACall) {
    auto listener = Make<Listener>();
    const Weak<Listener> watch = listener;
    // The body drops the last outside reference to the listener and then looks whether it still
    // lives. It does until the call returns, because the delegate holds its object for that long;
    // between calls it does not.
    const Delegate<bool()> dropAndLook(listener.get(), [&] {
        listener = nullptr;
        return !watch.expired();
    });

    EXPECT_TRUE(dropAndLook());
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(dropAndLook());
}

TEST(Delegate, MayBeReplacedWhileItRuns) {
    Delegate<std::string()> delegate;
    // Clearing the delegate inside its own call would destroy the running lambda together with
    // `text`, unless the call keeps the lambda alive until it returns. The returned string must
    // still hold its 100 characters.
    delegate = [&delegate, text = std::string(100, 'x')] {
        delegate = nullptr;
        return text;
    };
    EXPECT_EQ(delegate().size(), 100u);
    EXPECT_THROW(delegate(), std::bad_function_call);
}

TEST(Signal, RaisesOverTheHandlersItBeganWith) {
    Signal<int> signal;
    Ref<Listener> removed, freed, added;
    // Added first, so it runs before the others and changes the list while the signal is being
    // raised.
    signal.Add([&](int) {
        signal.Remove({removed.get(), &Listener::Hear});
        freed = nullptr;
        // Made in the first round only; a new listener in the second would replace the one whose
        // values are checked below.
        if (!added) added = Make<Listener>(&signal);
    });
    removed = Make<Listener>(&signal);
    freed = Make<Listener>(&signal);

    // In this round `removed` still hears 1, since the round goes over the handlers it began with,
    // while `added` joins too late. In the next round `removed` is gone and `added` hears 2. The
    // handler of `freed` stays in the list after its object has died, and must not be called on
    // it.
    signal.Raise(1);
    signal.Raise(2);

    EXPECT_THAT(removed->heard, ElementsAre(1));
    EXPECT_THAT(added->heard, ElementsAre(2));
}

TEST(Any, KeepsTheExactType) {
    EXPECT_EQ(*Any(3).Get<int>(), 3);
    // An unsigned value is not converted to int: asking for another type than the one held gives
    // null.
    EXPECT_EQ(Any(3u).Get<int>(), nullptr);
    EXPECT_EQ(*Any("text").Get<std::string>(), "text");
    // A null reference counts as no value, although its type is known.
    EXPECT_FALSE(Any(Ref<Listener>()).HasValue());
    EXPECT_EQ(Any(Make<Listener>()).Type().Name(), "Listener");
    EXPECT_NE(Any(Make<Listener>()).AsObject<IListener>(), nullptr);
    // Having a `Listener` as a member doesn't make the holder an `IListener`.
    EXPECT_EQ(Any(Make<Holder>()).AsObject<IListener>(), nullptr);
}

TEST(OrderedMap, KeepsInsertionOrderThroughChangesAndCopies) {
    OrderedMap<int, std::string> map{{9, "a"}, {1, "b"}, {5, "c"}};
    // Assigning to a key that exists keeps its place, while one erased and added again goes to the
    // end: 9, 1, 5 becomes 9, 5 and then 9, 5, 1.
    map.insert_or_assign(9, "A");
    map.erase(1);
    map[1] = "B";
    const auto copy = map;
    map.clear();

    EXPECT_THAT(copy, ElementsAre(Pair(9, "A"), Pair(5, "c"), Pair(1, "B")));
    EXPECT_EQ(*FindValue(copy, 5), "c");
    EXPECT_EQ(FindValue(map, 5), nullptr);
}

TEST(Numbers, CastsSaturateAndHalvesRoundToEven) {
    // The value is 2 to the power of 31, one more than an int holds, so it stops at the largest
    // int.
    EXPECT_EQ(SaturatingCast<int>(2147483648.0f), INT32_MAX);
    EXPECT_EQ(SaturatingCast<std::int64_t>(-1e300), INT64_MIN);
    EXPECT_EQ(SaturatingCast<unsigned>(-1.0), 0u);
    // NaN has no nearest limit to stop at and becomes 0.
    EXPECT_EQ(SaturatingCast<int>(std::nan("")), 0);
    // Halves go to the even neighbour: 2.5 lies between 2 and 3 and gives 2, -3.5 lies between -4
    // and -3 and gives -4.
    EXPECT_EQ(RoundHalfEven(2.5f), 2);
    EXPECT_EQ(RoundHalfEven(-3.5), -4);
}

}  // namespace
