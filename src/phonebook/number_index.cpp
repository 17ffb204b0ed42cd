#include "phonebook/number_index.h"

#include "common/helpers.h"
#include "phonebook/dbf/dbf_table.h"

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

const QString kNumberSeparators = QStringLiteral(" -./()");

QByteArrayView Trimmed(QByteArrayView raw) {
    qsizetype e = raw.size();
    while (e > 0 && (raw[e - 1] == ' ' || raw[e - 1] == '\0'))
        --e;
    return raw.first(e);
}

bool Ascii(QByteArrayView bytes) {
    for (const char c : bytes)
        if (uchar(c) >= 0x80) return false;
    return true;
}

} // namespace

QString TNumberIndex::Normalised(const QString& number) {
    QString digits;
    digits.reserve(number.size());
    for (const QChar c : number)
        if (!kNumberSeparators.contains(c)) digits += c;
    return ToDialPrefix(digits);
}

void TKeyList::Build(std::vector<char> arena, std::vector<TEntry> entries) {
    arena_ = std::move(arena);
    arena_.shrink_to_fit();
    overlay_.clear();
    entries_ = std::move(entries);
    std::sort(entries_.begin(), entries_.end(), [this](const TEntry& a, const TEntry& b) {
        const int c = KeyOf(a).compare(KeyOf(b));
        return c < 0 || (c == 0 && a.rec < b.rec);
    });
    entries_.shrink_to_fit();
    blockMin_.assign((entries_.size() + kBlock - 1) / kBlock, kRemoved);
    for (size_t b = 0; b < blockMin_.size(); ++b)
        UpdateBlock(b);
}

void TKeyList::UpdateBlock(size_t block) {
    qint32 least = kRemoved;
    const size_t end = std::min(entries_.size(), (block + 1) * kBlock);
    for (size_t i = block * kBlock; i < end; ++i)
        least = std::min(least, entries_[i].rec);
    blockMin_[block] = least;
}

void TKeyList::Add(const QByteArray& key, int rec) {
    overlay_.insert({key, rec});
}

void TKeyList::Remove(const QByteArray& key, int rec) {
    if (overlay_.erase({key, rec})) return;
    const auto it =
        std::lower_bound(entries_.begin(), entries_.end(), std::make_pair(QByteArrayView(key), rec),
                         [this](const TEntry& e, const std::pair<QByteArrayView, int>& k) {
                             const int c = KeyOf(e).compare(k.first);
                             return c < 0 || (c == 0 && e.rec < k.second);
                         });
    if (it == entries_.end() || it->rec != rec || KeyOf(*it) != QByteArrayView(key)) return;
    it->rec = kRemoved; // stays in place; its key still orders the list
    UpdateBlock(size_t(it - entries_.begin()) / kBlock);
}

int TKeyList::First(QByteArrayView key, bool prefix) const {
    auto matches = [&](QByteArrayView k) { return prefix ? k.startsWith(key) : k == key; };
    const auto lower = std::lower_bound(entries_.begin(), entries_.end(), key,
                                        [this](const TEntry& e, QByteArrayView k) { return KeyOf(e) < k; });
    const auto upper =
        std::partition_point(lower, entries_.end(), [&](const TEntry& e) { return matches(KeyOf(e)); });
    qint32 best = kRemoved;
    for (size_t i = size_t(lower - entries_.begin()), end = size_t(upper - entries_.begin()); i < end;) {
        if (i % kBlock == 0 && i + kBlock <= end) {
            best = std::min(best, blockMin_[i / kBlock]);
            i += kBlock;
        } else {
            best = std::min(best, entries_[i++].rec);
        }
    }
    for (auto it = overlay_.lower_bound({key.toByteArray(), -1}); it != overlay_.end() && matches(it->first);
         ++it)
        best = std::min(best, qint32(it->second));
    return best == kRemoved ? -1 : best;
}

