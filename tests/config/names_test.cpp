/*
 * Tests the forbidden word filter and the player name rules that rely on it. Forbid fills the word
 * table first and only then asks for the TabooManager, whose checks and masking walk a tree of
 * characters. NameConfig applies its rules in order and reports a refusal through a tip and a log
 * entry, which the fakes record.
 */
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/names/name_config.h"
#include "config/names/taboo_manager.h"
#include "config/rows/text_rows.h"
#include "support/config_tables.h"
#include "support/log_capture.h"

namespace {

using OrvixLogic::NameConfig;

// Words go into the JSON unescaped, so a quote or backslash in one would break the table. The
// result refers to the singleton and is not owned by the caller.
TabooManager& Forbid(const std::vector<std::string>& words) {
    std::string rows;
    for (std::size_t i = 0; i < words.size(); ++i) {
        rows += (i ? "," : "") + (R"({"id": )" + std::to_string(i)) + R"(, "word": ")" + words[i] + R"("})";
    }
    ConfigTables().Set<ResTabooWordItem>("[" + rows + "]");
    return TabooManager::Instance();
}

TEST(ForbiddenWords, NameCheckSkipsOtherCharactersAndNeverBacktracks) {
    // In "acb" the walk takes a, then c, and skips b without returning to try "ab". "acab" is
    // still caught, because a new walk starts at the second a. Full-width and capital letters are
    // folded first.
    const TabooManager& filter = Forbid({"ab", "acd", "", "ＱＲ", "坏"});
    for (const char* name : {"xaYb", "a-b", "ＡＢ", "qr", "好坏", "acab", "a😀b"}) {
        EXPECT_TRUE(filter.Check_user_name_isTaboo(name)) << name;
    }
    for (const char* name : {"", "ba", "acb", "好"}) {
        EXPECT_FALSE(filter.Check_user_name_isTaboo(name)) << name;
    }
    EXPECT_EQ(TabooManager::ToDBC("Ａ　b～Z"), "a b~z");
}

TEST(ForbiddenWords, PlainCheckMissesOtherCasesAndWordsOfOneUnit) {
    // No folding happens here, and the one-unit word "x" is never reported, although the name
    // check does catch "坏".
    const TabooManager& filter = Forbid({"ab", "x"});
    EXPECT_TRUE(filter.CheckIsTaboo("-a-b"));
    for (const char* name : {"", "AB", "ａｂ", "x"}) {
        EXPECT_FALSE(filter.CheckIsTaboo(name)) << name;
    }
}

TEST(ForbiddenWords, MaskRunsFromTheFirstWordToTheLast) {
    const TabooManager& filter = Forbid({"ab", "abcd", "x y", "坏"});
    // One run of stars covers everything from the start of the first hit to the end of the last,
    // including clean text between them. Stars count UTF-16 units, so "a😀b" becomes four.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"hello", "hello"},
        {"Hello AB", "Hello **"},
        {"ab hello ab", "***********"},
        {"hello\nab", "hello"},
        {"-abc-", "-**c-"},
        {"-a b c d-", "-*******-"},
        {"x y", "x y"},
        {"好坏好", "好*好"},
        {"😀a😀b😀", "😀****😀"},
    };
    for (const auto& [text, masked] : cases) {
        EXPECT_EQ(filter.PassString(text), masked);
    }
}

TEST(ForbiddenWords, AWalkFromANodeReportsWhereItEnded) {
    TabooManager& filter = Forbid({"abc"});
    TabooManager::Tree& root = *filter.initial_tree().at('a');
    int cursor = 0;
    // The walk starts after index 0, skips 好 and ends on c at index 3. A failed walk leaves the
    // cursor at the text's length.
    EXPECT_TRUE(filter.MatchTabooName(root, 0, "a好bc-", cursor));
    EXPECT_EQ(cursor, 3);
    EXPECT_FALSE(filter.MatchTabooName(root, 0, "ab--", cursor));
    EXPECT_EQ(cursor, 4);

    Ref<TabooManager::Tree> child;
    EXPECT_FALSE(filter.MatchChildTreeChar(root, -1, "ab", child));
    EXPECT_TRUE(filter.MatchChildTreeChar(root, 1, "ab", child));
    EXPECT_EQ(child, filter.GetTreeChild(root, 'b'));
    EXPECT_EQ(child->parent.lock().get(), &root);

    // GetTreeChild adds the node when it is absent, so marking it makes "az" a forbidden word.
    filter.GetTreeChild(root, 'z')->bTaboo = true;
    EXPECT_TRUE(root.CheckName(0, "az"));
}

TEST(ForbiddenWords, AHugeWordDoesNotOverflowTheStack) {
    const std::string word(50'000, 'a');
    EXPECT_TRUE(Forbid({word}).CheckIsTaboo(word));
    // Destroying the tree is part of the test, since releasing a chain of 50,000 nodes recursively
    // could exhaust the stack too.
    TabooManager::DestroyInstance();
}

TEST(PlayerNames, TheFirstBrokenRuleGivesItsTip) {
    Forbid({"bad"});
    struct Case {
        std::string name;
        std::vector<std::uint32_t> tips;
    };
    // The limit is 14, with a Chinese character counting as two: seven fit, eight do not. Names
    // that break two rules fix the order: length comes before symbols, and forbidden words before
    // symbols.
    const Case cases[] = {
        {"abcdefghijkl12", {}},
        {"一二三四五六七", {}},
        {"~", {}},
        {"", {215006}},
        {"abcdefghijklmn_", {215007}},
        {"一二三四五六七八", {215007}},
        {"😀😀😀😀", {215007}},
        {"B1a2d_", {215008}},
        {"a\xFF", {215009}},
        {"}", {215010}},
        {"a b", {215010}},
    };
    for (const auto& [name, tips] : cases) {
        const FakeConfigUi ui;
        const LogCapture log;
        EXPECT_EQ(NameConfig::Instance().CheckName(name), tips.empty()) << name;
        EXPECT_EQ(ui.tips, tips) << name;
        EXPECT_EQ(log.Failures().size(), tips.size()) << name;
    }
}

TEST(PlayerNames, ValidateCleansAndKeepsTheEnd) {
    const NameConfig& names = NameConfig::Instance();
    EXPECT_EQ(names.Validate("a_-b"), "ab");
    EXPECT_EQ(names.Validate("abcdefghijklmnopqrst"), "ghijklmnopqrst");
    // Six characters and the a weigh 13; keeping one more character would make 15.
    EXPECT_EQ(names.Validate("一二三四五六七八九十a"), "五六七八九十a");
    EXPECT_EQ(names.Validate("😀!?😀"), "");
}

TEST(PlayerNames, RandomNamesJoinAnyTwoParts) {
    NameConfig& names = NameConfig::Instance();
    names.m_firstNames = {"A", "B"};
    EXPECT_EQ(names.GetRandomName(), "");

    names.m_secondNames = {"x", "y"};
    std::set<std::string> drawn;
    // With even draws, the chance of missing any of the four names in 100 tries is about one in
    // 10^12.
    for (int i = 0; i < 100; ++i) {
        drawn.insert(names.GetRandomName());
    }
    EXPECT_THAT(drawn, testing::ElementsAre("Ax", "Ay", "Bx", "By"));
}

}  // namespace
