#include "phonebook/dbf/dbf_dataset.h"

#include <QDate>

#include <algorithm>
#include <cstring>
#include <thread>

namespace {
struct TSortKey {
    quint64 high, low;
    int rec;
    bool tail; // the field holds more than blanks after its first sixteen bytes
};
} // namespace

void TDbfDataSet::Attach(TDbfTable* table, const QList<TDbfIndexDef>& indexes) {
    table_ = table;
    indexes_ = indexes;
    filterText_.clear();
    filter_ = TDbfFilter();
    indexName_.clear();
    indexField_ = -1;
    state_ = TState::Browse;
    // The view is made when first used: a big table nobody browses costs nothing.
    viewDirty_ = true;
    pos_ = current_ = -1;
    eof_ = false;
    bof_ = true;
}

void TDbfDataSet::Detach() {
    table_ = nullptr;
    view_.clear();
    pos_ = current_ = -1;
    state_ = TState::Browse;
}

bool TDbfDataSet::SetFilter(const QString& expression, QString* error) {
    if (!Active()) return false;
    TDbfFilter f;
    if (!f.Compile(expression, *table_, error)) return false;
    filter_ = f;
    filterText_ = expression;
    viewDirty_ = true;
    Sync();
    return true;
}

QStringList TDbfDataSet::IndexNames() const {
    QStringList names;
    for (const TDbfIndexDef& d : indexes_)
        names << d.name;
    return names;
}

QString TDbfDataSet::IndexField(const QString& name) const {
    for (const TDbfIndexDef& d : indexes_)
        if (d.name.compare(name, Qt::CaseInsensitive) == 0) return d.field;
    return QString();
}

bool TDbfDataSet::SetIndexName(const QString& name) {
    if (!Active()) return false;
    int field = -1;
    if (!name.isEmpty()) {
        field = table_->FieldIndex(IndexField(name));
        if (field < 0) return false;
    }
    const QString upper = name.isEmpty() ? QString() : name.toUpper();
    if (upper == indexName_ && field == indexField_) return true; // already in that order
    indexName_ = upper;
    indexField_ = field;
    viewDirty_ = true; // sorted when next used, keeping the current record
    return true;
}

void TDbfDataSet::Sync() const {
    if (!Active()) {
        view_.clear();
        pos_ = current_ = -1;
        return;
    }
    if (!viewDirty_ && viewGeneration_ == table_->Generation()) return;
    QList<int> view;
    view.reserve(filter_.IsEmpty() ? table_->Count() : 0);
    const bool presorted = presorted_ && indexField_ >= 0 && presorted_->field == indexField_ &&
                           presorted_->generation == table_->Generation() &&
                           presorted_->records.size() == size_t(table_->Count());
    if (presorted) {
        for (int rec : presorted_->records)
            if (!table_->IsDeleted(rec) && filter_.Accepts(*table_, rec)) view.append(rec);
    } else if (table_->Count() < kParallelScan || filter_.IsEmpty() || filter_.ReadsMemos(*table_)) {
        for (int rec = 0; rec < table_->Count(); ++rec)
            if (!table_->IsDeleted(rec) && filter_.Accepts(*table_, rec)) view.append(rec);
    } else {
        // A big table is filtered in parts side by side; the table only is
        // read meanwhile, and this thread waits for the parts.
        const int count = table_->Count();
        const int parts = qBound(1, int(std::thread::hardware_concurrency()), 8);
        std::vector<std::vector<int>> found(static_cast<size_t>(parts));
        auto scan = [this, count, parts, &found](int part) {
            const int from = int(qint64(count) * part / parts), to = int(qint64(count) * (part + 1) / parts);
            std::vector<int>& out = found[size_t(part)];
            for (int rec = from; rec < to; ++rec)
                if (!table_->IsDeleted(rec) && filter_.Accepts(*table_, rec)) out.push_back(rec);
        };
        std::vector<std::thread> threads;
        for (int part = 1; part < parts; ++part)
            threads.emplace_back(scan, part);
        scan(0);
        for (std::thread& t : threads)
            t.join();
        for (const std::vector<int>& part : found)
            view.append(QList<int>(part.begin(), part.end()));
    }
    if (indexField_ >= 0 && !presorted) {
        const TDbfField& f = table_->Fields()[indexField_];
        const TDbfTable& t = *table_;
        const int field = indexField_;
        if (f.IsNumeric()) {
            std::vector<std::pair<double, int>> keys;
            keys.reserve(size_t(view.size()));
            for (int rec : view)
                keys.emplace_back(t.Number(rec, field), rec);
            std::sort(keys.begin(), keys.end());
            for (qsizetype i = 0; i < view.size(); ++i)
                view[i] = keys[size_t(i)].second;
        } else {
            const char* base = t.RecordBytes().constData() + t.RecordsOffset();
            const std::vector<int> order(view.begin(), view.end());
            const std::vector<int> sorted = TextOrder(base, t.RecordLength(), f.offset, f.length, order);
            for (qsizetype i = 0; i < view.size(); ++i)
                view[i] = sorted[size_t(i)];
        }
    }
    view_ = std::move(view);
    viewGeneration_ = table_->Generation();
    viewDirty_ = false;
    // Keep the current record when it is still in view, else the same position.
    const qsizetype found = current_ >= 0 ? view_.indexOf(current_) : -1;
    if (found >= 0) {
        pos_ = int(found);
    } else {
        pos_ = view_.isEmpty() ? -1 : qBound(0, pos_ < 0 ? 0 : pos_, int(view_.size()) - 1);
    }
    current_ = pos_ >= 0 ? view_[pos_] : -1;
}

