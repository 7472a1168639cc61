/*
 * Checks how adaptors let native code call a module object through native interfaces and classes.
 * A fake module object stands behind each adaptor and records lookups and calls, so the tests can
 * tell a cached lookup from a new one and a forwarded call from one that was dropped.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixture/machine.h"
#include "platform/reflection/adaptor.h"
#include "platform/reflection/named_method.h"
#include "weave/reflection_support.h"

namespace {

using namespace reflection;
using namespace Works;

/// A module object that has `OnVisit` and `Audit`, and notes what it is asked.
class FakeModuleObject final : public ModuleObject {
public:
    TypeId DynamicType() const override { return TypeId::OfModuleClass("Hot.Guest"); }

    // Notes the name and parameter count, as in "OnVisit/2", or "/any" when no count is given.
    // Names other than the two known ones return null, which is how a missing method is played.
    Ref<ModuleMethod> FindMethod(std::string_view name, std::optional<std::size_t> parameterCount) override {
        lookups.push_back(std::string(name) + "/" + (parameterCount ? std::to_string(*parameterCount) : "any"));
        return name == "OnVisit" || name == "Audit" ? std::make_shared<ModuleMethod>() : nullptr;
    }

    // Only a call with an int result touches its arguments: it takes the first as a vector of
    // ints, appends 5 and returns 77. Other calls are just counted.
    Box Invoke(ModuleMethod&, const Signature& signature, Arguments arguments) override {
        ++calls;
        if (signature.result.type->kind != Kind::Int32) return nullptr;
        ValueAt<std::vector<int>>(arguments[0]).push_back(5);
        return Boxed(77);
    }

    std::vector<std::string> lookups;
    int calls = 0;
};

const AdaptorFactory& Factory(std::string_view name) {
    for (const AdaptorFactory* factory : AdaptorFactories()) {
        if (factory->name == name) return *factory;
    }
    throw std::runtime_error(std::string(name));
}

// Two rounds make four calls but only two lookups, so the missing `OnLeave` is remembered as well.
// The two counted calls are both `OnVisit`.
TEST(Adaptors, LookEachMethodUpOnceAndDoNothingForAMissingOne) {
    const auto guest = Make<FakeModuleObject>();
    const auto visitor = As<IVisitor>(Factory("IVisitorAdaptor").Make(guest));

    for (int round = 0; round < 2; ++round) {
        visitor->OnVisit(*Make<Machine>(), 1);
        visitor->OnLeave();
    }
    EXPECT_THAT(guest->lookups, testing::ElementsAre("OnVisit/2", "OnLeave/0"));
    EXPECT_EQ(guest->calls, 2);
    EXPECT_EQ(ObjectOf(visitor.get())->DynamicType().FullName(), "Hot.Guest");
}

TEST(Adaptors, OfAClassWaitForTheirModuleObjectAndLeaveExceptedOperationsAlone) {
    const auto guest = Make<FakeModuleObject>();
    const Ref<Adaptor> adaptor = Factory("MachineAdapter").makeEmpty();
    const auto machine = As<Machine>(adaptor);

    // No module object is set yet, so this call leaves no lookup; the single "Start/0" comes from
    // the second call.
    machine->Start();
    adaptor->SetModuleObject(guest);
    machine->Start();

    // `Describe` answers with the machine's own text and is never looked up in the module object.
    EXPECT_EQ(machine->Describe(), "machine");
    EXPECT_EQ(machine->m_history, "");
    EXPECT_THAT(guest->lookups, testing::ElementsAre("Start/0"));
}

TEST(Adaptors, OfOneModuleObjectAreOneObjectThroughEveryInterface) {
    const auto guest = Make<FakeModuleObject>();
    Ref<Adaptor> adaptor = Factory("MachineAdapter").Make(guest);
    EXPECT_EQ(As<IAuditor>(adaptor), nullptr);
    adaptor->AddFacet(Factory("IVisitorAdaptor"));
    adaptor->AddFacet(Factory("IAuditorAdaptor"));
    Machine* const machine = As<Machine>(adaptor.get());

    const Ref<IAuditor> auditor = Share(As<IAuditor>(As<IVisitor>(machine)));
    // From here on `auditor` alone must keep the whole object alive, although it points at just
    // one facet.
    adaptor = nullptr;

    std::vector<int> entries;
    EXPECT_EQ(auditor->Audit(entries), 77);
    EXPECT_THAT(entries, testing::ElementsAre(5));
    EXPECT_EQ(ObjectOf(auditor.get()), machine);
    EXPECT_EQ(Any(auditor).AsObject<Machine>().get(), machine);
    EXPECT_EQ(Unwrap(Any(auditor).AsObject()), guest);
}

TEST(Adaptors, PassACallByNameToTheModuleObject) {
    const auto guest = Make<FakeModuleObject>();
    const Ref<Adaptor> adaptor = Factory("IVisitorAdaptor").Make(guest);
    Object& object = adaptor->WholeObject();

    // The lookup by name follows what the module object has: `OnVisit` is found and forwarded,
    // `OnLeave` is not found at all.
    NamedMethod::Find(object, "OnVisit").value().Invoke(object, std::vector<Any>{1, "two"});

    EXPECT_EQ(guest->calls, 1);
    EXPECT_FALSE(NamedMethod::Find(object, "OnLeave"));
}

}  // namespace
