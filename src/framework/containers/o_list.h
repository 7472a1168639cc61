#pragma once

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/core/object.h"

/// An array that doubles when it is full. Single elements cannot be removed.
template <class T>
class OList : public Object {
public:
    OList() : OList(DEFAULT_CAPACITY) {}
    explicit OList(int cap) { Resize(std::max(cap, 1)); }

    int Count() const { return m_size; }
    int Capacity() const { return m_cap; }

    /// Throws `std::out_of_range` for an index that is not below `Count`.
    T& operator[](int index) { return m_array[Checked(index)]; }
    const T& operator[](int index) const { return m_array[Checked(index)]; }

    void Add(T t) {
        if (m_size >= m_cap) Resize(2 * m_cap);
        m_array[m_size++] = std::move(t);
    }

    /// Keeps the capacity.
    void Clear() { std::fill_n(m_array.get(), std::exchange(m_size, 0), T()); }

    bool Contains(const T& t) const { return IndexOf(t) >= 0; }

    /// -1 when there is none.
    int IndexOf(const T& t) const {
        for (int index = 0; index < m_size; ++index) {
            if (m_array[index] == t) return index;
        }
        return -1;
    }

    /// Never shrinks.
    void Resize(int newCap) {
        if (m_cap >= newCap) return;
        auto larger = std::make_unique<T[]>(newCap);
        std::move(m_array.get(), m_array.get() + m_size, larger.get());
        m_array = std::move(larger);
        m_cap = newCap;
    }

private:
    static constexpr int DEFAULT_CAPACITY = 4;

    int Checked(int index) const {
        if (index < 0 || index >= m_size) throw std::out_of_range("OList: index out of range");
        return index;
    }

    std::unique_ptr<T[]> m_array;
    int m_size = 0;
    int m_cap = 0;
};
