#pragma once

#include "phonebook/dbf/dbf_code_page.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <set>
#include <utility>
#include <vector>

class TDbfTable;

// Sorted keys with the record each came from, packed into one byte arena:
// the first record among the keys equal to, or starting with, a text. A
// write of this program changes it in place: a removed key is marked, an
// added one goes into a small sorted overlay until the next build.
class TKeyList {
public:
    struct TEntry {
        quint32 offset; // of the key in the arena
        quint16 length;
        qint32 rec; // kRemoved once removed
    };
    // Takes the keys of arena, in any order.
    void Build(std::vector<char> arena, std::vector<TEntry> entries);
    void Add(const QByteArray& key, int rec);
    void Remove(const QByteArray& key, int rec);
    // The lowest record whose key equals key (prefix false) or starts with it; -1 for none.
    int First(QByteArrayView key, bool prefix) const;
    size_t OverlaySize() const { return overlay_.size(); }
    size_t MemoryBytes() const;

private:
    static constexpr qint32 kRemoved = 0x7FFFFFFF;
    static constexpr size_t kBlock = 64;
    QByteArrayView KeyOf(const TEntry& e) const { return QByteArrayView(arena_.data() + e.offset, e.length); }
    void UpdateBlock(size_t block);

    std::vector<char> arena_;
    std::vector<TEntry> entries_;  // by key, then record
    std::vector<qint32> blockMin_; // lowest record of each kBlock entries
    std::set<std::pair<QByteArray, int>> overlay_;
};

// The caller-name index over the numbers table: the numbers normalised,
// "L" numbers by exact value and all others by their reversed text, so a
// suffix query is one range of a sorted list. It answers exactly as a scan
// from the first record would. Built on any thread from a TSource.
class TNumberIndex {
public:
    // A number as it is compared: blanks, dashes, dots, slashes and
    // parentheses dropped, then "+420" as "0" and "+" as "00".
    static QString Normalised(const QString& number);

    // The numbers table's records and where NUM and TYPE lie in them. The
    // bytes are shared with the table, not copied.
    struct TSource {
        QByteArray data;
        int offset = 0; // of the first record in data
        int count = 0;
        int recordLength = 0;
        int numOffset = -1, numLength = 0, typeOffset = -1, typeLength = 0;
        TDbfCodePage codePage;
        static TSource Of(const TDbfTable& table);
        bool Valid() const { return numOffset > 0 && typeOffset > 0 && recordLength > 0; }
        // The key of one record; false when it has none (deleted, no number).
        bool Key(QByteArrayView record, QByteArray* key, bool* local) const;
    };

    static TNumberIndex Build(const TSource& source);
    // Follows one record written by this program: before and after are its
    // bytes (before empty for a new record).
    void Apply(const TSource& layout, int rec, QByteArrayView before, QByteArrayView after);
    // The first live record matching the normalised number, or -1.
    int FirstMatch(const QString& normalised) const;
    // Whether a record's number matches, as the index would have it.
    static bool Matches(const TSource& layout, QByteArrayView record, const QString& normalised);
    size_t OverlaySize() const { return exact_.OverlaySize() + suffixes_.OverlaySize(); }
    size_t MemoryBytes() const { return exact_.MemoryBytes() + suffixes_.MemoryBytes(); }

private:
    static QByteArray QueryKey(const QString& normalised, bool local);
    TKeyList exact_;    // "L": normalised number
    TKeyList suffixes_; // other types: reversed normalised number
};