size_t TKeyList::MemoryBytes() const {
    size_t overlay = 0;
    for (const auto& o : overlay_)
        overlay += 64 + size_t(o.first.size());
    return arena_.capacity() + entries_.capacity() * sizeof(TEntry) + blockMin_.capacity() * sizeof(qint32) +
           overlay;
}

TNumberIndex::TSource TNumberIndex::TSource::Of(const TDbfTable& table) {
    TSource s;
    s.data = table.RecordBytes();
    s.offset = table.RecordsOffset();
    s.count = table.Count();
    s.recordLength = table.RecordLength();
    s.codePage = table.CodePage();
    const int num = table.FieldIndex(u"NUM"), type = table.FieldIndex(u"TYPE");
    if (num < 0 || type < 0) return s;
    s.numOffset = table.Fields()[num].offset;
    s.numLength = table.Fields()[num].length;
    s.typeOffset = table.Fields()[type].offset;
    s.typeLength = table.Fields()[type].length;
    return s;
}

bool TNumberIndex::TSource::Key(QByteArrayView record, QByteArray* key, bool* local) const {
    if (record.size() < recordLength || record[0] == '*') return false;
    const QByteArrayView raw = Trimmed(record.sliced(numOffset, numLength));
    if (raw.isEmpty()) return false;
    const QString stored = Ascii(raw) ? QString::fromLatin1(raw) : codePage.Decode(raw);
    *local = Trimmed(record.sliced(typeOffset, typeLength)) == QByteArrayView("L");
    *key = QueryKey(Normalised(stored), *local);
    return !key->isEmpty();
}

QByteArray TNumberIndex::QueryKey(const QString& normalised, bool local) {
    QByteArray key = normalised.toUtf8();
    if (!local) std::reverse(key.begin(), key.end()); // a suffix of the text is a prefix of the key
    return key;
}

TNumberIndex TNumberIndex::Build(const TSource& source) {
    TNumberIndex index;
    if (!source.Valid()) return index;
    std::vector<char> arenas[2];
    std::vector<TKeyList::TEntry> keys[2];
    QByteArray key;
    bool local = false;
    for (int rec = 0; rec < source.count; ++rec) {
        const QByteArrayView record(source.data.constData() + source.offset +
                                        qsizetype(rec) * source.recordLength,
                                    source.recordLength);
        if (!source.Key(record, &key, &local)) continue;
        std::vector<char>& arena = arenas[local ? 0 : 1];
        keys[local ? 0 : 1].push_back({quint32(arena.size()), quint16(key.size()), rec});
        arena.insert(arena.end(), key.begin(), key.end());
    }
    index.exact_.Build(std::move(arenas[0]), std::move(keys[0]));
    index.suffixes_.Build(std::move(arenas[1]), std::move(keys[1]));
#ifdef __GLIBC__
    // The build's growing vectors leave free heap behind; give it back.
    malloc_trim(0);
#endif
    return index;
}

void TNumberIndex::Apply(const TSource& layout, int rec, QByteArrayView before, QByteArrayView after) {
    if (!layout.Valid()) return;
    QByteArray key;
    bool local = false;
    if (layout.Key(before, &key, &local)) (local ? exact_ : suffixes_).Remove(key, rec);
    if (layout.Key(after, &key, &local)) (local ? exact_ : suffixes_).Add(key, rec);
}

int TNumberIndex::FirstMatch(const QString& normalised) const {
    int best = exact_.First(QueryKey(normalised, true), false);
    if (normalised.size() > 3) {
        const int first = suffixes_.First(QueryKey(normalised, false), true);
        if (first >= 0 && (best < 0 || first < best)) best = first;
    }
    return best;
}

bool TNumberIndex::Matches(const TSource& layout, QByteArrayView record, const QString& normalised) {
    QByteArray key;
    bool local = false;
    if (!layout.Valid() || !layout.Key(record, &key, &local)) return false;
    return local ? key == QueryKey(normalised, true)
                 : normalised.size() > 3 && key.startsWith(QueryKey(normalised, false));
}
