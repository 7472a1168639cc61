/*
 * Checks the slots that let a callable take over a reflected operation or run after a constructor.
 * A case finds a slot by class and name through Replace, fills it with a lambda, then calls the
 * ordinary C++ methods and compares what they return or leave behind. The lambda gets a signature
 * and the argument list, where index 0 is the object itself and the declared parameters begin at
 * index 1. Since slots are looked up on the class, a filling is not tied to the one machine that a
 * case builds.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixture/machine.h"
#include "weave/reflection_support.h"

namespace {

using namespace reflection;
using Works::Machine;

// Throws with the slot's name when the class has none, so a misspelt name ends the case instead of
// dereferencing null. The returned reference lets a case empty the slot or ask for its form.
Slot& Replace(const char* slotName, ErasedFunction replacement, const char* className = "Works.Machine") {
    Slot* slot = ClassNamed(className).FindSlot(slotName);
    if (!slot) throw std::runtime_error(slotName);
    slot->Fill(std::make_shared<FakeCallable>(std::move(replacement)));
    return *slot;
}

template <class T>
ErasedFunction Returning(T value) {
    // The value is captured by copy because the callable outlives this call; each invocation boxes
    // it anew.
    return [value](auto&, auto) { return Boxed(value); };
}

TEST(Slots, ReplaceAnOperationAlsoForCallsFromItsOwnFileUntilEmptied) {
    const auto machine = Make<Machine>();
    Slot& slot = Replace("__Hotfix_Twice", [](auto&, Arguments values) { return Boxed(ValueAt<int>(values[0]) + 1); });
    // Two passes through the replacement give 5 + 1 + 1 = 7, where the native doubling gives 5 * 2
    // * 2 = 20.
    EXPECT_EQ(machine->Quadruple(5), 7);
    EXPECT_EQ(slot.Form(), SlotForm::Plain);

    slot.Fill(nullptr);
    EXPECT_EQ(machine->Quadruple(5), 20);
}

TEST(Slots, NumberOverloadsByParameterCountThenByTypeNames) {
    const auto machine = Make<Machine>();
    for (const char* name : {"__Hotfix_SetValue_0", "__Hotfix_SetValue_1", "__Hotfix_SetValue_2"}) {
        // Each round replaces one overload but calls all three, so the position of "replaced;" in
        // the history shows which overload the number stands for.
        Slot& slot = Replace(name, [](auto&, Arguments values) {
            ValueAt<Machine>(values[0]).m_history += "replaced;";
            return nullptr;
        });
        machine->SetValue(1.f);
        machine->SetValue(2, 3);
        machine->SetValue(4.f, 5.f);
        // Without emptying the slot here, the next round would have two overloads replaced at
        // once.
        slot.Fill(nullptr);
    }
    // Number 0 is the overload with one parameter; of the two with a pair, the ints take 1 and the
    // floats 2.
    EXPECT_EQ(machine->m_history,
              "replaced;ints 2 3;floats 4 5;"
              "float 1;replaced;floats 4 5;"
              "float 1;ints 2 3;replaced;");
    // An overloaded operation has no slot under its bare name.
    EXPECT_EQ(ClassNamed("Works.Machine").FindSlot("__Hotfix_SetValue"), nullptr);
}

TEST(Slots, OfInlineAccessorsAnswerToTheirPropertyNames) {
    const auto machine = Make<Machine>();
    // The return type is spelled out because a body that only throws would be deduced as void.
    Replace("__Hotfix_set_Speed", [](auto&, auto) -> Box { throw std::runtime_error("refused"); });
    EXPECT_THROW(machine->SetSpeed(5), std::runtime_error);
    // The exception reached the caller and the native setter did not run, so the initial speed
    // remains.
    EXPECT_EQ(machine->Speed(), 1);

    Replace("__Hotfix_get_Speed", Returning(99));
    EXPECT_EQ(machine->Speed(), 99);
}

TEST(Slots, KeepAResultThatTheCallerGetsByReferenceOrAsAView) {
    const auto machine = Make<Machine>();
    // A hundred characters are more than common std::string implementations hold inside the
    // object, so the text lies on the heap and a result that was not kept would leave the
    // reference and the view dangling.
    const std::string longText(100, 'x');
    Replace("__Hotfix_Name", Returning(longText));
    Replace("__Hotfix_Label", Returning(longText + "y"));

    const std::string& first = machine->Name();
    const std::string_view label = machine->Label();
    EXPECT_EQ(machine->Name(), first);
    EXPECT_EQ(label, longText + "y");
}

TEST(Slots, TakeTheListFormForOutParametersAndStructs) {
    const auto machine = Make<Machine>();
    const Slot& halve = Replace("__Hotfix_TryHalve", [](const Signature& signature, Arguments values) {
        // Writing through index 2 reaches the caller's variable: 3 comes in at index 1 and half
        // becomes -3. The parameters in the signature are indexed like the values, so index 2 is
        // the out parameter there too.
        ValueAt<int>(values[2]) = -ValueAt<int>(values[1]);
        return Boxed(signature.parameters[2].passing == Passing::Out);
    });
    const Slot& moved = Replace("__Hotfix_Moved", [](auto&, Arguments values) {
        // The enum arrives as its own type and is used as a number: Busy counts as 7, which turns
        // {1, 0, 0} into {7, 0, 0}.
        return Boxed(ValueAt<Vector3>(values[1]) * static_cast<float>(ValueAt<Machine::EMode>(values[2])));
    });

    int half = 0;
    EXPECT_TRUE(machine->TryHalve(3, half));
    EXPECT_EQ(half, -3);
    EXPECT_EQ(machine->Moved({1, 0, 0}, Machine::EMode::Busy), (Vector3{7, 0, 0}));
    EXPECT_EQ(halve.Form(), SlotForm::List);
    EXPECT_EQ(moved.Form(), SlotForm::List);
}

TEST(Slots, OfConstructorsRunAfterTheBodyHoweverItEndsAndSeeTheArguments) {
    std::string seen;
    const auto note = [&](const Signature& signature, Arguments values) {
        seen += ValueAt<Machine>(values[0]).m_history;
        // The object counts as a parameter, so a size above 1 means that the constructor was given
        // something, here the name.
        seen += signature.parameters.size() > 1 ? ValueAt<std::string>(values[1]) + " " : "plain ";
        return nullptr;
    };
    Replace("_c__Hotfix_ctor_0", note);
    Replace("_c__Hotfix_ctor_1", note);
    Replace("_c__Hotfix_ctor", note, "Works.Press");

    EXPECT_EQ(Make<Machine>("lathe", 2)->Name(), "lathe");
    Make<Machine>("early", 0);
    Make<Works::Press>();
    // "made;lathe " comes from the first machine. The second has no "made;" in its history, yet
    // its slot still ran. The press adds "plain " twice, once for its base's constructor and once
    // for its own.
    EXPECT_EQ(seen, "made;lathe early plain plain ");
}

TEST(Slots, OfConstructorsThatTheCompilerWritesTakeNoRoomInTheirClasses) {
    // Has the same two doubles on the same base but no slots, so equal sizes mean that the slots
    // add nothing to each object.
    struct PlainGear : Object {
        double weight = 1;
        double radius = 2;
    };
    EXPECT_EQ(sizeof(Works::Gear), sizeof(PlainGear));

    std::string seen;
    Replace(
        "_c__Hotfix_ctor",
        [&](auto&, Arguments values) {
            seen += std::to_string(static_cast<int>(ValueAt<Works::Part>(values[0]).m_weight)) + " ";
            return nullptr;
        },
        "Works.Part");
    Replace(
        "_c__Hotfix_ctor",
        [&](auto&, Arguments values) {
            seen += std::to_string(static_cast<int>(ValueAt<Works::Gear>(values[0]).m_radius));
            return nullptr;
        },
        "Works.Gear");
    Make<Works::Gear>();
    // The base's slot runs first and sees weight 1, then the derived one sees radius 2. The casts
    // to int keep to_string from adding decimals.
    EXPECT_EQ(seen, "1 2");
}

TEST(Slots, OfARoutineAreTestedWhenItIsCalledNotWhenItRuns) {
    const auto machine = Make<Machine>();
    // Obtained while the slot is still empty, so stepping it below runs the native body although
    // the slot has been filled by then.
    const Routine own = machine->Run("ran;");
    Replace("__Hotfix_Run", Returning(Routine()));

    // The replacement hands back an empty routine, which tests as false, and "replaced;" does not
    // reach the history.
    EXPECT_FALSE(machine->Run("replaced;"));
    while (own.Step()) {
    }
    EXPECT_EQ(machine->m_history, "ran;");
}

TEST(Slots, OfGenericOperationsAreToldTheTypesOfEachCall) {
    const auto machine = Make<Machine>();
    const Slot& largest = Replace("__Hotfix_Largest", [](const Signature& signature, Arguments values) {
        // The type at index 1 is that of the current call, int and then std::string, so one
        // callable can copy either. It returns the first argument, hence 1 rather than the larger
        // 2.
        return signature.parameters[1].type->Copy(values[1]);
    });
    EXPECT_EQ(machine->Largest(1, 2), 1);
    EXPECT_EQ(machine->Largest<std::string>("a", "b"), "a");
    EXPECT_EQ(largest.Form(), SlotForm::List);

    Any put;
    const auto keep = [&](const Signature& signature, Arguments values) {
        put = ToAny(*signature.parameters[1].type, values[1]);
        return nullptr;
    };
    Replace("__Hotfix_Put", keep, "Works.Shelf");
    Works::Depot::Instance().m_machines.Put(machine);
    EXPECT_EQ(put.AsObject<Machine>(), machine);
    // The replacement took the machine into put and the native body did not run, so the shelf
    // stays empty.
    EXPECT_EQ(Works::Depot::Instance().m_machines.Count(), 0);
}

TEST(Slots, LeaveEveryLineWhereItWas) {
    EXPECT_EQ(Make<Machine>()->SourceLine(), 52);
}

}  // namespace
