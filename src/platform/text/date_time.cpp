#include "platform/text/date_time.h"

#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/numbers.h"
#include "platform/core/process_state.h"
#include "platform/text/number_text.h"

namespace {

namespace chrono = std::chrono;

constexpr std::int64_t MICROSECONDS_PER_SECOND = 1'000'000;
constexpr std::int64_t START_OF_YEAR_1 = -62'135'596'800 * MICROSECONDS_PER_SECOND;
constexpr std::int64_t END_OF_YEAR_9999 = 253'402'300'800 * MICROSECONDS_PER_SECOND;

/// The fields of a reading, largest first, and what stands for each in a pattern.
using Fields = std::array<int, 7>;
constexpr std::array<std::string_view, 7> FIELD_MARKS = {"yyyy", "MM", "dd", "HH", "mm", "ss", "fff"};

std::optional<std::size_t> FieldAtStartOf(std::string_view pattern) {
    for (std::size_t field = 0; field < FIELD_MARKS.size(); ++field) {
        if (pattern.starts_with(FIELD_MARKS[field])) return field;
    }
    return std::nullopt;
}

Fields ToFields(DateTime reading) {
    const chrono::sys_time<chrono::microseconds> point{chrono::microseconds(reading.m_microseconds)};
    const chrono::sys_days midnight = chrono::floor<chrono::days>(point);
    const chrono::year_month_day date(midnight);
    const chrono::hh_mm_ss time(chrono::floor<chrono::milliseconds>(point - midnight));
    return {static_cast<int>(date.year()),
            static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())),
            static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()),
            static_cast<int>(time.seconds().count()),
            static_cast<int>(time.subseconds().count())};
}

std::optional<DateTime> FromFields(const Fields& fields) {
    const auto [year, month, day, hour, minute, second, millisecond] = fields;
    const chrono::year_month_day date = chrono::year(year) / month / day;
    if (year < 1 || year > 9999 || !date.ok()) return std::nullopt;
    const chrono::microseconds sinceEpoch = chrono::sys_days(date).time_since_epoch() + chrono::hours(hour) +
                                            chrono::minutes(minute) + chrono::seconds(second) +
                                            chrono::milliseconds(millisecond);
    const DateTime reading{sinceEpoch.count()};
    // A field that is out of range carries into its neighbour, and so does not come back.
    return ToFields(reading) == fields ? std::optional(reading) : std::nullopt;
}

DateTime Shifted(DateTime reading, std::int64_t count, std::int64_t microsecondsEach) {
    std::int64_t result = 0;
    if (__builtin_mul_overflow(count, microsecondsEach, &result) ||
        __builtin_add_overflow(result, reading.m_microseconds, &result) || result < START_OF_YEAR_1 ||
        result >= END_OF_YEAR_9999) {
        throw std::out_of_range("The date is outside the years 1 to 9999");
    }
    return {result};
}

struct Stop {
    DateTime utc;
    int offsetSeconds;
};

std::mutex stopMutex;
std::optional<Stop> stop;

void SetStop(std::optional<Stop> value) {
    const std::scoped_lock lock(stopMutex);
    stop = value;
}

std::optional<Stop> CurrentStop() {
    const std::scoped_lock lock(stopMutex);
    return stop;
}

const ResetHook resetStop(ResetStage::Platform, [] { SetStop(std::nullopt); });

}  // namespace

DateTime DateTime::Of(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    const Fields fields = {year, month, day, hour, minute, second, millisecond};
    if (const std::optional<DateTime> reading = FromFields(fields)) return *reading;
    throw std::out_of_range(fmt::format("There is no date and time {}", fmt::join(fields, " ")));
}

std::optional<DateTime> DateTime::FromText(std::string_view text, std::string_view pattern) {
    if (text.size() != pattern.size()) return std::nullopt;
    Fields fields = {1, 1, 1};
    for (std::size_t at = 0; at < pattern.size();) {
        if (const std::optional<std::size_t> field = FieldAtStartOf(pattern.substr(at))) {
            const std::string_view digits = text.substr(at, FIELD_MARKS[*field].size());
            if (digits.find_first_not_of("0123456789") != digits.npos) return std::nullopt;
            fields[*field] = ParseNumber<int>(digits);
            at += digits.size();
        } else {
            if (text[at] != pattern[at]) return std::nullopt;
            ++at;
        }
    }
    return FromFields(fields);
}

DateTime DateTime::PlusSeconds(double seconds) const {
    const double whole = std::trunc(seconds);
    const DateTime shifted = Shifted(*this, SaturatingCast<std::int64_t>(whole), MICROSECONDS_PER_SECOND);
    return Shifted(shifted, RoundHalfEven<std::int64_t>((seconds - whole) * MICROSECONDS_PER_SECOND), 1);
}

DateTime DateTime::PlusMilliseconds(std::int64_t milliseconds) const {
    return Shifted(*this, milliseconds, 1000);
}

double DateTime::SecondsSince(DateTime earlier) const {
    return static_cast<double>(WrappingSubtract(m_microseconds, earlier.m_microseconds)) / MICROSECONDS_PER_SECOND;
}

std::int64_t DateTime::Ticks() const {
    return WrappingMultiply(WrappingSubtract(m_microseconds, START_OF_YEAR_1), 10);
}

std::string DateTime::Text(std::string_view pattern) const {
    const Fields fields = ToFields(*this);
    std::string text;
    while (!pattern.empty()) {
        const std::optional<std::size_t> field = FieldAtStartOf(pattern);
        const std::size_t width = field ? FIELD_MARKS[*field].size() : 1;
        text += field ? fmt::format("{:0{}}", fields[*field], width) : std::string(1, pattern[0]);
        pattern.remove_prefix(width);
    }
    return text;
}

DateTime WallClock::Utc() {
    if (const std::optional<Stop> stopped = CurrentStop()) return stopped->utc;
    return {chrono::floor<chrono::microseconds>(chrono::system_clock::now().time_since_epoch()).count()};
}

DateTime WallClock::Local() {
    if (const std::optional<Stop> stopped = CurrentStop()) return stopped->utc.PlusSeconds(stopped->offsetSeconds);
    const DateTime utc = Utc();
    const std::time_t seconds = utc.m_microseconds / MICROSECONDS_PER_SECOND;
    std::tm local = {};
    localtime_r(&seconds, &local);
    return utc.PlusSeconds(static_cast<double>(local.tm_gmtoff));
}

void WallClock::StopAt(DateTime utc, int offsetSeconds) {
    SetStop(Stop{utc, offsetSeconds});
}