int TDbfDataSet::RecordCount() const {
    Sync();
    return int(view_.size());
}

int TDbfDataSet::RecNo() const {
    Sync();
    return pos_;
}

int TDbfDataSet::PhysicalRecord() const {
    Sync();
    return current_;
}

int TDbfDataSet::PhysicalAt(int position) const {
    Sync();
    return position >= 0 && position < view_.size() ? view_[position] : -1;
}

void TDbfDataSet::Scrolled() {
    if (AfterScroll) AfterScroll();
}

bool TDbfDataSet::SetRecNo(int position) {
    Sync();
    if (position < 0 || position >= view_.size()) return false;
    if (state_ != TState::Browse) Cancel();
    pos_ = position;
    current_ = view_[pos_];
    eof_ = bof_ = false;
    Scrolled();
    return true;
}

void TDbfDataSet::First() {
    if (!Active()) return;
    SetRecNo(0);
    bof_ = true;
    eof_ = false;
}

void TDbfDataSet::Last() {
    if (!Active()) return;
    SetRecNo(RecordCount() - 1);
    eof_ = true;
    bof_ = false;
}

void TDbfDataSet::Next() {
    if (!Active()) return;
    if (RecNo() + 1 >= RecordCount()) {
        eof_ = true;
        return;
    }
    SetRecNo(RecNo() + 1);
}

void TDbfDataSet::Prior() {
    if (!Active()) return;
    if (RecNo() <= 0) {
        bof_ = true;
        return;
    }
    SetRecNo(RecNo() - 1);
}

int TDbfDataSet::Field(QStringView name) const {
    return table_ ? table_->FieldIndex(name) : -1;
}

QVariant TDbfDataSet::Value(QStringView field) const {
    const int f = Field(field);
    if (f < 0) return QVariant();
    if (state_ != TState::Browse) return table_->BufferValue(buffer_, f);
    const int rec = PhysicalRecord();
    return rec >= 0 ? table_->Value(rec, f) : QVariant();
}

QString TDbfDataSet::Text(QStringView field) const {
    const int f = Field(field);
    return f < 0 ? QString() : table_->Fields()[f].ValueText(Value(field));
}

