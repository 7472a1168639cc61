/*
 * Checks that UIManager's static calls arrive as methods of the same name in a Lua module, with
 * their arguments' types kept. The tests start a small module or connect a recorder first, make
 * the calls, and then compare the log or the recorded requests in order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/config_ui.h"
#include "presentation/ui_manager.h"
#include "support/log_capture.h"
#include "support/test_module.h"
#include "support/ui_requests.h"

using OrvixLogic::UIManager;
using testing::ElementsAre;
using testing::StartsWith;
using enum UIManager::NetworkOpStatic;

TEST(UIManager, EachRequestReachesTheModulesMethodOfItsName) {
    LogCapture log;
    // Each method prints its name and its plain arguments, and calls an argument that is a
    // callback at once, so a callback leaves no word in the line.
    StartModule(R"(
        for _, name in ipairs{"ShowBreakMask", "ShowTipMask", "ShowCustomMask", "HideMask", "ShowMessageTip", "ShowMessage",
                              "ShowMessageTipByLocalizeId", "ShowPriceMessage", "ShowErrorCode"} do
            App[name] = function(self, ...)
                local words = {name}
                for _, argument in ipairs{...} do
                    if type(argument) == "userdata" then argument() else words[#words + 1] = argument end
                end
                print(table.concat(words, " "))
            end
        end)");
    int confirmed = 0;
    const Action confirm = [&] { ++confirmed; };

    UIManager::ShowBreakMask(Pet);
    UIManager::ShowTipMask(Science);
    UIManager::ShowCustomMask(Inventory, 2, confirm);
    UIManager::HideMask(Reborn);
    UIManager::ShowMessageTip("tip");
    UIManager::ShowMessage("title", "text", confirm);
    // Larger than a signed 32-bit number can hold, so it would come out negative if it were passed
    // as one.
    ShowLocalizedTip(4000000000);
    UIManager::ShowPriceMessage("title", "text", -1, nullptr);
    UIManager::ShowErrorCode(0);

    EXPECT_THAT(log.Lines(),
                ElementsAre("ShowBreakMask 1004", "ShowTipMask 1006", "ShowCustomMask 1001 2.0", "HideMask 1003",
                            "ShowMessageTip tip", "ShowMessage title text", "ShowMessageTipByLocalizeId 4000000000",
                            "ShowPriceMessage title text -1", "ShowErrorCode 0"));
    // Two requests were given the callback; the third that takes one got null.
    EXPECT_EQ(confirmed, 2);
}

TEST(UIManager, SignedUnsignedAndRealArgumentsStayApart) {
    const Ref<UiRequests> ui = UiRequests::Connect();

    UIManager::ShowCustomMask(BossPass, 1, nullptr);
    // The 1 is written as an integer but must arrive as a real number, while the mask's number
    // stays an integer.
    EXPECT_TRUE(ui->lastArguments.at(0).Get<int>() && ui->lastArguments.at(1).Get<float>());
    UIManager::ShowErrorCode(7);
    EXPECT_TRUE(ui->lastArguments.at(0).Get<std::uint32_t>());
    EXPECT_THAT(ui->Take(), ElementsAre("ShowCustomMask(1002, 1, action)", "ShowErrorCode(7)"));
}

TEST(UIManager, AMissingOrFailingMethodIsLoggedAndNeverThrown) {
    LogCapture log;
    // Called before the module starts and again after it; the two calls together leave one line in
    // the log.
    UIManager::HideMask(Pet);
    StartModule("function App:ShowErrorCode(code) error('no popup') end");

    UIManager::HideMask(Pet);
    UIManager::ShowErrorCode(1);

    EXPECT_THAT(
        log.Lines(),
        ElementsAre(
            "type:OrvixHot.OrvixHotFixApp field:HideMask not find!",
            StartsWith("InvokeMethodReturn type:OrvixHot.OrvixHotFixApp name:ShowErrorCode\nmain.lua:1: no popup")));
}

TEST(UIManager, TheConfigurationReadsTextsFromTheModule) {
    // Without a module the text is empty rather than an error.
    EXPECT_EQ(LocalizedText(5), "");

    RunInModule("OrvixLogic.UIManager.GetTransStrByID = function(id) return 'text ' .. id end");

    EXPECT_EQ(LocalizedText(5), "text 5");
}
