#include "framework/containers/linked_list.h"

#include <utility>

namespace detail {

void ListLink::Unlink() {
    if (!chain) return;
    for (ListCursor* walk = chain->innermostWalk; walk; walk = walk->outer) {
        if (walk->next == this) walk->next = next;
    }
    (previous ? previous->next : chain->first) = next;
    (next ? next->previous : chain->last) = previous;
    --chain->count;
    chain = nullptr;
    previous = next = nullptr;
    const Ref<void> released = std::move(item);
}

ListCursor::ListCursor(ListChain& walked)
    : chain(&walked),
      next(walked.first),
      outer(std::exchange(walked.innermostWalk, this)),
      lastSerial(walked.linksMade) {}

ListCursor::~ListCursor() {
    if (!chain) return;
    // Not always the innermost: a routine may wait in the middle of a walk.
    ListCursor** place = &chain->innermostWalk;
    while (*place != this) {
        place = &(*place)->outer;
    }
    *place = outer;
}

Ref<void> ListCursor::Advance() {
    // Links made during the walk lie behind it at the front, or after all the older ones at the back.
    if (!next || next->serial > lastSerial) return nullptr;
    return std::exchange(next, next->next)->item;
}

ListChain::~ListChain() {
    Clear();
    for (ListCursor* walk = innermostWalk; walk; walk = walk->outer) {
        walk->chain = nullptr;
    }
}

void ListChain::Link(ListLink& link, Ref<void> item, End end) {
    link.Unlink();
    link.chain = this;
    link.item = std::move(item);
    link.serial = ++linksMade;
    link.previous = end == End::Back ? last : nullptr;
    link.next = end == End::Front ? first : nullptr;
    (link.previous ? link.previous->next : first) = &link;
    (link.next ? link.next->previous : last) = &link;
    ++count;
}

void ListChain::Clear() {
    while (first) {
        first->Unlink();
    }
}

}  // namespace detail
