/*
 * Checks what happens to two kinds of listener list when a listener changes the list while it is
 * being told: the one list of an EnhanceUnitEntity, and the lists a PowerCallback keeps by
 * interface. Each Listener writes its name into the `heard` vector that is passed through the
 * walk, so the order of the names is the order of the calls. Its `onHeard` hook then adds or
 * removes listeners from inside that walk. The other tests count what is logged for doubled and
 * missing registrations, and tell these from the calls that throw.
 */
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/enhance_unit.h"
#include "battle/power_callback.h"
#include "support/log_capture.h"

namespace OrvixLogic {
namespace {

using testing::ElementsAre;

class IHitCallback {
public:
    virtual ~IHitCallback() = default;
    virtual void OnHit(std::vector<std::string>& heard) = 0;
};

class IStageCallback : public ICallback {
public:
    virtual void OnLevelStart(std::vector<std::string>& heard) = 0;
};

// StageOwner does not name this interface in its base, so the tests use it as the one the owner
// does not know.
class ICoinCallback : public ICallback {
public:
    virtual void OnCoins(std::vector<std::string>& heard) = 0;
};

/// Hears both kinds of events and writes its name; `onHeard` runs after that.
class Listener : public Object, public IHitCallback, public IStageCallback {
public:
    explicit Listener(std::string name) : name(std::move(name)) {}

    void OnHit(std::vector<std::string>& heard) override { Hear(heard); }
    void OnLevelStart(std::vector<std::string>& heard) override { Hear(heard); }

    void Hear(std::vector<std::string>& heard) {
        heard.push_back(name);
        // The name is written before the hook runs, so a listener that removes itself still shows
        // up in `heard`. An empty hook is skipped, which is how assigning nullptr switches it off.
        if (onHeard) onHeard();
    }

    std::string name;
    std::function<void()> onHeard;
};

class Target : public EnhanceUnitEntity<IHitCallback> {};

class StageOwner : public PowerCallback<IStageCallback> {};

std::vector<std::string> Names(const std::vector<Ref<IHitCallback>>& listeners) {
    std::vector<std::string> names;
    names.reserve(listeners.size());
    for (const auto& listener : listeners)
        names.push_back(dynamic_cast<Listener&>(*listener).name);
    return names;
}

TEST(UnitListenersTest, OwnersWalkBackwardAndSafeWalksDeferRemovals) {
    const auto unit = Make<Target>();
    const auto a = Make<Listener>("A");
    const auto b = Make<Listener>("B");
    const auto c = Make<Listener>("C");
    for (const auto& listener : {a, b, c})
        unit->Regist(listener.get());

    std::vector<std::string> heard;
    // B removes itself at index 1 of a walk from 2 down to 0. Only C moves, and it has been heard,
    // so A is still found at index 0.
    b->onHeard = [&] { unit->Deregist(b.get()); };
    unit->NotifyBackward(&IHitCallback::OnHit, heard);
    EXPECT_THAT(heard, ElementsAre("C", "B", "A"));
    EXPECT_THAT(Names(unit->m_allRegistedCB), ElementsAre("A", "C")) << "an owner's walk removes at once";

    // B goes back in at the end, so the list is now A, C, B.
    unit->Regist(b.get());
    heard.clear();
    a->onHeard = [&] { unit->Deregist(c.get()); };
    // Left in place, B's hook from the first walk would remove B here too, and the last check
    // expects B to stay.
    b->onHeard = nullptr;
    unit->SafeFor([&heard](IHitCallback& listener) { listener.OnHit(heard); });
    EXPECT_THAT(heard, ElementsAre("A", "C", "B")) << "C stays listed until the walk ends";
    EXPECT_THAT(Names(unit->m_allRegistedCB), ElementsAre("A", "B"));
}

TEST(UnitListenersTest, MistakesAreLogged) {
    const auto unit = Make<Target>();
    const auto a = Make<Listener>("A");
    LogCapture log;
    unit->Regist(a.get());
    unit->Regist(a.get());
    unit->Deregist(a.get());
    unit->Deregist(a.get());
    // The second Regist must not add another entry. If it did, both Deregist calls would find one
    // and the missing registration would not be logged.
    EXPECT_EQ(log.Count("重复注册"), 1);
    EXPECT_EQ(log.Count("没注册过！"), 1);
    EXPECT_TRUE(unit->m_allRegistedCB.empty());
}

TEST(CallbackListTest, ForwardWalkSeesChangesAndBackwardWalkIsUndisturbed) {
    const auto owner = Make<StageOwner>();
    const auto a = Make<Listener>("A");
    const auto b = Make<Listener>("B");
    const auto c = Make<Listener>("C");
    const auto late = Make<Listener>("late");
    for (const auto& listener : {a, b, c})
        owner->Regist<IStageCallback>(listener.get());
    CallbackList<IStageCallback>& listeners = owner->Get<IStageCallback>();

    std::vector<std::string> heard;
    // A removes itself at index 0, which leaves B, C, and adds late behind them. The walk goes on
    // at index 1, which is now C, and then reaches late at index 2.
    a->onHeard = [&] {
        owner->Deregist<IStageCallback>(a.get());
        owner->Regist<IStageCallback>(late.get());
    };
    listeners.NotifyForward(&IStageCallback::OnLevelStart, heard);
    EXPECT_THAT(heard, ElementsAre("A", "C", "late")) << "B moved into A's place after it was passed";

    heard.clear();
    // The list is B, C, late. C leaves at index 1, late moves down into its place, and index 0 is
    // still B.
    c->onHeard = [&] { owner->Deregist<IStageCallback>(c.get()); };
    listeners.NotifyBackward(&IStageCallback::OnLevelStart, heard);
    EXPECT_THAT(heard, ElementsAre("late", "C", "B"));
    EXPECT_EQ(listeners.Count(), 2);
    EXPECT_EQ(dynamic_cast<Listener*>(listeners[0])->name, "B");
}

TEST(CallbackListTest, MistakesAreLoggedOrThrown) {
    const auto owner = Make<StageOwner>();
    const auto a = Make<Listener>("A");
    LogCapture log;
    owner->Regist<IStageCallback>(a.get());
    owner->Regist<IStageCallback>(a.get());
    EXPECT_EQ(log.Count("重复添加了: "), 1);
    // Listener does not implement ICoinCallback, yet neither call throws: an interface the owner
    // does not know is logged, once for each call.
    owner->Regist<ICoinCallback>(a.get());
    owner->Deregist<ICoinCallback>(a.get());
    EXPECT_EQ(log.Count("注册了一个不存在的接口: "), 2);
    EXPECT_EQ(owner->Get<IStageCallback>().Count(), 1);

    owner->Deregist<IStageCallback>(a.get());
    owner->Deregist<IStageCallback>(a.get());
    // The three are the doubled registration and the two calls with the unknown interface.
    EXPECT_EQ(log.Failures().size(), 3u) << "removing what is not listed is silent";
    EXPECT_THROW(owner->Get<ICoinCallback>(), std::out_of_range);

    class CoinOnly : public Object, public ICoinCallback {
        void OnCoins(std::vector<std::string>& /*heard*/) override {}
    };
    const auto coins = Make<CoinOnly>();
    EXPECT_THROW(owner->Regist<IStageCallback>(coins.get()), std::bad_cast);
}

}  // namespace
}  // namespace OrvixLogic
