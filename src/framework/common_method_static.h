#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/math/color.h"
#include "platform/text/date_time.h"

namespace OrvixLogic {

/// Functions that the whole game shares. The hot-update module knows them as one class, so all are declared here,
/// over forward declarations; each is defined in the earliest folder that has what it needs.
class CommonMethodStatic {
public:
    /// The server's timestamps count from here: the start of 1970 in UTC, as its clock reads eight hours ahead.
    static constexpr DateTime SERVER_EPOCH = {std::int64_t{8} * 3600 * 1'000'000};

    /// The opaque colour of "RRGGBB"; what follows is ignored. Throws `std::invalid_argument` for any other text.
    static Color HexToColor(std::string_view hex);

    /// Whole seconds since `SERVER_EPOCH`, truncated towards zero.
    static std::int64_t GetTimeStampByUTCTime(DateTime time);

    /// Without the characters outside the basic multilingual plane, which most emoji are.
    static std::string TrimEmoji(std::string_view text);

    // The boot's own texts, there before any table: ids 1001 to 1014 in Chinese, 1000 more in English.

    /// Reads the player's language from the preferences: 2 is English; no choice is Chinese, whatever the system's.
    static void LoadLocalLanguageSet();
    /// Fills the boot texts anew.
    static void InitTextStrDic();
    /// The text of a Chinese id in the chosen language. Empty, with an error line, when there is none.
    static std::string GetStr(int textID);
    /// True at start.
    static bool IsChinese();
    static void SetIsChinese(bool chinese);
};

}  // namespace OrvixLogic
