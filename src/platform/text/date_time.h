#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// A reading of a calendar and clock in the years 1 to 9999, with no time zone. Whatever would leave those years
/// throws `std::out_of_range`.
struct DateTime {
    /// Throws `std::out_of_range` for a date or time that does not exist.
    static DateTime Of(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);
    /// Reads what `Text` writes with the same pattern; nothing when the text does not fit it or names no real date.
    static std::optional<DateTime> FromText(std::string_view text, std::string_view pattern);

    DateTime PlusSeconds(double seconds) const;
    DateTime PlusMilliseconds(std::int64_t milliseconds) const;
    double SecondsSince(DateTime earlier) const;

    /// In units of 100 ns since the start of the year 1.
    std::int64_t Ticks() const;

    /// The pattern with "yyyy", "MM", "dd", "HH", "mm", "ss" and "fff" (milliseconds) filled in.
    std::string Text(std::string_view pattern = "yyyy-MM-dd HH:mm:ss") const;

    auto operator<=>(const DateTime& other) const = default;

    std::int64_t m_microseconds = 0;  ///< Since 1970-01-01 00:00.
};

/// The machine's calendar clock, which may jump; the frame clock measures durations. Any thread may call it.
class WallClock {
public:
    static DateTime Utc();
    static DateTime Local();

    /// For tests: the clock stands at `utc`, in a zone that is `offsetSeconds` ahead of it, until the next reset.
    static void StopAt(DateTime utc, int offsetSeconds = 0);
};
