#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/text/date_time.h"

class Animator;
class Material;
class SceneObject;
struct Value;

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

    // Each loads its resource once, with a reference that the cache keeps for the run; one that is not there is kept
    // as none, and not asked for again.

    /// "resources/@effect/{name}.prefab".
    static Ref<SceneObject> GetEffect(const std::string& name);
    /// "resources/@effect/{name}.prefab", in a cache of its own.
    static Ref<SceneObject> GetProjectilePrefab(const std::string& name);
    /// "resources/@effect/{name}.prefab", in a cache of its own.
    static Ref<SceneObject> GetSummonModelPrefab(const std::string& name);
    /// "resources/@monstermodel/{name}.prefab".
    static Ref<SceneObject> GetMonsterPrefab(const std::string& name);
    /// "resources/@Pet/{name}.prefab" or "resources/@towermodel/{name}.prefab", moved to the origin. The first
    /// request of a name decides the folder for every later one of that name.
    static Ref<SceneObject> GetTowerModelPrefab(const std::string& name, bool isPet);
    /// "resources/@monstermat/{name}.mat".
    static Ref<Material> GetMaterial(const std::string& name);
    /// "resources/@MonsterMat/{name}.mat".
    static Ref<Material> GetOriginMaterial(const std::string& name);

    /// Of the first clip of that name in the animator's controller; 0 without one, or without an animator.
    static float GetAnimationClipLengthByName(const Animator* animator, const std::string& name);
    /// "+12.34%" for 0.1234; above 10 the ladder text of percent × 100. The "+" only with `hasSign`, for 0 and more.
    static std::string GetPercentText(float percent, bool hasSign);
    /// The same for a big number: below 1000 as the float form, above with its display text.
    static std::string GetPercentText(Value value, bool hasSign);
    /// The last placeholder of a format text, renumbered 0 and keeping its format: "{0:0.00}" of "a {0} b {2:0.00}".
    /// "{0}" when there is no pair of braces, or the last "}" stands before the last "{".
    static std::string GetLastFormat(const std::string& text);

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
