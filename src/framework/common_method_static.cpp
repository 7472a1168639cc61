/*
 * Implements the shared helpers that need only the platform layer: colour parsing, conversion
 * between server timestamps and date-times, and text filtering. These functions keep no state. The
 * hook below puts the class's static settings, caches and texts back to their starting values at
 * the game stage of a reset.
 */
#include "framework/common_method_static.h"

#include <charconv>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/numbers.h"
#include "platform/core/process_state.h"
#include "platform/text/unicode.h"

namespace OrvixLogic {
namespace {

const ResetHook resetStatics(ResetStage::Game, [] {
    using Statics = CommonMethodStatic;
    Statics::s_openCloudTime_long = Statics::DEFAULT_OPEN_CLOUD_TIME_LONG;
    Statics::s_openCloudTime_short = Statics::DEFAULT_OPEN_CLOUD_TIME_SHORT;
    Statics::s_closeCloudTime = Statics::DEFAULT_CLOSE_CLOUD_TIME;
    // Clearing a map also drops its references, so a template lives on only where something else
    // still holds it.
    Statics::s_effectPrefabMap.clear();
    Statics::s_matPrefabMap.clear();
    Statics::s_monsterPrefabCacheMap.clear();
    Statics::s_projectilePrefabCacheMap.clear();
    Statics::s_towerPrefabCacheMap.clear();
    Statics::s_summonPrefabCacheMap.clear();
    Statics::m_materialDic.clear();
    Statics::m_textStrDic.clear();
    Statics::s_bIsChinese = true;
});

}  // namespace

Color CommonMethodStatic::HexToColor(std::string_view hex) {
    constexpr std::size_t DIGITS = 6;
    // Parsing stops at the first character that is not a hexadecimal digit, so "12G456" ends early
    // and is refused, as is a leading "#".
    std::uint32_t rgb = 0;
    // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage): bounded by DIGITS, which the size is checked against.
    if (hex.size() < DIGITS || std::from_chars(hex.data(), hex.data() + DIGITS, rgb, 16).ptr != hex.data() + DIGITS) {
        throw std::invalid_argument(fmt::format("\"{}\" is not a colour of six hexadecimal digits", hex));
    }
    // For "FF8000" the shifts give 255, 128 and 0, hence about 1, 0.502 and 0.
    const auto channel = [rgb](int shift) { return static_cast<float>(rgb >> shift & 0xFF) / 255; };
    return {channel(16), channel(8), channel(0), 1};
}

DateTime CommonMethodStatic::GetUTCTimeByTimeStamp(int timeStamp) {
    return SERVER_EPOCH.PlusSeconds(timeStamp);
}

DateTime CommonMethodStatic::GetUTCTimeByMSTimeStamp(std::int64_t timeMsStamp) {
    return SERVER_EPOCH.PlusMilliseconds(timeMsStamp);
}

std::int64_t CommonMethodStatic::GetTimeStampByUTCTime(DateTime time) {
    // Subtracts the same epoch that the conversions above add, so the eight hours cancel out: 60
    // gives 08:01 and comes back as 60.
    return SaturatingCast<std::int64_t>(time.SecondsSince(SERVER_EPOCH));
}

std::string CommonMethodStatic::TrimEmoji(std::string_view text) {
    std::u16string units = ToUtf16(text);
    // A character above U+FFFF takes two surrogates in UTF-16, and both go. Symbols within the
    // basic plane stay, as do joiners.
    std::erase_if(units, IsSurrogate);
    return FromUtf16(units);
}

}  // namespace OrvixLogic
