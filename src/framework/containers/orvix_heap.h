#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "framework/logging/odebug.h"
#include "platform/core/object.h"

/// What the elements of an `OrvixHeap` offer. `other` is an element of the same heap.
class ICompareFind {
public:
    virtual ~ICompareFind() = default;

    /// Positive when this belongs nearer the top than `other`, negative when farther from it.
    virtual int CompareTo(const Object& other) const = 0;
    /// Whether `other` denotes this element.
    virtual bool FindTo(const Object& other) const = 0;
};

/// A binary heap with the greatest element on top. The order of equal elements follows from these very sifts, and a
/// battle's outcome depends on it, so the standard heap algorithms cannot take their place.
template <class T>
class OrvixHeap : public Object {
public:
    OrvixHeap() = default;
    explicit OrvixHeap(std::vector<Ref<T>> elements) : _dataArray(std::move(elements)) { Rebuild(); }

    void push(Ref<T> element) {
        _dataArray.push_back(std::move(element));
        _adjustUp(Size() - 1);
    }

    /// Logs an error when the heap is empty.
    void pop() {
        if (isEmpty()) {
            ODebug::LogError("OrvixHeap: 重复清空Heap.", true);
            return;
        }
        const Ref<T> removed = TakeAt(0);
        _adjustDown(0);
    }

    /// Removes the first match, in linear time. Logs an error when there is none.
    bool delete_(const T& element) {
        const auto match = std::ranges::find_if(_dataArray, [&](const Ref<T>& held) { return held->FindTo(element); });
        if (match == _dataArray.end()) {
            ODebug::LogError("OrvixHeap: 删除不存在的item.", true);
            return false;
        }
        const Ref<T> removed = TakeAt(static_cast<int>(match - _dataArray.begin()));
        Rebuild();
        return true;
    }

    /// Null when the heap is empty.
    Ref<T> getTop() const { return isEmpty() ? nullptr : _dataArray.front(); }
    bool isEmpty() const { return _dataArray.empty(); }

    virtual void print() {
        const char* const rule = "-------------Heap data-------------";
        ODebug::Log(rule);
        for (int index = 0; index < Size(); ++index) {
            ODebug::Log(std::to_string(index) + ": " + _dataArray[index]->DynamicType().FullName());
        }
        ODebug::Log(rule);
    }

protected:
    std::vector<Ref<T>> _dataArray;  ///< The children of index i are at 2i + 1 and 2i + 2.

private:
    int Size() const { return static_cast<int>(_dataArray.size()); }
    int Compare(int a, int b) const { return _dataArray[a]->CompareTo(*_dataArray[b]); }

    /// The last element fills the gap.
    Ref<T> TakeAt(int index) {
        _dataArray[index].swap(_dataArray.back());
        Ref<T> taken = std::move(_dataArray.back());
        _dataArray.pop_back();
        return taken;
    }

    void Rebuild() {
        for (int parent = (Size() - 2) / 2; parent >= 0; --parent) {
            _adjustDown(parent);
        }
    }

    void _adjustUp(int child) {
        while (child > 0) {
            const int parent = (child - 1) / 2;
            if (Compare(parent, child) >= 0) return;
            _dataArray[parent].swap(_dataArray[child]);
            child = parent;
        }
    }

    void _adjustDown(int parent) {
        for (int child = 2 * parent + 1; child < Size(); child = 2 * parent + 1) {
            if (child + 1 < Size() && Compare(child, child + 1) < 0) ++child;
            if (Compare(child, parent) <= 0) return;
            _dataArray[parent].swap(_dataArray[child]);
            parent = child;
        }
    }
};
