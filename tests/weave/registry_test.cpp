/*
 * Checks the reflection registry against fixture classes: finding types, constructing objects,
 * calling operations, and reaching fields, containers, delegates and templates. Most tests look up
 * a class by name, take a member from it and work on it through plain addresses, then check the
 * result through the typed C++ object. The address handed over must therefore be that of the exact
 * type the member belongs to.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixture/machine.h"
#include "platform/reflection/named_method.h"
#include "weave/reflection_support.h"

namespace {

using namespace reflection;
using Works::Machine;

// `address` points into the instance or at a static, so a part of an instance must not outlive it.
struct Part {
    const Type& type;
    void* address;
};

// The field may belong to a base class, whose part of the object can start at another address;
// `Upcast` moves the pointer there before the field's own address is worked out. Statics are read
// with a null instance.
Part FieldOf(const Class& type, void* instance, const char* name) {
    const auto [owner, field] = type.FindField(name);
    if (!field) throw std::runtime_error(name);
    return {*field->type, field->Address(type.Upcast(instance, *owner))};
}

TEST(Registry, FindsTypesByNameByIdAndFromAnObject) {
    // Not known to the registry, so an instance of it is reported as `Works.Machine`, its nearest
    // registered base.
    class Unlisted : public Machine {};
    const Class& machine = ClassNamed("Works.Machine");

    EXPECT_EQ(FindClass(TypeId::Of<Machine>()), &machine);
    EXPECT_EQ(FindType("int"), &BuiltinType(Kind::Int32));
    EXPECT_EQ(FindType("Machine"), nullptr);
    EXPECT_EQ(InstanceOf(*Make<Works::Press>()).type, &ClassNamed("Works.Press"));
    EXPECT_EQ(InstanceOf(*Make<Unlisted>()).type, &machine);
    EXPECT_TRUE(ClassNamed("Works.Press").Is(ClassNamed("Object")));

    // The second enumerator has the value 7, so position and value must not be mixed up.
    const Enumerator& busy = FindType("Works.Machine+EMode")->As<EnumType>().enumerators[1];
    EXPECT_STREQ(busy.name, "Busy");
    EXPECT_EQ(busy.value, 7);
}

// The second constructor takes a name and a speed. With one argument the speed becomes 3, its
// default; with none the required name is missing and the call throws.
TEST(Registry, ConstructsAnObjectWithADefaultArgumentLeftOut) {
    const Operation& constructor = ClassNamed("Works.Machine").Constructors()[1];
    std::string name = "lathe";
    void* const arguments[] = {&name};

    const Box made = constructor.Construct(arguments, 1);

    const Ref<Machine> machine = Share(static_cast<Machine*>(made.get()));
    EXPECT_EQ(machine->Name(), "lathe");
    EXPECT_EQ(machine->Speed(), 3);
    EXPECT_STREQ(constructor.Parameters()[1].name, "speed");
    EXPECT_THROW(constructor.Construct(arguments, 0), std::logic_error);
}

// `Call` dispatches as a virtual call and reaches the override in `Press`, while `CallOwn` runs
// the body of the class that the operation was taken from.
TEST(Registry, CallsAnOverrideOrTheOwnBody) {
    const Ref<Machine> press = Make<Works::Press>();
    const Operation& describe = ClassNamed("Works.Machine").OwnOperations("Describe").front();
    void* const arguments[] = {press.get()};

    EXPECT_EQ(ValueAt<std::string>(describe.Call(arguments, 1).get()), "press of a machine");
    EXPECT_EQ(ValueAt<std::string>(describe.CallOwn(arguments, 1).get()), "machine");
}

TEST(Registry, ReachesPrivateFieldsStaticsAndContainers) {
    const Class& type = ClassNamed("Works.Press");
    const auto press = Make<Works::Press>();

    ValueAt<int>(FieldOf(type, press.get(), "m_speed").address) = 9;
    EXPECT_EQ(press->Speed(), 9);
    EXPECT_EQ(FieldOf(type, nullptr, "s_made").address, &Machine::s_made);
    EXPECT_EQ(ValueAt<int>(FieldOf(type, nullptr, "MAX_PARTS").address), 12);
    EXPECT_EQ(ValueAt<std::string_view>(FieldOf(type, nullptr, "MAKER").address), "Works");
    EXPECT_TRUE(type.FindField("MAX_PARTS").field->readOnly);

    const Part parts = FieldOf(type, press.get(), "m_parts");
    const auto& list = parts.type.As<ListType>();
    // `New` makes an empty element of the list's own element type, `set` points it at the gear,
    // and `insert` puts it at index 0. The test never names the element type itself.
    const Box element = list.element->New();
    list.element->As<PointerType>().set(element.get(), Make<Machine>("gear"));
    list.insert(parts.address, 0, element.get());
    EXPECT_EQ(press->m_parts.at(0)->Name(), "gear");

    const Part modes = FieldOf(type, press.get(), "m_modes");
    const std::string key = "night";
    const Machine::EMode mode = Machine::EMode::Busy;
    // Key and value go in by address, so their types must match the map's exactly.
    modes.type.As<MapType>().set(modes.address, &key, &mode);
    EXPECT_EQ(press->m_modes.at("night"), mode);
}

TEST(Registry, SetsDelegatesAndRemovesHandlersByTheirCallable) {
    const Class& type = ClassNamed("Works.Machine");
    const auto machine = Make<Machine>();
    const Part rating = FieldOf(type, machine.get(), "m_rating");
    rating.type.As<DelegateType>().set(
        rating.address, std::make_shared<FakeCallable>([](auto&, Arguments values) {
            // Arguments arrive as addresses in parameter order: 10 plus the length of "abc" gives
            // 13.
            return Boxed(ValueAt<int>(values[0]) + static_cast<int>(ValueAt<std::string>(values[1]).size()));
        }));
    EXPECT_EQ(machine->m_rating(10, "abc"), 13);

    float wear = 0;
    const auto callable = std::make_shared<FakeCallable>([&](auto&, Arguments values) {
        wear += ValueAt<float>(values[1]);
        return nullptr;
    });
    const Part event = FieldOf(type, machine.get(), "onWear");
    const auto& signal = event.type.As<SignalType>();
    // The first round adds a handler and raises the event, which brings `wear` to 0.5. The second
    // makes a new handler around the same callable, removes by it and raises again. Had removal
    // compared the handlers themselves, the old one would still run and `wear` would reach 1.
    for (const auto change : {signal.add, signal.remove}) {
        const Box handler = signal.handler->New();
        signal.handler->set(handler.get(), callable);
        change(event.address, handler.get());
        machine->onWear.Raise(*machine, 0.5f);
    }
    EXPECT_EQ(wear, 0.5f);
}

TEST(Registry, CallsTheMembersThatAnInstanceOfATemplateHas) {
    const Class& depot = ClassNamed("Works.Depot");
    // The box is gone after this line, but the pointer stays good because it is the address of the
    // singleton itself, as the next line checks.
    void* const instance = CallOperation(depot, "Instance").get();
    ASSERT_EQ(instance, &Works::Depot::Instance());

    const Part numbers = FieldOf(depot, instance, "m_numbers");
    auto& shelf = ValueAt<Works::Shelf<int>>(numbers.address);
    CallOperation(numbers.type.As<Class>(), "Put", shelf, 21);
    EXPECT_EQ(ValueAt<int>(CallOperation(numbers.type.As<Class>(), "Sum", shelf).get()), 42);
    // An operation can be listed for a template instance and still have no thunk, as `Sum` has
    // none for the shelf of machines. Check for null before calling such an operation.
    EXPECT_EQ(FieldOf(depot, instance, "m_machines").type.As<Class>().OwnOperations("Sum").front().thunk, nullptr);
}

TEST(Registry, ReachesTheMembersOfABaseThatIsAnInstanceOfATemplateWithSeveralArguments) {
    const Class& yard = ClassNamed("Works.Yard");
    const std::vector<const Operation*> put = yard.FindOperations("Put");
    ASSERT_EQ(put.size(), 1u);
    Works::Yard instance;
    int item = 21;
    // `Put` is declared by the base, so the first argument must be the address of that base within
    // the yard, not of the yard itself.
    void* const arguments[] = {yard.Upcast(&instance, *put[0]->owner), &item};
    put[0]->Call(arguments, 2);
    EXPECT_EQ(instance.Count(), 1);
}

TEST(Registry, GivesStructsTheirOperatorsAndThePlatformsFreeFunctions) {
    const Class& vector = ClassNamed("Vector3");
    Vector3 a{1, 2, 3};
    Vector3 b{1, 0, 1};

    EXPECT_EQ(ValueAt<Vector3>(CallOperation(vector, "operator+", a, b).get()), (Vector3{2, 2, 4}));
    // 1*1 + 2*0 + 3*1 = 4. `Dot` is found under the struct's name and takes both vectors as
    // ordinary arguments.
    EXPECT_EQ(ValueAt<float>(CallOperation(vector, "Dot", a, b).get()), 4);
    EXPECT_FALSE(vector.value.equal(&a, &b));
}

// Arguments are matched without conversion: a signed 7 does not pass for an unsigned one, an
// object does not pass where null did, and a missing argument is refused. The history at the end
// holds just the two good calls, so the refused ones never reached the method.
TEST(Registry, CallsAPrivateMethodByNameOnlyWithItsExactTypes) {
    const auto press = Make<Works::Press>();
    const auto order = NamedMethod::Find(*press, "OnOrder");
    ASSERT_TRUE(order);
    EXPECT_EQ(order->DeclaringType(), "Works.Machine");
    EXPECT_FALSE(NamedMethod::Find(*press, "OnNothing"));

    order->Invoke(*press, std::vector<Any>{7u, "rush", nullptr});
    NamedMethod::Find(*press, "SetValue")->Invoke(*press, std::vector<Any>{1.f, 2.f});
    EXPECT_THROW(order->Invoke(*press, std::vector<Any>{7, "rush", nullptr}), std::invalid_argument);
    EXPECT_THROW(order->Invoke(*press, std::vector<Any>{7u, "rush", press}), std::invalid_argument);
    EXPECT_THROW(order->Invoke(*press, std::vector<Any>{7u}), std::invalid_argument);
    EXPECT_EQ(press->m_history, "order 7 rush false;floats 1 2;");
}

}  // namespace
