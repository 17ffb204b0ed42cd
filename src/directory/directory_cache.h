#pragma once

#include <QHash>
#include <QString>

#include <optional>

// The directory's answers by number: names found (kept kHitAgeMs) and numbers
// it does not know (kept kMissAgeMs, shorter, so a new entry shows soon). At
// most Capacity entries; the oldest answer goes first. Times are a clock in
// milliseconds that the owner gives.
class TDirectoryCache {
public:
    static constexpr qint64 kHitAgeMs = 60 * 60 * 1000;
    static constexpr qint64 kMissAgeMs = 5 * 60 * 1000;
    static constexpr qsizetype kDefaultCapacity = 1000;

    explicit TDirectoryCache(qsizetype capacity = kDefaultCapacity) : capacity_(capacity) {}

    // The kept answer: a name, or an empty string for a number the directory
    // does not know; nothing when there is none or it is too old.
    std::optional<QString> Find(const QString& number, qint64 nowMs) const;
    void Put(const QString& number, const QString& name, qint64 nowMs);
    void Clear() { entries_.clear(); }
    qsizetype Size() const { return entries_.size(); }

private:
    struct TEntry {
        QString name;
        qint64 at;
    };
    static bool Fresh(const TEntry& e, qint64 nowMs);
    qsizetype capacity_;
    QHash<QString, TEntry> entries_;
};
