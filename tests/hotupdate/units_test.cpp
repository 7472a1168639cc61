/*
 * Tests units and components whose behaviour is written in the module, and how they work with the
 * native classes they extend. The Lua parts note their calls in a shared list, and a test compares
 * the joined list with the expected order. One test drives units from Lua, the other begins with a
 * component made in C++ that receives its module object later.
 */
#include <algorithm>
#include <string_view>

#include <gtest/gtest.h>

#include "battle/unit_component.h"
#include "battle/unit_entity.h"
#include "platform/reflection/adaptor.h"
#include "support/test_module.h"

namespace {

using OrvixLogic::UnitComponent;
using OrvixLogic::UnitEntity;

// Said returns the notes so far, joined by commas, and empties the list, so a check covers what
// happened since the previous one. Quiet defines no operations of its own, while Loud has Update
// and OnDestroy.
const std::string PARTS = R"(
    local said = {}
    local function Say(text) said[#said + 1] = text end
    local function Said() local text = table.concat(said, ", ") said = {} return text end
    local Part = class("Test.Part", OrvixLogic.UnitComponent)
    function Part:ctor(name) self.name = name end
    function Part:Awake() Say(self.name .. " awake") end
    function Part:Start() Say(self.name .. " start") end
    function Part:Update(deltaTime, gameSpeed) Say(self.name .. " update") end
    function Part:OnDestroy() Say(self.name .. " destroy") end
    local Quiet = class("Test.Quiet", OrvixLogic.UnitEntity)
    local Loud = class("Test.Loud", OrvixLogic.UnitEntity)
    function Loud:Update(deltaTime, gameSpeed) Say(("unit update %s at %s"):format(deltaTime, gameSpeed)) end
    function Loud:OnDestroy() Say("unit destroy") end
)";

// A module unit's own operations run before its components' ones, and one without them still drives its components.
TEST(ModuleUnits, RunBeforeTheirComponentsAndLeaveTheRestToThem) {
    // Quiet shows that a unit without an Update still updates its components. For Loud, the bare
    // Said() throws away the awake notes. The speed goes in as 2 and is noted as 2.0, because it
    // passes through a native float. The second Destroy must add nothing.
    RunInModule(R"(
        local quiet = Quiet()
        quiet:AddComponentObject(Part("a"))
        quiet:StartComponent()
        quiet:OnUpdate(0.5, 2)
        assert(Said() == "a awake, a start, a update", "a unit without them")

        local loud = Loud()
        loud:RegisterBeforeDestroyCallback(function() Say("before destroy") end)
        loud:AddComponentObject(Part("b"))
        loud:AddComponentObject(Part("c"))
        Said()
        loud:OnUpdate(0.5, 2)
        assert(Said() == "unit update 0.5 at 2.0, b update, c update", "an update")
        loud:Destroy()
        loud:Destroy()
        assert(Said() == "before destroy, unit destroy, b destroy, c destroy", "one destroy"))",
                PARTS);
}

// A component that generic game code makes has no module object at first: its native `Awake` does nothing, and the
// first `Awake` after the module attaches its object is forwarded.
TEST(ModuleUnits, AComponentMadeByTheGameWakesOnceItsObjectIsAttached) {
    StartModule(PARTS + R"(
        function App:Attach(component)
            assert(Said() == "", "the native awake does nothing")
            attach(component, Part, "late")
            component:Awake()
            assert(Said() == "late awake")
        end)");
    const auto factories = reflection::AdaptorFactories();
    // Searches by the adaptor's name and compares text, not pointers. The list holds pointers,
    // hence the double dereference below.
    const auto factory =
        std::ranges::find(factories, std::string_view("UnitComponentAdapter"), &reflection::AdaptorFactory::name);
    ASSERT_NE(factory, factories.end());
    // makeEmpty gives a component with no module object behind it, as generic game code would.
    const Ref<UnitComponent> component = As<UnitComponent>((*factory)->makeEmpty());
    const Ref<UnitEntity> unit = Make<UnitEntity>();

    // Adding the component wakes it while it has no module object; Attach checks that nothing was
    // noted.
    unit->AddComponentObject(component);

    // Attach gives the component a Part named "late" and calls Awake again, which now reaches the
    // Lua code.
    CallModule("Attach", {component});
}

}  // namespace
