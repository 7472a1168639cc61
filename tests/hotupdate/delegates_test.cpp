/*
 * Lets a Lua module fill the function fields of a RoleData and then calls them from C++, as the
 * game would. Requests print their arguments, which come back through the captured log; getters
 * return limit values that are compared directly; one request raises an error that must arrive as
 * a ScriptError.
 */
#include <cstdint>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/role_data.h"
#include "platform/core/log_sink.h"
#include "platform/script/script_error.h"
#include "support/log_capture.h"
#include "support/test_module.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

// The role's requests and getters are module functions of the listed kinds: the game's call reaches them with its
// arguments unchanged, the getters' results come back whole, and a module error reaches the game's caller.
TEST(ModuleDelegates, TheRolesRequestsAndGettersAreModuleFunctions) {
    // Has to exist before the module prints, since the lines are read from it at the end.
    LogCapture log;
    StartModule(R"(
        local function Say(...) print(table.concat({...}, " ")) end
        function App:Fill(role)
            role.reqMergeWeapon = function(quality, mapLevel) Say("merge", quality, mapLevel) end
            role.reqUseSkill = function(skillId, mapLevel) Say("skill", skillId, mapLevel) end
            role.reqUpLevelWeapon = function(uid, towerId, level, mapLevel)
                Say("upgrade", tostring(UInt64(uid)), towerId, level, mapLevel)
            end
            role.ntfSycnStageInfo = function(mapLevel, level, exp) Say("stage", mapLevel, level, tostring(UInt64(exp))) end
            role.reqUpLevelArtifact = function(relicId, levels) Say("relic", relicId, levels) end
            role.server_ms_time = function() return 1700000000123 end
            role.diamond = function() return 4294967295 end
            role.reqReborn = function(mapId, mapLevel) error("no rebirth on map " .. mapId) end
        end)");
    const Ref<RoleData> role = Make<RoleData>();
    CallModule("Fill", {role});

    role->reqMergeWeapon(-3, 7);
    role->reqUseSkill(255, 1);
    role->reqUpLevelWeapon(std::numeric_limits<std::uint64_t>::max(), 4, 30, 2);
    // 2^53 + 1, the first whole number that a double cannot hold.
    role->ntfSycnStageInfo(12, 5, 9'007'199'254'740'993);
    role->reqUpLevelArtifact(-1, 10);

    // Matches the whole list in call order, so a lost, repeated or additional line at this level
    // fails too.
    EXPECT_THAT(log.Lines(LogLevel::Info),
                ElementsAre("merge -3 7", "skill 255 1", "upgrade 18446744073709551615 4 30 2",
                            "stage 12 5 9007199254740993", "relic -1 10"));
    EXPECT_EQ(role->server_ms_time(), 1'700'000'000'123);
    // The largest 32-bit value without a sign; squeezed through a signed 32-bit integer it would
    // turn into -1.
    EXPECT_EQ(role->diamond(), std::numeric_limits<std::uint32_t>::max());
    EXPECT_THAT([&] { role->reqReborn(3, 1); },
                ThrowsMessage<ScriptError>(HasSubstr("main.lua:13: no rebirth on map 3")));
}

}  // namespace
