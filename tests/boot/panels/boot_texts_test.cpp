/*
 * Checks how the boot texts are looked up by id in Chinese or English. The language is state
 * shared by the whole process, so each test sets it before it reads a text.
 */
#include <gmock/gmock.h>

#include "framework/common_method_static.h"
#include "platform/storage/preferences.h"
#include "support/log_capture.h"

namespace {

using OrvixLogic::CommonMethodStatic;

TEST(BootTexts, TheLanguagePreferenceChoosesEnglishOnlyWithTwo) {
    CommonMethodStatic::InitTextStrDic();
    const std::string chinese = "当前版本过低，请去应用商店更新";
    const std::string english = "Version is too low, please go to the app store to update";
    for (const auto& [language, expected] : {std::pair{2, english}, {1, chinese}, {0, chinese}, {-1, chinese}}) {
        // Starting from Chinese, the English text for 2 can only come from the preference.
        CommonMethodStatic::SetIsChinese(true);
        Preferences::SetInt("LocalizationLanguage", language);
        CommonMethodStatic::LoadLocalLanguageSet();
        EXPECT_EQ(CommonMethodStatic::GetStr(1013), expected) << language;
    }

    Preferences::Remove("LocalizationLanguage");
    CommonMethodStatic::LoadLocalLanguageSet();
    EXPECT_EQ(CommonMethodStatic::GetStr(1013), chinese);
}

TEST(BootTexts, AnUnknownIdIsLoggedWithTheIdLookedUpAndGivesNothing) {
    const LogCapture log;
    CommonMethodStatic::InitTextStrDic();
    EXPECT_EQ(CommonMethodStatic::GetStr(1020), "");
    EXPECT_TRUE(log.Has("OrvixLogic.CommonMethodStatic 没有textID 1020"));

    CommonMethodStatic::SetIsChinese(false);
    EXPECT_EQ(CommonMethodStatic::GetStr(1020), "");
    // In English the id is looked up 1000 higher, so 1020 becomes 2020 and the log names that
    // number.
    EXPECT_TRUE(log.Has("没有textID 2020"));
    EXPECT_EQ(CommonMethodStatic::GetStr(1012), "Confirm");
}

}  // namespace
