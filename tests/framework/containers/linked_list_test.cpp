/*
 * Checks that a walk over the intrusive list stays valid while items are removed, moved or added,
 * and even when the list itself goes away. The fixture fills a list whose items it does not own,
 * and Visited runs a change in the middle of a walk and returns the names seen.
 */
#include <gmock/gmock.h>

#include "framework/containers/linked_list.h"

namespace {

class Item : public Object {
public:
    explicit Item(char name) : name(name) {}

    char name;
    ListNode<Item> node{this};
};

class LinkedListTest : public testing::Test {
protected:
    /// Only the list holds these items.
    void Fill(std::string_view names) {
        // The raw node pointers kept here stay valid as long as some list or reference holds the
        // item. A repeated name would replace the earlier pointer.
        for (const char name : names) {
            const Ref<Item> item = Make<Item>(name);
            nodes[name] = &item->node;
            list->AddLast(item->node);
        }
    }

    /// The names that a walk visits when `change` runs at item 'b'.
    std::string Visited(const std::function<void()>& change = [] {}) {
        std::string names;
        for (const Ref<Item>& item : list->Walk()) {
            // Runs before the name is read, so an item that removes itself has to live until its
            // visit is over.
            if (item->name == 'b') change();
            names += item->name;
        }
        return names;
    }

    // Held by pointer so that a test can destroy the list during a walk.
    std::unique_ptr<LinkedList<Item>> list = std::make_unique<LinkedList<Item>>();
    std::map<char, ListNode<Item>*> nodes;
};

TEST_F(LinkedListTest, WalkPassesOverWhatIsRemovedAheadOfIt) {
    Fill("abcde");
    EXPECT_EQ(Visited([&] {
                  for (const char name : {'b', 'c', 'd'}) {
                      list->Remove(*nodes[name]);
                  }
              }),
              "abe");
    EXPECT_EQ(Visited(), "ae");
    EXPECT_EQ(list->Count(), 2);
}

TEST_F(LinkedListTest, WalkDoesNotVisitWhatIsAddedOrMovedDuringIt) {
    Fill("abcde");
    EXPECT_EQ(Visited([&] {
                  // The list goes from abcde to bcdea, then cbdea, then cbdeaf, while the walk
                  // goes on from b to d and e.
                  list->AddLast(*nodes['a']);
                  list->AddFirst(*nodes['c']);
                  Fill("f");
              }),
              "abde");
    EXPECT_EQ(Visited(), "cbdeaf");
}

TEST_F(LinkedListTest, OuterWalkNoticesWhatAnInnerOneRemovesAndTheListsEnd) {
    Fill("abcd");
    EXPECT_EQ(Visited([&] { Visited([&] { nodes['c']->Unlink(); }); }), "abd");
    EXPECT_EQ(Visited([&] { list.reset(); }), "ab");
}

TEST_F(LinkedListTest, NodeIsInOneListAtATimeWhichHoldsItsItem) {
    Fill("a");
    const Weak<Item> item = list->First();
    LinkedList<Item> other;
    // Removing a node through a list it is not in changes nothing.
    other.Remove(*nodes['a']);
    EXPECT_TRUE(list->Contains(*nodes['a']));

    other.AddLast(*nodes['a']);
    EXPECT_TRUE(list->IsEmpty());
    EXPECT_FALSE(item.expired());
    other.Clear();
    EXPECT_TRUE(item.expired());
}

}  // namespace
