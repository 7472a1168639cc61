// The boot texts of `CommonMethodStatic`, which its header declares for the whole game.

#include <string>

#include <fmt/format.h>

#include "framework/common_method_static.h"
#include "framework/logging/odebug.h"
#include "platform/storage/preferences.h"

namespace OrvixLogic {
namespace {

constexpr std::string_view LANGUAGE_KEY = "LocalizationLanguage";
// The ids of the table must span less than this, or an English entry would land on the id of a
// Chinese one.
constexpr int ENGLISH_OFFSET = 1000;  ///< An English text's id is the Chinese one's plus this.

struct BootText {
    int id;
    std::string_view chinese;
    std::string_view english;
};

// `InitTextStrDic` files each row under two ids. A placeholder such as {0} is stored as written,
// and `GetStr` returns it unfilled, so the caller has to put the value in.
constexpr BootText BOOT_TEXTS[] = {
    {1001, "网络连接失败，请检查您的网络链接后重试",
     "Network connection error, please check your network status and try again"},
    {1002, "更新资源发生错误，请检查网络之后重试。",
     "An error occurs while updating. Please check your network and try again."},
    {1003, "下载耗时：{0}秒\n", "Download time: {0} seconds"},
    {1004, "准备更新", "Getting Ready to update"},
    {1005, "检查版本信息", "Checking version info"},
    {1006, "Zip版本信息", "Zip version information"},
    {1007, "Zip下载", "downloading ZIP files"},
    {1008, "检查资源列表", "Checking resource list"},
    {1009, "解压", "Unzip"},
    {1010, "正在下载更新文件......", "Downloading update files ..."},
    {1011, "加载资源中，不消耗流量", "Loading local resource"},
    {1012, "确定", "Confirm"},
    {1013, "当前版本过低，请去应用商店更新", "Version is too low, please go to the app store to update"},
    {1014, "正在获取服务器基本信息", "Waiting for server response"},
};

}  // namespace

// With no saved choice the language is Chinese, and the saved English value switches it off. Any
// other saved value leaves the flag as it was.
void CommonMethodStatic::LoadLocalLanguageSet() {
    if (!Preferences::Has(LANGUAGE_KEY)) {
        s_bIsChinese = true;
    } else if (Preferences::GetInt(LANGUAGE_KEY) == ENGLISH_ENUM_VALUE) {
        s_bIsChinese = false;
    }
}

void CommonMethodStatic::InitTextStrDic() {
    // `emplace` does not replace an existing entry, so the old texts must go first for a second
    // call to take effect.
    m_textStrDic.clear();
    for (const BootText& text : BOOT_TEXTS) {
        m_textStrDic.emplace(text.id, text.chinese);
        // The row 1012 is stored as 1012 for "确定" and as 2012 for "Confirm".
        m_textStrDic.emplace(text.id + ENGLISH_OFFSET, text.english);
    }
}

std::string CommonMethodStatic::GetStr(int textID) {
    // Callers pass the Chinese id in either language: 1004 looks up 1004 in Chinese and 2004 in
    // English. The flag is read on each call, so a language switch needs no rebuild of the table,
    // but `InitTextStrDic` must have run before.
    const int id = s_bIsChinese ? textID : textID + ENGLISH_OFFSET;
    if (const auto found = m_textStrDic.find(id); found != m_textStrDic.end()) return found->second;
    // The log names the id that was looked up, so a missing 1020 is reported as 2020 in English.
    // The caller gets an empty string and carries on.
    ODebug::LogError(fmt::format("OrvixLogic.CommonMethodStatic 没有textID {}", id), true);
    return {};
}

bool CommonMethodStatic::IsChinese() {
    return s_bIsChinese;
}

void CommonMethodStatic::SetIsChinese(bool chinese) {
    s_bIsChinese = chinese;
}

}  // namespace OrvixLogic
