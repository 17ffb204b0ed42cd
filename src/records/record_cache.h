#pragma once

#include <QByteArray>
#include <QHash>

#include <functional>
#include <list>
#include <utility>

// The records of one selection held by the program: whole record texts by
// record number, in order of arrival. When it is full the record that came
// first goes, unless it is one of those kept (the shown rows): those go last.
class TRecordCache {
public:
    explicit TRecordCache(int capacity) : capacity_(capacity) {}

    void SetCapacity(int capacity) { capacity_ = capacity; }
    int Capacity() const { return capacity_; }
    int Size() const { return int(order_.size()); }

    // The record text, or null when not held.
    const QByteArray* Find(int recNo) const;
    // A number already held is replaced in place (it keeps its age).
    // keep(recNo) tells which records not to drop while others can go.
    void Store(int recNo, const QByteArray& text, const std::function<bool(int recNo)>& keep = {});
    void Clear();

private:
    using TEntry = std::pair<int, QByteArray>;
    int capacity_;
    std::list<TEntry> order_; // oldest first
    QHash<int, std::list<TEntry>::iterator> index_;
};
