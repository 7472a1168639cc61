#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <list>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <utility>

/// A map that is walked in the order its keys were first inserted, with the operations of the standard maps. Lookup,
/// insertion and removal take constant time, and references and iterators stay good until their own entry is erased.
template <class Key, class Mapped, class Hash = std::hash<Key>, class Equal = std::equal_to<Key>>
class OrderedMap {
public:
    using key_type = Key;
    using mapped_type = Mapped;
    using value_type = std::pair<const Key, Mapped>;
    using iterator = typename std::list<value_type>::iterator;
    using const_iterator = typename std::list<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries) { InsertAll(entries); }
    OrderedMap(const OrderedMap& other) { InsertAll(other); }
    OrderedMap(OrderedMap&& other) noexcept = default;

    OrderedMap& operator=(OrderedMap other) noexcept {
        m_entries.swap(other.m_entries);
        m_index.swap(other.m_index);
        return *this;
    }

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }

    bool contains(const Key& key) const { return m_index.contains(key); }

    iterator find(const Key& key) {
        const auto found = m_index.find(key);
        return found == m_index.end() ? end() : found->second;
    }
    const_iterator find(const Key& key) const { return const_cast<OrderedMap*>(this)->find(key); }

    Mapped& at(const Key& key) { return m_index.at(key)->second; }
    const Mapped& at(const Key& key) const { return m_index.at(key)->second; }
    Mapped& operator[](const Key& key) { return try_emplace(key).first->second; }

    template <class... Args>
    std::pair<iterator, bool> try_emplace(const Key& key, Args&&... args) {
        if (const iterator found = find(key); found != end()) return {found, false};
        const iterator entry = m_entries.emplace(end(), std::piecewise_construct, std::forward_as_tuple(key),
                                                 std::forward_as_tuple(std::forward<Args>(args)...));
        m_index.emplace(key, entry);
        return {entry, true};
    }

    /// A key that is there already keeps its place.
    void insert_or_assign(const Key& key, Mapped value) {
        const auto [entry, inserted] = try_emplace(key, std::move(value));
        if (!inserted) entry->second = std::move(value);
    }

    iterator erase(const_iterator entry) {
        m_index.erase(entry->first);
        return m_entries.erase(entry);
    }

    std::size_t erase(const Key& key) {
        const iterator entry = find(key);
        if (entry == end()) return 0;
        erase(entry);
        return 1;
    }

    /// The map is already empty when the values' destructors run.
    void clear() { *this = OrderedMap(); }

private:
    template <class Entries>
    void InsertAll(const Entries& entries) {
        for (const auto& [key, value] : entries) {
            try_emplace(key, value);
        }
    }

    std::list<value_type> m_entries;
    std::unordered_map<Key, iterator, Hash, Equal> m_index;
};

/// The value under `key` in any map, or null.
template <class Map>
auto* FindValue(Map& map, const typename Map::key_type& key) {
    const auto entry = map.find(key);
    return entry == map.end() ? nullptr : &entry->second;
}
