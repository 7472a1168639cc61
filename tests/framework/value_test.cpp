/*
 * Checks a number type that stores a mantissa and a power of a thousand, so that it reaches far
 * beyond a double. The tests go from the normal form through arithmetic, comparison and powers to
 * the text shown for a number. Several results are checked field by field, because equal numbers
 * can have different fields. The power tests with a source work on a cache kept between calls, so
 * the order of their calls is part of what they check.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/value/value.h"
#include "platform/core/any.h"
#include "platform/core/process_state.h"

namespace {

constexpr EPowSrcType SOURCE = EPowSrcType::TowerDamage;

MATCHER_P2(HasFields, mantissa, exponent, "") {
    *result_listener << "which is " << arg.ToString();
    // The tolerance scales with the expected mantissa, so an expected 0 has to be met exactly.
    return arg.m_iBaseNum == exponent && std::abs(arg.m_innerValue - mantissa) <= 1e-12 * std::abs(mantissa);
}

// Compares powers too large for a double by their logarithm; the value has to be positive.
double Log10(Value value) {
    return std::log10(value.m_innerValue) + 3.0 * value.m_iBaseNum;
}

}  // namespace

TEST(Value, NormalFormIncludesBothBounds) {
    // A mantissa of exactly 1000 is left alone, so a thousand has two normal forms, (1000, 0) and
    // (1, 1). Code that compares fields tells them apart.
    EXPECT_THAT(Value(1000).normalized(), HasFields(1000, 0));
    EXPECT_THAT(Value(1000.5).normalized(), HasFields(1.0005, 1));
    EXPECT_THAT(Value(0.5).normalized(), HasFields(500, -1));
    EXPECT_THAT(Value(-1.5e9).normalized(), HasFields(-1.5, 3));
    EXPECT_THAT(Value(0, 5).normalized(), HasFields(0, 0));
    EXPECT_TRUE(Value(0, 3).IsZeroOrNegative());
    EXPECT_FALSE(Value(1e-9).IsZeroOrNegative());
}

TEST(Value, SumsStayAtTheFirstExponentAndDropWhatIsFarSmaller) {
    EXPECT_THAT(Value(999) + 2, HasFields(1001, 0));
    EXPECT_THAT(5.0f + Value(2000), HasFields(2005, 0));
    EXPECT_THAT(Value(1, 3) + Value(1), HasFields(1.000000001, 3));
    // Four powers of a thousand apart, the smaller number is dropped; three apart, as in the line
    // above, it still counts.
    EXPECT_THAT(Value(1, 4) + Value(999), HasFields(1, 4));
    EXPECT_THAT(Value(5, 2) + Value(-5, 2), HasFields(0, 2));
    EXPECT_THAT(Value(5, 2) - Value(5, 2), HasFields(0, 0));
    EXPECT_THAT(2.0f - Value(1, 5), HasFields(-1, 5));
    // A difference is brought to normal form, 0.999 at exponent 1 becoming 999 at 0, while the sum
    // 999 + 2 above stays at 1001.
    EXPECT_THAT(Value(1, 1) - 1, HasFields(999, 0));
}

TEST(Value, ProductsAndQuotientsAreNormalAndDivisionByZeroGivesZero) {
    EXPECT_THAT(Value(500, 1) * Value(-4, 2), HasFields(-2, 4));
    // 16777217 is 2^24 + 1, which a float can't hold, so the factor must not pass through one.
    EXPECT_THAT(Value(2, 1) * 16777217, HasFields(33.554434, 3));
    EXPECT_THAT(Value(1, 3) / Value(4, 1), HasFields(250, 1));
    EXPECT_THAT(Value(3, 1) / 4, HasFields(750, 0));
    for (const Value zero : {Value(7, 3) / Value(0, 2), Value(7, 3) / 0, 0.0f * Value(7, 3)}) {
        EXPECT_THAT(zero, HasFields(0, 0));
    }
    EXPECT_EQ(Value::CalculateRatio(Value(1), Value(2)), 0.5f);
    EXPECT_EQ(Value::CalculateRatio(Value(5, 5), Value(1)), 1);
    // The ratio is kept within 0 and 1, and a tiny one, here 1e-12, comes out as exactly 0.
    EXPECT_EQ(Value::CalculateRatio(Value(1), Value(1, 4)), 0);
    EXPECT_EQ(Value::CalculateRatio(Value(-1), Value(2)), 0);
    EXPECT_EQ(Value::CalculateRatio(Value(1), Value::ZERO), 0);
}

TEST(Value, ComparisonsOrderTheNumbersWhileEqualsSeesTheFields) {
    // Listed from smallest to largest, so the address of an element gives its rank. Exponents
    // alone would mislead: (0, 7) is still zero, and (-5, 1) lies below (-10, 0).
    const Value rising[] = {{-1, INT_MAX}, {-5, 1},  {-10, 0},  {-1, -500}, {0, 7},
                            {1, -500},     {0.5, 0}, {1001, 0}, {2, 1},     {1, INT_MAX}};
    for (const Value& a : rising) {
        for (const Value& b : rising) {
            EXPECT_EQ(a > b, &a > &b) << a.ToString() << " > " << b.ToString();
            EXPECT_EQ(a < b, &a < &b) << a.ToString() << " < " << b.ToString();
        }
    }
    EXPECT_TRUE(Value(1000) >= Value(1, 1) && Value(1000) <= Value(1, 1));
    EXPECT_FALSE(Value(1000).Equals(Value(1, 1)));
    EXPECT_TRUE(Value(2, 1).Equals(Any(Value(2, 1))));
    EXPECT_FALSE(Value(2).Equals(Any(2.0)));
    EXPECT_EQ(Value(-0.0).GetHashCode(), Value::ZERO.GetHashCode());
}

TEST(Value, ExtremeOperandsNeitherHangNorWrap) {
    EXPECT_EQ((Value(1000) * 1e308).ToIntString(), "Infinity");
    EXPECT_EQ((Value(NAN) + 1).ToFloatString(), "NaN");
    // The exponents would add up to twice INT_MAX; the sum stops at INT_MAX instead of wrapping.
    EXPECT_EQ((Value(900, INT_MAX) * Value(900, INT_MAX)).BaseNum(), INT_MAX);
    EXPECT_EQ(Value(1, INT_MAX).ToDouble(), HUGE_VAL);
    EXPECT_EQ(Value(1, 13).ToFloat(), HUGE_VALF);
    EXPECT_THROW(Value::Pow(2, HUGE_VAL), std::out_of_range);
}

TEST(ValuePow, ChunksNeverOverflowJustUnderATableBound) {
    EXPECT_NEAR(Value::Pow(1.999, 2044).m_innerValue, 726.693, 0.001);
    for (int bound = 2; bound <= 11; ++bound) {
        const double coef = bound - 1e-9;
        EXPECT_NEAR(Log10(Value::Pow(coef, 20000.5)), 20000.5 * std::log10(coef), 1e-9) << coef;
    }
    // A negative exponent gives 1 before the base is looked at: 50 is beyond the range that makes
    // the next call throw.
    EXPECT_THAT(Value::Pow(50, -3), HasFields(1, 0));
    EXPECT_THAT([] { Value::Pow(11, 1); }, testing::ThrowsMessage<std::exception>("并没有实现大于11"));
}

TEST(ValuePow, CachedPowerIsRightWhereverTheCheckpointsStand) {
    for (const double exp : {30, 30, 33, 12, 13, 15, 5, 31, 4000, 3985, 2500, 1}) {
        EXPECT_NEAR(Log10(Value::Pow(SOURCE, 1.5, exp, 3)), exp * std::log10(1.5), 1e-10) << exp;
    }
}

TEST(ValuePow, CachedPowerSlidesItsCheckpointsUpAndReadsFromTheNearest) {
    constexpr double COEF = 1.7;
    // Equals compares the fields exactly, so the roundings reveal the path taken. Pow to 30 with 3
    // sets checkpoints at 10, 20 and 30, and going on to 33 moves them to 13, 23 and 33. Then 12
    // is read as 13 less 1, 20 as 23 less 3, and 18, midway, is built up from 13. For 5 the start
    // is nearer than 13, so it is computed directly.
    const auto chunked = [](double exp) { return Value::Pow(COEF, exp); };
    const Value at10 = chunked(10), at20 = at10 * at10, at30 = at20 * at10;
    EXPECT_TRUE(Value::Pow(SOURCE, COEF, 30, 3).Equals(at30));

    const Value slide = chunked(3), at13 = at10 * slide, at23 = at20 * slide, at33 = at30 * slide;
    EXPECT_TRUE(Value::Pow(SOURCE, COEF, 33, 3).Equals(at33));
    const std::pair<double, Value> reads[] = {
        {23, at23},
        {12, at13 / chunked(1)},
        {5, chunked(5)},
        {25, at23 * chunked(2)},
        {18, at13 * chunked(5)},
        {20, at23 / chunked(3)},
        {33, at33},
    };
    for (const auto& [exp, expected] : reads) {
        EXPECT_TRUE(Value::Pow(SOURCE, COEF, exp, 3).Equals(expected)) << exp;
    }
}

TEST(ValuePow, CacheIsSharedToFiveDecimalsWithinASourceUntilAReset) {
    const Value first = Value::Pow(SOURCE, 1.5, 300, 3);
    // Both bases round to 1.50000 and share an entry, so the result is that of 1.5. Computed
    // afresh, 1.500001 to the 300th is larger by about 0.02 percent.
    EXPECT_TRUE(Value::Pow(SOURCE, 1.500001, 300, 3).Equals(first));
    EXPECT_TRUE(Value::Pow(EPowSrcType::ItemLevel, 1.500001, 300, 3) > first);
    ResetProcessState();
    EXPECT_TRUE(Value::Pow(SOURCE, 1.500001, 300, 3) > first);
}

TEST(ValuePow, BadCallsLeaveTheCacheAlone) {
    EXPECT_THAT(Value::Pow(SOURCE, 2, -6, 3), HasFields(1, 0));
    EXPECT_THROW(Value::Pow(SOURCE, 2, 5, 0), std::out_of_range);
    EXPECT_THROW(Value::Pow(SOURCE, 2, NAN, 3), std::out_of_range);
    EXPECT_THAT(Value::Pow(SOURCE, 2, 9, 3), HasFields(512, 0));
    EXPECT_THROW(Value::Pow(SOURCE, 2, 12, 4), std::out_of_range);
    EXPECT_THROW(Value::Pow(SOURCE, 2, HUGE_VAL, 3), std::out_of_range);
    EXPECT_THAT(Value::Pow(SOURCE, 2, 10, 3), HasFields(1.024, 1));
}

TEST(ValueText, ClimbsTheSuffixLadder) {
    // K, M, B and T cover exponents 1 to 4, aa to zz the next 676, from 5 to 680, and aaa to zzz
    // 681 to 18256. The step to a suffix is taken before rounding, so 999999 reads 1000.00K.
    const std::pair<Value, const char*> cases[] = {
        {{0, 0}, "0"},          {{-0.5, 0}, "0"},          {{-5.7, 0}, "-5"},      {{1000, 0}, "1000"},
        {{1000.5, 0}, "1.00K"}, {{999999, 0}, "1000.00K"}, {{-1.5, 2}, "-1.50M"},  {{1, 4}, "1.00T"},
        {{1, 5}, "1.00aa"},     {{1, 30}, "1.00az"},       {{1, 31}, "1.00ba"},    {{1, 680}, "1.00zz"},
        {{1, 681}, "1.00aaa"},  {{1, 1357}, "1.00baa"},    {{1, 18256}, "1.00zzz"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(value.ToIntString(), text);
    }
    EXPECT_THROW(Value(1, 18257).ToIntString(), std::out_of_range);
    EXPECT_EQ(Value(-999.5).ToFloatString(), "-999.50");
    EXPECT_EQ(Value(0.5).ToFloatString(), "0");
    EXPECT_EQ((Value(999) + 2).ToString(), "1001,0");
    EXPECT_EQ((Value(999) + 2).Dump(), "[0]1001(1.00K)");
}

TEST(ValueText, PlainNumbersAreAbbreviatedFromAThousand) {
    EXPECT_EQ(Value::Trans(999.5f), "999.5");
    // Unlike Value(1000), whose text is 1000, a plain thousand already takes the suffix.
    EXPECT_EQ(Value::Trans(1000.0f), "1.00K");
    EXPECT_EQ(Value::Trans(-2500.0f), "-2.50K");
    EXPECT_EQ(Value::Trans(3.2e9f), "3.20B");
    EXPECT_EQ(Value::Trans(2e93), "2.00ba");
    EXPECT_EQ(Value::Trans(HUGE_VALF), "Infinity");
    EXPECT_THROW(Value::Trans(NAN), std::out_of_range);
}
