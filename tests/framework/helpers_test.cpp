/*
 * Compares the results of small framework helpers with fixed expected values: integer arithmetic,
 * colour and time conversion, text trimming, stat numbering and table reading. The cases don't
 * depend on each other and can run in any order. The last one swaps the process-wide resource
 * loader and puts the earlier one back when it ends.
 */
#include <gtest/gtest.h>

#include "framework/common_method_static.h"
#include "framework/csv_reader.h"
#include "framework/encrypt_int.h"
#include "framework/game_extensions.h"
#include "framework/text_resources.h"
#include "platform/core/scope_exit.h"

using OrvixLogic::CommonMethodStatic;

TEST(EncryptInt, ComputesLikeAnIntWithoutTrapping) {
    // Integer results keep the low 32 bits: 65536 * 65537 is 2^32 + 65536, which leaves 65536.
    // Division by zero gives 0, and INT_MIN / -1 stays INT_MIN because 2147483648 does not fit.
    // Float results are truncated, 7.5 to 7, and the infinity from 3 / 0.0f is clamped to INT_MAX.
    const std::pair<EncryptInt, int> cases[] = {{EncryptInt(5) + 3, 8},
                                                {EncryptInt(INT_MAX) + 1, INT_MIN},
                                                {EncryptInt(INT_MIN) - 1, INT_MAX},
                                                {EncryptInt(65536) * 65537, 65536},
                                                {EncryptInt(-7) / 2, -3},
                                                {EncryptInt(7) / 0, 0},
                                                {EncryptInt(INT_MIN) / -1, INT_MIN},
                                                {EncryptInt(3) * 2.5f, 7},
                                                {EncryptInt(3) / 0.0f, INT_MAX}};
    for (const auto& [result, expected] : cases) {
        EXPECT_EQ(result.GetValue(), expected);
    }
    EXPECT_TRUE(EncryptInt(4) == 4 && EncryptInt(4) != 5 && EncryptInt(4) > 3 && EncryptInt(4) < 5);
}

TEST(EncryptInt, EveryWriteDrawsANewMask) {
    EncryptInt number;
    std::set<std::string> dumps;
    for (int write = 0; write < 100; ++write) {
        number.SetValue(42);
        dumps.insert(number.Dump());
    }
    // The same value is written 100 times, so dumps can differ only by the mask. The bound of 90
    // leaves room for a few masks drawn twice.
    EXPECT_GT(dumps.size(), 90u);
    EXPECT_TRUE(dumps.begin()->starts_with("42("));
}

TEST(CommonMethods, ColourNeedsSixHexadecimalDigits) {
    // The first six digits count: d0 is 208, 68 is 104 and 0A is 10. The trailing 80 is ignored,
    // so alpha is 1.
    EXPECT_EQ(CommonMethodStatic::HexToColor("d0680A80"), (Color{208 / 255.0f, 104 / 255.0f, 10 / 255.0f, 1}));
    // The last two texts have six characters and would pass a lenient number parser that takes a
    // sign or a 0x prefix.
    for (const char* text : {"", "FFFFF", "#FFFFFF", "FFFFFG", "-FFFFF", "0xFFFF"}) {
        EXPECT_THROW(CommonMethodStatic::HexToColor(text), std::invalid_argument) << text;
    }
}

TEST(CommonMethods, TimestampsCountFromEightOClockAndTruncate) {
    // Zero is 08:00 on 1 January 1970. 1.9 seconds later gives 1, and 1.9 seconds earlier gives -1
    // and not -2, so fractions are cut towards zero.
    EXPECT_EQ(CommonMethodStatic::GetTimeStampByUTCTime(DateTime::Of(1970, 1, 1, 8, 0, 1, 900)), 1);
    EXPECT_EQ(CommonMethodStatic::GetTimeStampByUTCTime(DateTime::Of(1970, 1, 1, 7, 59, 58, 100)), -1);
    EXPECT_EQ(CommonMethodStatic::GetTimeStampByUTCTime(DateTime::Of(2023, 11, 15, 6, 13, 20)), 1'700'000'000);
}

TEST(CommonMethods, OnlyCharactersOutsideTheBasicPlaneAreTrimmed) {
    // The emoji and the rare ideograph lie above U+FFFF and go. The smiley U+263A lies below it
    // and stays, although it looks like an emoji.
    EXPECT_EQ(CommonMethodStatic::TrimEmoji("a😀塔☺𠀀b"), "a塔☺b");
}

TEST(Remap, SkipsTheTowerStatThatNoItemRolls) {
    // Kind 6 survives the round trip while stat 6 has no kind, so a kind can't simply be cast to
    // the stat of the same number.
    for (int kind = 1; kind <= 18; ++kind) {
        EXPECT_EQ(static_cast<int>(GameExtensions::Remap(GameExtensions::Remap(kind))), kind);
    }
    EXPECT_EQ(GameExtensions::Remap(EValidRandomStatus::Cooldown), ETowerAdditiveStatus::CooldownPercent);
    EXPECT_EQ(GameExtensions::Remap(6), ETowerAdditiveStatus::SharpPenetration);
    EXPECT_EQ(GameExtensions::Remap(18), ETowerAdditiveStatus::RepeatChance);
    EXPECT_EQ(GameExtensions::Remap(19), ETowerAdditiveStatus::Invalid);
    for (const int stat : {-1, 0, 6, 20}) {
        EXPECT_EQ(GameExtensions::Remap(static_cast<ETowerAdditiveStatus>(stat)), EValidRandomStatus::Invalid);
    }
}

TEST(CsvReader, RowsEndAtSemicolonsAndBadCellsReadAsZero) {
    CsvReader table;
    // The empty piece between the two semicolons makes no row, but the newline after the last
    // semicolon does, which gives three rows. A newline is no separator, so it stays in the raw
    // cell "\n1.5".
    ASSERT_TRUE(table.LoadFromString("a,, 12 ;;\n1.5,true;\n"));
    EXPECT_EQ(table.RowCount(), 3);
    EXPECT_EQ(table.ColCount(), 3);
    EXPECT_EQ(table.Datas()[1][0], "\n1.5");
    EXPECT_EQ(table.GetIntData(0, 2), 12);
    EXPECT_EQ(table.GetIntData(1, 0), 0);
    EXPECT_EQ(table.GetFloatData(1, 0), 1.5f);
    EXPECT_FALSE(table.GetBoolData(1, 1));
    // An empty cell, a blank row, a column beyond a short row and indexes outside the table on
    // either side read as empty text and don't throw.
    for (const auto& [row, column] : {std::pair{0, 1}, {2, 0}, {1, 2}, {3, 0}, {-1, 0}, {0, -1}}) {
        EXPECT_EQ(table.GetData(row, column), "");
    }
    EXPECT_TRUE(table.LoadFromString(";;"));
    EXPECT_EQ(table.RowCount() + table.ColCount(), 0);
    EXPECT_FALSE(table.LoadFromString(""));
}

TEST(CsvReader, AMissingResourceKeepsTheRows) {
    const TextResources::Loader previous = TextResources::SetLoader(
        [](std::string_view name) { return name == "table" ? std::optional<std::string>("x,y") : std::nullopt; });
    const ScopeExit restore([previous] { TextResources::SetLoader(previous); });
    CsvReader table;
    EXPECT_TRUE(table.LoadFromFile("table"));
    // The loader finds nothing, so the load fails before the rows of the earlier call are
    // replaced.
    EXPECT_FALSE(table.LoadFromFile("missing"));
    EXPECT_EQ(table.GetData(0, 1), "y");
}
