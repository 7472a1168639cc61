#pragma once

#include <map>
#include <utility>

#include "platform/core/object.h"

namespace OrvixLogic {

/// A keyed tree. A node without children is a leaf; the inventory files its slot records as leaves, by tower class,
/// order and priority, and inner nodes carry no data. The children are kept by ascending key.
template <class T>
class NTree : public Object {
public:
    using Children = std::map<int, Ref<NTree>>;

    NTree(T data, NTree* parent) : m_data(std::move(data)), m_parent(parent) {}

    const T& Data() const { return m_data; }
    void SetData(T data) { m_data = std::move(data); }
    /// Null for the root. Good while the tree is held.
    NTree* Parent() const { return m_parent; }
    const Children& GetChildren() const { return m_children; }
    int Count() const { return static_cast<int>(m_children.size()); }
    /// The child under the key; null when there is none.
    Ref<NTree> operator[](int key) const {
        const auto child = m_children.find(key);
        return child == m_children.end() ? nullptr : child->second;
    }

    bool ContainsType(int key) const { return m_children.contains(key); }
    /// The child under the key, its data replaced, or a new one.
    Ref<NTree> GetOrAddTree(int key, T data) {
        if (const Ref<NTree> child = (*this)[key]) {
            child->SetData(std::move(data));
            return child;
        }
        return AddTree(key, std::move(data));
    }
    /// A new child under the key, in the place of any that was there.
    Ref<NTree> AddTree(int key, T data) {
        const Ref<NTree> child = Make<NTree>(std::move(data), this);
        m_children.insert_or_assign(key, child);
        return child;
    }
    /// Removes this node's children.
    void Clear() { m_children.clear(); }

    /// Hands every leaf below this node to `action`, depth first by ascending key. A leaf's action may change the
    /// tree: each child is held for its walk, and the walk goes on from the next key.
    template <class Action>
    void ForEachLeaf(const Action& action) const {
        for (auto child = m_children.begin(); child != m_children.end();) {
            const int key = child->first;
            const Ref<NTree> node = child->second;
            if (node->Count() == 0) {
                action(*node);
            } else {
                node->ForEachLeaf(action);
            }
            child = m_children.upper_bound(key);
        }
    }

    /// The first leaf in the order of `ForEachLeaf` that passes; null when none does.
    template <class Condition>
    Ref<NTree> FindLeaf(const Condition& condition) const {
        for (const auto& [key, node] : m_children) {
            if (node->Count() == 0) {
                if (condition(*node)) return node;
            } else if (Ref<NTree> found = node->FindLeaf(condition)) {
                return found;
            }
        }
        return nullptr;
    }

private:
    T m_data;
    NTree* m_parent;
    Children m_children;
};

}  // namespace OrvixLogic
