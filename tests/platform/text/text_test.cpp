/*
 * Pins down how text turns into numbers, dates and code points and back, through calls that take a
 * value and return one, so most cases are a plain input beside its expected output. Refusal takes
 * two forms: the Try functions and FromText give an empty result, while ParseNumber, FormatText,
 * Of and the Plus methods throw. The tests build no shared fixture, but the date test stops
 * WallClock, which is static state.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/text/date_time.h"
#include "platform/text/format.h"
#include "platform/text/number_text.h"
#include "platform/text/strings.h"
#include "platform/text/unicode.h"

using testing::ElementsAre;

TEST(NumberText, ParsesOnlyWholeTextsThatTheTypeHolds) {
    // Surrounding white space, line ends included, and one leading plus are accepted.
    EXPECT_EQ(TryParseNumber<int>(" +12\r\n"), 12);
    EXPECT_EQ(TryParseNumber<int>("-2147483648"), INT32_MIN);
    EXPECT_EQ(TryParseNumber<std::uint64_t>("18446744073709551615"), UINT64_MAX);
    EXPECT_EQ(TryParseNumber<double>("1E+15"), 1e15);
    EXPECT_EQ(TryParseNumber<float>("-.5"), -0.5f);
    // The last text is well formed but one above the largest int, so it fails on range and not on
    // syntax.
    for (const char* text : {"", " ", "+", "+-1", "++1", "1.5", "1 2", "12a", "0x10", "2147483648"}) {
        EXPECT_FALSE(TryParseNumber<int>(text)) << text;
    }
    // 1e999 lies beyond the range of a double and must not become infinity; 1e lacks the digits of
    // its exponent.
    for (const char* text : {"1,5", "nan", "inf", "1e999", "1e"}) {
        EXPECT_FALSE(TryParseNumber<double>(text)) << text;
    }
    // A negative text must not wrap round to 4294967295.
    EXPECT_FALSE(TryParseNumber<std::uint32_t>("-1"));
    EXPECT_THAT([] { ParseNumber<int>("x1"); },
                testing::ThrowsMessage<std::invalid_argument>(testing::HasSubstr("x1")));
}

TEST(NumberText, GeneralFormIsShortAndReadsBackExactly) {
    // The cases sit on both sides of each switch of form: 1e14 is written out but 1e15 takes an
    // exponent, and 0.0001 is written out but 1e-5 is not. The last sum needs 17 digits to read
    // back as the same double.
    const std::pair<double, const char*> cases[] = {{0, "0"},
                                                    {-12, "-12"},
                                                    {1000, "1000"},
                                                    {0.25, "0.25"},
                                                    {0.0001, "0.0001"},
                                                    {1e-5, "1E-05"},
                                                    {1e14, "100000000000000"},
                                                    {1e15, "1E+15"},
                                                    {-1.5e300, "-1.5E+300"},
                                                    {0.1 + 0.2, "0.30000000000000004"}};
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(GeneralText(number), text);
        EXPECT_EQ(ParseNumber<double>(text), number);
    }
    // Widened to double, 0.1f would print as 0.10000000149011612, so a float needs the shortest
    // digits of its own type.
    EXPECT_EQ(GeneralText(0.1f), "0.1");
    EXPECT_EQ(GeneralText(-HUGE_VAL), "-Infinity");
}

TEST(NumberText, FixedFormRoundsHalvesAwayFromZero) {
    // A double holds 1.005 as slightly less than that, so rounding its exact binary value would
    // give 1.00. The halves are those of the decimal text. A negative number that rounds to zero
    // loses its sign.
    const std::pair<double, const char*> cases[] = {{0, "0.00"},          {7, "7.00"},      {1.125, "1.13"},
                                                    {-1.005, "-1.01"},    {0.005, "0.01"},  {0.0005, "0.00"},
                                                    {999.999, "1000.00"}, {-0.001, "0.00"}, {1.295, "1.30"}};
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(FixedText(number), text);
    }
    EXPECT_EQ(FixedText(0.5, 0), "1");
    EXPECT_EQ(PercentText(0.12345f), "12.35%");
    EXPECT_EQ(PercentText(0.0), "0.00%");
}

TEST(FormatText, FillsPlaceholdersAndRefusesBadPatterns) {
    // Doubled braces stand for one literal brace, so {{{0}}} is a brace, argument 0 and a brace.
    EXPECT_EQ(FormatText("{1}{{{0}}}{1} {2} {3}", std::string("塔"), 5, 0.1f, true), "5{塔}5 0.1 True");
    // D3 counts digits without the sign, hence -007. The percent pattern multiplies by 100 first.
    EXPECT_EQ(FormatText("{0:D} {0:D3} {1:X2} {0:f2} {2:0.0} {2:0.00%}", -7, 10u, 0.25), "-7 -007 0A -7.00 0.3 25.00%");
    // With one argument, index 0 is the only valid one, so {1} is refused as well.
    for (const char* pattern : {"{1}", "{", "}", "{}", "{-1}", "{0:Q}", "{0:F999999}", "{0:%}"}) {
        EXPECT_THROW(FormatText(pattern, 1), std::invalid_argument) << pattern;
    }
}

TEST(Strings, SplitKeepsEmptyPiecesAndTrimKnowsWideSpaces) {
    EXPECT_THAT(Split("a,,b,", ','), ElementsAre("a", "", "b", ""));
    EXPECT_THAT(Split("", ','), ElementsAre(""));
    EXPECT_THAT(SplitNonEmpty(",a,,b", ','), ElementsAre("a", "b"));
    EXPECT_EQ(Trim("\u3000\t a 塔\u00A0\n"), "a 塔");
    // The search goes on behind the inserted text: the first two letters become three, and the
    // single one left no longer matches.
    EXPECT_EQ(ReplaceAll("aaa", "aa", "aaa"), "aaaa");
    EXPECT_EQ(ReplaceAll("ab", "", "x"), "ab");
    EXPECT_EQ(ToLower("@Prefab/É"), "@prefab/É");
    EXPECT_TRUE(StartsWithIgnoringCase("HTTPS://x", "https://"));
}

TEST(Unicode, CountsUtf16UnitsAndRepairsWhatIsMalformed) {
    // The letter and the tower take one unit each and the emoji a surrogate pair: 1 + 1 + 2 = 4.
    EXPECT_EQ(Utf16Length("a塔😀"), 4);
    EXPECT_EQ(FromUtf16(ToUtf16("a塔😀")), "a塔😀");
    EXPECT_EQ(FromCodePoints(ToCodePoints("a塔😀")), "a塔😀");
    // Two units are the letter and the first half of the pair; the lone half becomes the
    // replacement character.
    EXPECT_EQ(FromUtf16(ToUtf16("a😀").substr(0, 2)), "a\uFFFD");
    // A sequence cut off after two of its three bytes yields one replacement character, not one
    // per byte.
    EXPECT_EQ(DecodeText("\xFFz\xE5\xA1"), "\uFFFDz\uFFFD");
    EXPECT_EQ(DecodeText("z\xFF", TextEncoding::Ascii), "z?");
    EXPECT_EQ(DecodeText("\x54\x58", TextEncoding::Utf16), "塔");
}

TEST(DateTime, PrintsParsesAndStaysWithinTheCalendar) {
    const DateTime leapDay = DateTime::Of(2024, 2, 29, 23, 59, 59, 50);
    EXPECT_EQ(leapDay.Text("yyyy-MM-dd HH:mm:ss fff"), "2024-02-29 23:59:59 050");
    // 59.050 s plus 0.95 s is exactly midnight, which carries through the leap day into March.
    EXPECT_EQ(leapDay.PlusSeconds(0.95), DateTime::Of(2024, 3, 1));
    EXPECT_EQ(DateTime().PlusMilliseconds(-1).Text(), "1969-12-31 23:59:59");
    // Ticks count from the start of year 1 in steps of 100 ns, so one second is ten million.
    EXPECT_EQ(DateTime::Of(1, 1, 1, 0, 0, 1).Ticks(), 10'000'000);
    EXPECT_EQ(DateTime::FromText("2024_05_01", "yyyy_MM_dd"), DateTime::Of(2024, 5, 1));
    // In turn: a day that 2023 lacks, wrong separators, a sign among the digits, and a day with
    // one digit too few.
    for (const char* text : {"2023_02_29", "2024-05-01", "2024_+5_01", "2024_05_1"}) {
        EXPECT_FALSE(DateTime::FromText(text, "yyyy_MM_dd")) << text;
    }
    EXPECT_THROW(DateTime::Of(2024, 1, 1, 24), std::out_of_range);
    EXPECT_THROW(leapDay.PlusMilliseconds(INT64_MAX), std::out_of_range);

    // The second argument is the local offset in seconds, so Local runs one hour ahead of Utc.
    WallClock::StopAt(leapDay, 3600);
    EXPECT_EQ(WallClock::Utc(), leapDay);
    EXPECT_EQ(WallClock::Local().SecondsSince(leapDay), 3600);
}
