#include "directory/directory_cache.h"

bool TDirectoryCache::Fresh(const TEntry& e, qint64 nowMs) {
    const qint64 age = nowMs - e.at;
    return age >= 0 && age < (e.name.isEmpty() ? kMissAgeMs : kHitAgeMs);
}

std::optional<QString> TDirectoryCache::Find(const QString& number, qint64 nowMs) const {
    const auto it = entries_.constFind(number);
    if (it == entries_.cend() || !Fresh(*it, nowMs)) return std::nullopt;
    return it->name;
}

void TDirectoryCache::Put(const QString& number, const QString& name, qint64 nowMs) {
    if (capacity_ <= 0) return;
    if (!entries_.contains(number) && entries_.size() >= capacity_) {
        // Stale answers go first, else the oldest one.
        for (auto it = entries_.begin(); it != entries_.end();)
            it = Fresh(*it, nowMs) ? std::next(it) : entries_.erase(it);
        if (entries_.size() >= capacity_) {
            auto oldest = entries_.begin();
            for (auto it = entries_.begin(); it != entries_.end(); ++it)
                if (it->at < oldest->at) oldest = it;
            entries_.erase(oldest);
        }
    }
    entries_.insert(number, {name, nowMs});
}
