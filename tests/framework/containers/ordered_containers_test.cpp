/*
 * Checks the ordered containers on what a plain map or vector would not promise: the order of
 * records after a set, duplicate keys, growth of the capacity and lookups by a key's own equality.
 */
#include <gmock/gmock.h>

#include "framework/containers/key.h"
#include "framework/containers/multi_value.h"
#include "framework/containers/o_dictionary.h"
#include "framework/containers/struct_comparser.h"

namespace {

using testing::ElementsAre;

enum class Source { Relic, Item, Buff };
class Bonus : public Object {};

TEST(MultiValue, KeepsRecordsInTheOrderTheyWereMadeOrLastSet) {
    MultiValue<Source, Bonus> table;
    const Ref<Bonus> first = table.Get(Source::Relic);
    const Ref<Bonus> item = table.Get(Source::Item);
    EXPECT_EQ(table.Get(Source::Relic), first);

    const Ref<Bonus> second = Make<Bonus>();
    // Setting a key that is present moves it to the end, behind Item. Removing the absent Buff
    // neither fails nor creates a record.
    table.Set(Source::Relic, second);
    table.Remove(Source::Buff);
    EXPECT_THAT(table.m_keyList, ElementsAre(Source::Item, Source::Relic));
    EXPECT_THAT(table.m_list, ElementsAre(item, second));

    table.Remove(Source::Item);
    EXPECT_NE(table.Get(Source::Item), item);
    EXPECT_THAT(table.m_keyList, ElementsAre(Source::Relic, Source::Item));
}

TEST(MultiValue, OneRecordUnderTwoKeysLosesOnlyTheNamedKey) {
    MultiValue<Source, Bonus> table;
    const Ref<Bonus> shared = table.Get(Source::Relic);
    table.Set(Source::Item, shared);
    table.Set(Source::Buff, shared);
    // Setting Item again gives the order Relic, Buff, Item. Removal then goes by key, not by
    // record, as all three share one.
    table.Set(Source::Item, shared);
    table.Remove(Source::Buff);
    EXPECT_THAT(table.m_keyList, ElementsAre(Source::Relic, Source::Item));
    EXPECT_THAT(table.m_list, ElementsAre(shared, shared));
}

TEST(OList, DoublesWhenFullAndKeepsItsCapacityWhenCleared) {
    OList<int> list(0);
    std::vector<int> capacities;
    for (int value = 10; value < 15; ++value) {
        list.Add(value);
        capacities.push_back(list.Capacity());
    }
    EXPECT_THAT(capacities, ElementsAre(1, 2, 4, 4, 8));
    EXPECT_EQ(list.IndexOf(13), 3);
    // Three of the eight slots are spare at this point. They count neither for a search nor for an
    // index, so list[5] throws.
    EXPECT_FALSE(list.Contains(0));
    EXPECT_THROW(list[5], std::out_of_range);
    EXPECT_THROW(list[-1], std::out_of_range);

    list.Clear();
    EXPECT_EQ(list.Capacity(), 8);
    EXPECT_THROW(list[0], std::out_of_range);
}

TEST(ODictionary, KeyAddedTwiceIsHeldTwiceAndFoundFirst) {
    ODictionary<OrvixLogic::Key<int, int>, std::string> map;
    map.Add({1, 2}, "first");
    map.Add({1, 2}, "second");
    // Changes the first of the two equal keys and leaves "second" in place, whereas the unknown
    // key below is added.
    map.Set({1, 2}, "changed");
    map.Set({1, 3}, "added");
    EXPECT_EQ(map.Count(), 3);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ((map[{1, 2}]), "changed");
    EXPECT_TRUE(map.ContainsValue("second"));

    std::string value = "stale";
    EXPECT_FALSE(map.TryGetValue({2, 1}, value));
    // A failed lookup overwrites the output instead of leaving the old value.
    EXPECT_EQ(value, "");
    EXPECT_THROW((map[{2, 1}]), std::out_of_range);
}

TEST(StructComparser, MapFollowsTheKeysOwnEquality) {
    struct LastDigit {
        int number;
        bool operator==(const LastDigit& other) const { return number % 10 == other.number % 10; }
        // All keys used here are odd and so share the hash -1. Equality alone must tell them
        // apart: 15 finds 5, and 7 finds nothing.
        int GetHashCode() const { return -(number % 2); }
    };
    const StructKeyMap<LastDigit, int> map = {{{3}, 1}, {{5}, 2}};
    EXPECT_EQ(map.at({15}), 2);
    EXPECT_FALSE(map.contains({7}));
    EXPECT_TRUE(StructComparser<LastDigit>::Default.Equals({3}, {13}));
}

}  // namespace
