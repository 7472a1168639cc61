#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/paths.h"

namespace {

/// Why an operation of the game may have no slot: there is nothing of its own to replace.
const std::set<std::string, std::less<>> NOTHING_TO_REPLACE = {"it has no body", "the compiler writes it"};

// The build lists each operation of the game's classes with its slot, or with the reason why it has none. Every
// operation that has a body of its own can be replaced by the module, and so no class of the game is local to a source
// file, where no module could name it: one that a hot fix may need to reach belongs in a header.
TEST(SlotList, EveryOperationWithABodyHasASlot) {
    std::ifstream list(BuildPath("woven/orvix_game/slots.txt"));
    ASSERT_TRUE(list) << "the build writes its slot list";
    const std::string noSlot = "no slot: ", local = "no slots: it is local to ";
    int slots = 0;
    std::vector<std::string> missing;
    for (std::string line; std::getline(list, line);) {
        const std::string what = line.substr(line.find('\t') + 1);
        if (what.starts_with("__Hotfix_") || what.starts_with("_c__Hotfix_")) {
            ++slots;
        } else if (what.starts_with(noSlot) ? !NOTHING_TO_REPLACE.contains(what.substr(noSlot.size()))
                                            : what.starts_with(local)) {
            missing.push_back(line);
        }
    }
    EXPECT_GT(slots, 1000);
    EXPECT_EQ(missing, std::vector<std::string>{});
}

}  // namespace