int TDbfDataSet::Int(QStringView field) const {
    const double v = Value(field).toDouble();
    return v >= -2147483648.0 && v <= 2147483647.0 ? int(v) : 0;
}

bool TDbfDataSet::Bool(QStringView field) const {
    return Value(field).toBool();
}

namespace {
bool SameValue(const QVariant& stored, const QVariant& wanted, char type) {
    if (!wanted.isValid() || wanted.isNull()) return !stored.isValid();
    if (!stored.isValid()) {
        return (type == 'C' || type == 'M') && wanted.toString().isEmpty();
    }
    switch (type) {
    case 'N':
    case 'F':
    case 'I':
        return stored.toDouble() == wanted.toDouble();
    case 'L':
        return stored.toBool() == wanted.toBool();
    case 'D':
        return stored.toDate() == wanted.toDate();
    default: {
        QString w = wanted.toString();
        while (w.endsWith(u' '))
            w.chop(1);
        return stored.toString() == w;
    }
    }
}
} // namespace

bool TDbfDataSet::Locate(const QList<QPair<QString, QVariant>>& values) {
    if (!Active()) return false;
    Sync();
    QList<QPair<int, QVariant>> keys;
    for (const auto& v : values) {
        const int f = Field(v.first);
        if (f < 0) return false;
        keys.append({f, v.second});
    }
    for (int i = 0; i < view_.size(); ++i) {
        bool all = true;
        for (const auto& k : keys)
            if (!SameValue(table_->Value(view_[i], k.first), k.second, table_->Fields()[k.first].type)) {
                all = false;
                break;
            }
        if (all) return SetRecNo(i);
    }
    return false;
}

bool TDbfDataSet::GotoBookmark(TBookmark bookmark) {
    Sync();
    const qsizetype i = bookmark >= 0 ? view_.indexOf(bookmark) : -1;
    return i >= 0 && SetRecNo(int(i));
}

void TDbfDataSet::Append() {
    if (!Active()) return;
    buffer_ = table_->BlankRecord();
    state_ = TState::Insert;
}

bool TDbfDataSet::Edit() {
    if (!Active()) return false;
    if (state_ != TState::Browse) return true;
    const int rec = PhysicalRecord();
    if (rec < 0) return false;
    buffer_ = table_->Record(rec);
    state_ = TState::Edit;
    return true;
}

bool TDbfDataSet::SetValue(QStringView field, const QVariant& value) {
    if (state_ == TState::Browse && !Edit()) return false;
    const int f = Field(field);
    return f >= 0 && table_->SetBufferValue(buffer_, f, value);
}

bool TDbfDataSet::Before(int a, int b) const {
    if (indexField_ < 0) return a < b;
    const TDbfTable& t = *table_;
    if (t.Fields()[indexField_].IsNumeric()) {
        const double x = t.Number(a, indexField_), y = t.Number(b, indexField_);
        return x < y || (x == y && a < b);
    }
    const QByteArrayView x = t.Raw(a, indexField_), y = t.Raw(b, indexField_);
    return x < y || (x == y && a < b);
}

bool TDbfDataSet::Follow(quint64 generationBefore, int rec, int oldPos) {
    // Only a write of exactly this record since the view was made; anything
    // else (another program's records read in) builds the view anew.
    if (viewDirty_ || viewGeneration_ != generationBefore || table_->Generation() != generationBefore + 1)
        return false;
    if (oldPos >= 0) view_.remove(oldPos);
    if (!table_->IsDeleted(rec) && filter_.Accepts(*table_, rec)) {
        const auto at =
            std::lower_bound(view_.begin(), view_.end(), rec, [this](int a, int b) { return Before(a, b); });
        pos_ = int(at - view_.begin());
        view_.insert(pos_, rec);
    } else {
        pos_ = view_.isEmpty() ? -1 : qBound(0, oldPos < 0 ? pos_ : oldPos, int(view_.size()) - 1);
    }
    current_ = pos_ >= 0 ? view_[pos_] : -1;
    viewGeneration_ = table_->Generation();
    return true;
}

