#pragma once

#include <cstdint>
#include <iterator>

#include "platform/core/object.h"

namespace detail {

struct ListChain;

/// One place in a chain. While it is linked, it holds its item.
struct ListLink {
    ListLink() = default;
    ListLink(const ListLink&) = delete;
    ListLink& operator=(const ListLink&) = delete;
    ~ListLink() { Unlink(); }

    /// May free the item, and with it this link.
    void Unlink();

    ListChain* chain = nullptr;
    ListLink* previous = nullptr;
    ListLink* next = nullptr;
    std::uint64_t serial = 0;  ///< The chain's `linksMade` when this was linked.
    Ref<void> item;
};

/// Where a walk stands. The chain moves it on when the link that it would visit next goes.
struct ListCursor {
    explicit ListCursor(ListChain& walked);
    ListCursor(const ListCursor&) = delete;
    ListCursor& operator=(const ListCursor&) = delete;
    ~ListCursor();

    /// The next item that was linked before the walk began; null at the end.
    Ref<void> Advance();

    ListChain* chain;  ///< Null once the chain has been freed.
    ListLink* next;
    ListCursor* outer;
    std::uint64_t lastSerial;
};

/// The half of a linked list that does not depend on the type of its items.
struct ListChain {
    enum class End { Front, Back };

    ListChain() = default;
    ListChain(const ListChain&) = delete;
    ListChain& operator=(const ListChain&) = delete;
    ~ListChain();

    void Link(ListLink& link, Ref<void> item, End end);
    void Clear();

    ListLink* first = nullptr;
    ListLink* last = nullptr;
    ListCursor* innermostWalk = nullptr;
    std::uint64_t linksMade = 0;
    int count = 0;
};

/// The range of a `for` loop over a linked list. It holds the item that is being visited.
template <class T>
class ListWalk {
public:
    struct Iterator {
        const Ref<T>& operator*() const { return walk->m_current; }
        void operator++() { walk->Advance(); }
        bool operator==(std::default_sentinel_t) const { return !walk->m_current; }

        ListWalk* walk;
    };

    explicit ListWalk(ListChain& chain) : m_cursor(chain) { Advance(); }

    Iterator begin() { return {this}; }
    std::default_sentinel_t end() const { return {}; }

private:
    void Advance() { m_current = std::static_pointer_cast<T>(m_cursor.Advance()); }

    ListCursor m_cursor;
    Ref<T> m_current;
};

}  // namespace detail

template <class T>
class LinkedList;

/// An object's own place in one `LinkedList` at a time, declared as its member: `ListNode<Timer> m_node{this};`.
template <class T>
class ListNode {
public:
    explicit ListNode(T* item) : m_item(item) {}

    T* Item() const { return m_item; }
    bool IsLinked() const { return m_link.chain != nullptr; }

    /// Leaves whichever list holds it. That frees the item if the list was its last holder.
    void Unlink() { m_link.Unlink(); }

private:
    friend class LinkedList<T>;

    T* m_item;
    detail::ListLink m_link;
};

/// A doubly linked list of objects that carry their own nodes, so that no operation allocates and all but `Clear` take
/// constant time. The list holds its items. Adding a node takes it out of the list that it was in, also this one.
template <class T>
class LinkedList {
public:
    void AddFirst(ListNode<T>& node) { m_chain.Link(node.m_link, Share(node.m_item), End::Front); }
    void AddLast(ListNode<T>& node) { m_chain.Link(node.m_link, Share(node.m_item), End::Back); }

    /// Nothing for a node that is not in this list.
    void Remove(ListNode<T>& node) {
        if (Contains(node)) node.Unlink();
    }
    void Clear() { m_chain.Clear(); }

    bool Contains(const ListNode<T>& node) const { return node.m_link.chain == &m_chain; }
    int Count() const { return m_chain.count; }
    bool IsEmpty() const { return m_chain.count == 0; }

    /// Null when the list is empty.
    Ref<T> First() const { return m_chain.first ? std::static_pointer_cast<T>(m_chain.first->item) : nullptr; }

    /// For `for (const Ref<T>& item : list.Walk())`, whose body may change or free the list in any way. It visits,
    /// first to last, the items that were listed when it began and have not been removed or moved since.
    detail::ListWalk<T> Walk() { return detail::ListWalk<T>(m_chain); }

private:
    using End = detail::ListChain::End;

    detail::ListChain m_chain;
};
