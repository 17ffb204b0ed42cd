#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

class TDbfTable;

// The caller-name index over the numbers table: the numbers normalised
// with ToDialPrefix, "L" numbers by exact value and all others by their
// reversed text, so a suffix query is one range of a sorted list; a range
// minimum table gives the first record of the range. It answers exactly as
// a scan from the first record would.
class TNumberIndex {
public:
    // Rebuilds from the table when it changed since the last build.
    void Update(const TDbfTable& table);
    void Clear();
    // The first live record matching the normalised number, or -1.
    int FirstMatch(const QString& normalised) const;

private:
    struct TEntry {
        QString reversed;
        int rec;
    };
    int RangeMinimum(size_t from, size_t to) const; // [from, to)

    const TDbfTable* table_ = nullptr;
    quint64 generation_ = ~quint64(0);
    QHash<QString, int> exact_;            // "L": normalised number -> first record
    std::vector<TEntry> suffixes_;         // other types, sorted by reversed text
    std::vector<std::vector<int>> sparse_; // sparse_[k][i] = min rec of suffixes_[i, i + 2^k)
};
