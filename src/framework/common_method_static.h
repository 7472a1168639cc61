#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/text/date_time.h"

class Material;
class SceneObject;

namespace OrvixLogic {

/// Functions that the whole game shares. The hot-update module knows them as one class, so all are declared here,
/// over forward declarations; each is defined in the earliest folder that has what it needs.
class CommonMethodStatic {
public:
    /// The server's timestamps count from here: the start of 1970 in UTC, as its clock reads eight hours ahead.
    static constexpr DateTime SERVER_EPOCH = {std::int64_t{8} * 3600 * 1'000'000};

    /// The opaque colour of "RRGGBB"; what follows is ignored. Throws `std::invalid_argument` for any other text.
    static Color HexToColor(std::string_view hex);

    // Milliseconds of a map switch's cloud transitions, read as a switch begins: the maps swap after the close time,
    // the switch ends after the close and the open time. The module may change them.
    static constexpr int DEFAULT_CLOSE_CLOUD_TIME = 1500;
    static constexpr int DEFAULT_OPEN_CLOUD_TIME_LONG = 3800;
    static constexpr int DEFAULT_OPEN_CLOUD_TIME_SHORT = 3000;
    static inline int s_openCloudTime_long = DEFAULT_OPEN_CLOUD_TIME_LONG;    ///< After a rebirth.
    static inline int s_openCloudTime_short = DEFAULT_OPEN_CLOUD_TIME_SHORT;  ///< Into or out of a challenge.
    static inline int s_closeCloudTime = DEFAULT_CLOSE_CLOUD_TIME;

    // Loaded templates and materials by name, for the views. Emptied at a reset.
    static inline std::map<std::string, Ref<SceneObject>> s_effectPrefabMap;
    static inline std::map<std::string, Ref<Material>> s_matPrefabMap;
    static inline std::map<std::string, Ref<SceneObject>> s_monsterPrefabCacheMap;
    static inline std::map<std::string, Ref<SceneObject>> s_projectilePrefabCacheMap;
    static inline std::map<std::string, Ref<SceneObject>> s_towerPrefabCacheMap;  ///< Towers' and pets' models.
    static inline std::map<std::string, Ref<SceneObject>> s_summonPrefabCacheMap;
    static inline std::map<std::string, Ref<Material>> m_materialDic;  ///< The monsters' materials.

    /// The server's clock in whole seconds, from the logged-in role; throws `std::logic_error` before the first login.
    static int NowTimeStamp();
    /// The server's clock as its own local time.
    static DateTime Now();
    /// A server timestamp as the server's local time: seconds or milliseconds since `SERVER_EPOCH`.
    static DateTime GetUTCTimeByTimeStamp(int timeStamp);
    static DateTime GetUTCTimeByMSTimeStamp(std::int64_t timeMsStamp);
    /// Whole seconds since `SERVER_EPOCH`, truncated towards zero.
    static std::int64_t GetTimeStampByUTCTime(DateTime time);

    /// Without the characters outside the basic multilingual plane, which most emoji are.
    static std::string TrimEmoji(std::string_view text);

    // The boot's own texts, there before any table: ids 1001 to 1014 in Chinese, 1000 more in English.

    /// The preference's value that chooses English.
    static constexpr int ENGLISH_ENUM_VALUE = 2;
    /// The boot texts by id, both languages; empty until `InitTextStrDic`.
    static inline std::map<int, std::string> m_textStrDic;
    static inline bool s_bIsChinese = true;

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