bool TDbfDataSet::Post(QString* error) {
    if (!Active() || state_ == TState::Browse) return true;
    Sync();
    const quint64 generation = table_->Generation();
    int rec = -1;
    int oldPos = -1;
    if (state_ == TState::Insert) {
        rec = table_->Append(buffer_, error);
        if (rec < 0) return false;
    } else {
        rec = current_;
        oldPos = pos_;
        if (!table_->Update(rec, buffer_, error)) return false;
    }
    state_ = TState::Browse;
    buffer_ = TDbfRecordBuffer();
    if (!Follow(generation, rec, oldPos)) {
        current_ = rec;
        viewDirty_ = true;
        Sync();
    }
    Scrolled();
    return true;
}

void TDbfDataSet::Cancel() {
    state_ = TState::Browse;
    buffer_ = TDbfRecordBuffer();
}

bool TDbfDataSet::Delete(QString* error) {
    if (!Active()) return false;
    if (state_ != TState::Browse) Cancel();
    const int rec = PhysicalRecord();
    if (rec < 0) return false;
    const int pos = pos_;
    const quint64 generation = table_->Generation();
    if (!table_->SetDeleted(rec, true, error)) return false;
    if (!Follow(generation, rec, pos)) {
        current_ = -1;
        pos_ = pos;
        viewDirty_ = true;
        Sync();
    }
    Scrolled();
    return true;
}

void TDbfDataSet::Refresh() {
    if (Active() && table_->ReloadIfChanged()) Sync();
}

std::vector<int> TDbfDataSet::TextOrder(const char* records, int recordLength, int offset, int length,
                                        const std::vector<int>& recs) {
    // The first sixteen bytes as two numbers decide most comparisons; ties
    // go to the rest of the field, then to the record number.
    auto raw = [=](int rec) { return records + qsizetype(rec) * recordLength + offset; };
    std::vector<TSortKey> keys;
    keys.reserve(recs.size());
    for (int rec : recs) {
        const char* key = raw(rec);
        quint64 part[2] = {0, 0};
        for (int i = 0; i < 16; ++i)
            part[i / 8] = (part[i / 8] << 8) | (i < length ? quint8(key[i]) : 0);
        bool tail = false;
        for (int i = 16; i < length && !tail; ++i)
            tail = key[i] != ' ';
        keys.push_back({part[0], part[1], rec, tail});
    }
    std::sort(keys.begin(), keys.end(), [&raw, length](const TSortKey& a, const TSortKey& b) {
        if (a.high != b.high) return a.high < b.high;
        if (a.low != b.low) return a.low < b.low;
        if (a.tail || b.tail) {
            const int c = std::memcmp(raw(a.rec) + 16, raw(b.rec) + 16, size_t(length - 16));
            if (c != 0) return c < 0;
        }
        return a.rec < b.rec;
    });
    std::vector<int> out;
    out.reserve(keys.size());
    for (const TSortKey& k : keys)
        out.push_back(k.rec);
    return out;
}

TDbfDataSet::TSortJob TDbfDataSet::SortAside(const TDbfTable& table, int field) {
    // A snapshot that shares the table's bytes: the job reads them while
    // this thread may write the table (which then copies on write).
    const TDbfField f = table.Fields()[field];
    return [bytes = table.RecordBytes(), offset = table.RecordsOffset(), recordLength = table.RecordLength(),
            count = table.Count(), generation = table.Generation(), f, field] {
        auto result = std::make_shared<TPresorted>();
        result->field = field;
        result->generation = generation;
        std::vector<int> all(static_cast<size_t>(count));
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = int(i);
        result->records = TextOrder(bytes.constData() + offset, recordLength, f.offset, f.length, all);
        return std::shared_ptr<const TPresorted>(std::move(result));
    };
}

void TDbfDataSet::SetPresorted(std::shared_ptr<const TPresorted> order) {
    presorted_ = std::move(order);
    viewDirty_ = true;
}
