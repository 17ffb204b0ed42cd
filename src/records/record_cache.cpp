#include "record_cache.h"

const QByteArray* TRecordCache::Find(int recNo) const {
    const auto it = index_.constFind(recNo);
    return it == index_.constEnd() ? nullptr : &(*it)->second;
}

void TRecordCache::Store(int recNo, const QByteArray& text, const std::function<bool(int recNo)>& keep) {
    if (const auto it = index_.constFind(recNo); it != index_.constEnd()) {
        (*it)->second = text;
        return;
    }
    while (int(order_.size()) >= capacity_ && !order_.empty()) {
        auto victim = order_.begin();
        if (keep)
            while (victim != order_.end() && keep(victim->first))
                ++victim;
        // Everything held is kept: the oldest goes all the same.
        if (victim == order_.end()) victim = order_.begin();
        index_.remove(victim->first);
        order_.erase(victim);
    }
    order_.emplace_back(recNo, text);
    index_.insert(recNo, std::prev(order_.end()));
}

void TRecordCache::Clear() {
    order_.clear();
    index_.clear();
}
