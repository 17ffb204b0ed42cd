#include "phonebook/number_index.h"

#include "phonebook/dbf/dbf_table.h"
#include "common/helpers.h"

#include <algorithm>

namespace {
QString Reversed(const QString& s) {
    QString r(s.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i)
        r[i] = s[s.size() - 1 - i];
    return r;
}
} // namespace

void TNumberIndex::Clear() {
    table_ = nullptr;
    generation_ = ~quint64(0);
    exact_.clear();
    suffixes_.clear();
    sparse_.clear();
}

void TNumberIndex::Update(const TDbfTable& table) {
    if (table_ == &table && generation_ == table.Generation()) return;
    Clear();
    table_ = &table;
    generation_ = table.Generation();
    const int num = table.FieldIndex(u"NUM");
    const int type = table.FieldIndex(u"TYPE");
    if (num < 0 || type < 0) return;
    for (int rec = 0; rec < table.Count(); ++rec) {
        if (table.IsDeleted(rec)) continue;
        const QString stored = table.Text(rec, num);
        if (stored.isEmpty()) continue;
        const QString normalised = ToDialPrefix(stored);
        if (table.Text(rec, type) == u"L")
            exact_.insert(normalised, qMin(exact_.value(normalised, rec), rec));
        else
            suffixes_.push_back({Reversed(normalised), rec});
    }
    std::sort(suffixes_.begin(), suffixes_.end(), [](const TEntry& a, const TEntry& b) {
        const int c = a.reversed.compare(b.reversed);
        return c < 0 || (c == 0 && a.rec < b.rec);
    });
    const size_t n = suffixes_.size();
    if (!n) return;
    sparse_.emplace_back(n);
    for (size_t i = 0; i < n; ++i)
        sparse_[0][i] = suffixes_[i].rec;
    for (size_t k = 1; (size_t(1) << k) <= n; ++k) {
        const size_t half = size_t(1) << (k - 1);
        std::vector<int> level(n - (size_t(1) << k) + 1);
        for (size_t i = 0; i < level.size(); ++i)
            level[i] = std::min(sparse_[k - 1][i], sparse_[k - 1][i + half]);
        sparse_.push_back(std::move(level));
    }
}

int TNumberIndex::RangeMinimum(size_t from, size_t to) const {
    size_t k = 0;
    while ((size_t(2) << k) <= to - from)
        ++k;
    return std::min(sparse_[k][from], sparse_[k][to - (size_t(1) << k)]);
}

int TNumberIndex::FirstMatch(const QString& normalised) const {
    int best = exact_.value(normalised, -1);
    if (normalised.size() > 3 && !suffixes_.empty()) {
        const QString key = Reversed(normalised);
        // Entries starting with key form one range of the sorted list.
        const auto lower = std::lower_bound(suffixes_.begin(), suffixes_.end(), key,
                                            [](const TEntry& e, const QString& k) { return e.reversed < k; });
        const auto upper = std::partition_point(
            lower, suffixes_.end(), [&key](const TEntry& e) { return e.reversed.startsWith(key); });
        if (lower != upper) {
            const int first =
                RangeMinimum(size_t(lower - suffixes_.begin()), size_t(upper - suffixes_.begin()));
            if (best < 0 || first < best) best = first;
        }
    }
    return best;
}
