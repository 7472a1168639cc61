/*
 * Judges, repairs and draws player names. All width rules rest on FittingEnd, which measures
 * UTF-16 code units from the back: CheckLength asks whether it keeps the whole text, and Validate
 * uses what it keeps. CheckName runs its tests in a fixed order and leaves through Reject at the
 * first failure, while Validate changes the text without reporting anything.
 */
#include "config/names/name_config.h"

#include <algorithm>

#include <fmt/format.h>

#include "config/config_ui.h"
#include "config/names/taboo_manager.h"
#include "framework/common_method_static.h"
#include "framework/logging/odebug.h"
#include "platform/frame/random.h"
#include "platform/text/unicode.h"

namespace OrvixLogic {
namespace {

constexpr char16_t LAST_NARROW_UNIT = 125;

constexpr std::uint32_t TIP_EMPTY = 215006;
constexpr std::uint32_t TIP_TOO_WIDE = 215007;
constexpr std::uint32_t TIP_FORBIDDEN_WORD = 215008;
constexpr std::uint32_t TIP_NOT_UTF8 = 215009;
constexpr std::uint32_t TIP_ILLEGAL_CHARACTER = 215010;

// Spaces, control characters and ASCII punctuation up to "}" are illegal. Everything above passes,
// "~" included.
bool IsIllegal(char16_t unit) {
    const bool isLetter = (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z');
    const bool isDigit = unit >= u'0' && unit <= u'9';
    return unit <= LAST_NARROW_UNIT && !isLetter && !isDigit;
}

/// The longest end of the text that is narrow enough for a name.
std::u16string_view FittingEnd(std::u16string_view units) {
    float width = 0;
    std::size_t start = units.size();
    // Fifteen letters reach width 15 at the first one, so the loop breaks with start at 1 and the
    // last 14 stay. Of eight wide units, the last seven stay.
    for (; start > 0; --start) {
        width += units[start - 1] <= LAST_NARROW_UNIT ? 1 : NameConfig::NOT_ASCII_TO_ASCII;
        if (width > NameConfig::MAX_NAME_LENGTH) break;
    }
    return units.substr(start);
}

// Returns false so that a caller can report and fail in one statement.
bool Reject(const std::string& reason, std::uint32_t tip) {
    ODebug::LogError(reason, true);
    ShowLocalizedTip(tip);
    return false;
}

// The list must not be empty; GetRandomName checks that before it draws.
const std::string& Draw(const std::vector<std::string>& parts) {
    return parts[Random::Range(0, static_cast<int>(parts.size()))];
}

}  // namespace

NameConfig::NameConfig() : m_tabooManager(Share(&TabooManager::Instance())) {}

bool NameConfig::CheckLength(std::string_view text) const {
    const std::u16string units = ToUtf16(text);
    return FittingEnd(units).size() == units.size();
}

bool NameConfig::CheckName(std::string_view text) const {
    if (text.empty()) return Reject("字符串为空", TIP_EMPTY);
    if (!CheckLength(text)) return Reject("名字长度太长了", TIP_TOO_WIDE);
    if (m_tabooManager->Check_user_name_isTaboo(text)) {
        return Reject(fmt::format("含有敏感词汇: \"{}\" ?!", text), TIP_FORBIDDEN_WORD);
    }
    const std::u16string units = ToUtf16(text);
    // Malformed input does not survive the trip to UTF-16 and back unchanged, so a difference
    // reveals it.
    if (FromUtf16(units) != text) return Reject("无法转换UTF8,message is the text is malformed", TIP_NOT_UTF8);
    if (std::ranges::any_of(units, IsIllegal)) return Reject("含有非法字符", TIP_ILLEGAL_CHARACTER);
    return true;
}

std::string NameConfig::Validate(std::string_view text) const {
    std::u16string units = ToUtf16(CommonMethodStatic::TrimEmoji(text));
    // Removal comes before the cut, so that dropped characters use up no width: 14 letters and a
    // dash keep all 14 letters.
    std::erase_if(units, IsIllegal);
    return FromUtf16(FittingEnd(units));
}

std::string NameConfig::GetRandomName() const {
    if (m_firstNames.empty() || m_secondNames.empty()) return {};
    const std::string& first = Draw(m_firstNames);  // Apart, to fix the order of the draws.
    return first + Draw(m_secondNames);
}

}  // namespace OrvixLogic
