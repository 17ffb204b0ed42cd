#include "record_list.h"

#include "link/codec.h"

QByteArray TListRequest::Value(QByteArrayView name) const {
    for (const auto& [n, v] : Attributes)
        if (n == name) return v;
    return {};
}

QByteArray ListRequestText(const TListRequest& request) {
    Veld::TRequest out;
    WriteListRequest(out, request);
    return out.OutgoingText();
}

QByteArray TRecordList::TypeOf(TKind kind) {
    return kind == Hist ? "HIST" : kind == Acc ? "ACC" : "LOG";
}

TRecordList::TRecordList(TKind kind, TSend send, QObject* parent)
    : QAbstractTableModel(parent), kind_(kind), type_(TypeOf(kind)), send_(std::move(send)),
      cache_(CacheLimit(kind) + 1) {}

void TRecordList::SetLastTop(bool lastTop) {
    if (lastTop == lastTop_) return;
    beginResetModel();
    lastTop_ = lastTop;
    lastRequestedRow_ = -1;
    asked_.clear();
    shownFirst_ = shownLast_ = -1;
    endResetModel();
    MoveCurrent(lastTop_ ? 0 : Rows() - 1);
}

void TRecordList::SetColumns(const QByteArrayList& attributes) {
    beginResetModel();
    columns_ = attributes;
    endResetModel();
}

void TRecordList::SetCellText(TCellText cellText) {
    cellText_ = std::move(cellText);
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void TRecordList::SetHeaders(const QStringList& titles) {
    headers_ = titles;
    if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void TRecordList::SendListRequest(QByteArrayView act, const QByteArray& first, const QByteArray& second) {
    TListRequest r;
    r.Attributes = {{"Type", type_}, {"Handle", QByteArray::number(handle_)}, {"Act", act.toByteArray()}};
    if (act == "SET") {
        r.Attributes.append({"Filter", first});
        r.Attributes.append({"Order", second});
        ++setsInFlight_;
    } else if (act == "REC") {
        r.Attributes.append({"RecNo", first});
    }
    if (send_) send_(r);
}

void TRecordList::RequestSelection(const QByteArray& filter, const QByteArray& order) {
    filter_ = filter;
    order_ = order;
    SendListRequest("SET", filter_, order_);
}

void TRecordList::ProcessListAnswer(const QByteArray& element) {
    const QByteArrayView act = Veld::GetAttributeView(element, "Act");
    if (act == "SET") {
        // Only the answer to the newest SET defines the selection.
        if (setsInFlight_ > 0) --setsInFlight_;
        if (setsInFlight_ == 0) SetAnswered(Veld::GetIntAttribute(element, "RecordCount"));
    } else if (setsInFlight_ > 0) {
        // A change or a record of the selection being replaced.
    } else if (act == "CHG") {
        Changed(Veld::GetIntAttribute(element, "RecordCount"));
    } else if (act == "REC") {
        Record(element);
    }
}

void TRecordList::Clear() {
    beginResetModel();
    setsInFlight_ = 0;
    haveData_ = false;
    count_ = 0;
    lastRequestedRow_ = -1;
    asked_.clear();
    cache_.Clear();
    shownFirst_ = shownLast_ = -1;
    endResetModel();
    MoveCurrent(0);
}

void TRecordList::SetAnswered(int count) {
    beginResetModel();
    cache_.Clear();
    asked_.clear();
    // A count that is missing or not a number: an empty selection.
    count_ = qMax(count, 0);
    haveData_ = count_ != 0;
    lastRequestedRow_ = -1;
    // The view tells what it shows of the new rows.
    shownFirst_ = shownLast_ = -1;
    endResetModel();
    currentRow_ = -1;
    MoveCurrent(lastTop_ ? 0 : Rows() - 1);
}

void TRecordList::Changed(int count) {
    if (count < 0) return;
    lastRequestedRow_ = -1;
    asked_.clear();
    if (count < count_ || !haveData_) {
        // Fewer records: the numbers held no longer say which record is
        // which, so the selection is read again from scratch.
        const bool follow = !lastTop_ && (!haveData_ || currentRow_ == Rows() - 1);
        const int current = currentRow_;
        beginResetModel();
        cache_.Clear();
        count_ = count;
        haveData_ = count_ != 0;
        shownFirst_ = shownLast_ = -1;
        endResetModel();
        currentRow_ = -1;
        MoveCurrent(follow ? Rows() - 1 : qBound(0, current, Rows() - 1));
        return;
    }
    if (count == count_) return;
    // New records get the numbers after the old ones: what is held stays valid.
    const int oldRows = Rows();
    const int added = count - count_;
    const bool wasLast = currentRow_ == oldRows - 1;
    if (lastTop_) {
        // Newest at the top: the new rows come in above, and every row keeps its record.
        beginInsertRows({}, 0, added - 1);
        count_ = count;
        endInsertRows();
        if (shownFirst_ >= 0) shownFirst_ += added, shownLast_ += added;
        // The newest selected stays the newest; any other stays on its record.
        if (currentRow_ != 0) MoveCurrent(currentRow_ + added);
    } else {
        beginInsertRows({}, oldRows, oldRows + added - 1);
        count_ = count;
        endInsertRows();
        // The view follows new records when the newest was selected.
        if (wasLast) MoveCurrent(Rows() - 1);
    }
    FitCache();
}

void TRecordList::Record(const QByteArray& element) {
    const int recNo = Veld::GetIntAttribute(element, "RecNo");
    asked_.remove(recNo);
    // A number outside the selection names no row.
    if (!haveData_ || recNo < 1 || recNo > count_) return;
    cache_.Store(recNo, element, [this](int n) { return IsShown(n); });
    const int row = RowOfRecNo(recNo);
    emit dataChanged(index(row, 0), index(row, qMax(columnCount() - 1, 0)));
}

int TRecordList::RecNoOfRow(int row) const {
    return lastTop_ ? count_ - row : row + 1;
}

int TRecordList::RowOfRecNo(int recNo) const {
    return lastTop_ ? count_ - recNo : recNo - 1;
}

bool TRecordList::IsShown(int recNo) const {
    const int row = RowOfRecNo(recNo);
    return shownFirst_ >= 0 && row >= shownFirst_ && row <= shownLast_;
}

void TRecordList::FitCache() {
    const int shown = shownFirst_ < 0 ? 0 : shownLast_ - shownFirst_ + 1;
    // The shown rows and a page either side.
    cache_.SetCapacity(qMax(CacheLimit(kind_) + 1, 3 * shown));
}

bool TRecordList::SetRecordAttribute(int recNo, QByteArrayView name, const QString& value) {
    const QByteArray* held = cache_.Find(recNo);
    if (!held || name.isEmpty()) return false;
    QByteArray text = *held;
    // The earlier value goes, with the blank before it.
    const QByteArray key = " " + name.toByteArray() + "=\"";
    if (const qsizetype at = text.indexOf(key); at >= 0) {
        const qsizetype end = text.indexOf('"', at + key.size());
        text.remove(at, (end < 0 ? text.size() : end + 1) - at);
    }
    qsizetype close = text.size();
    if (text.endsWith("/>"))
        close -= 2;
    else if (text.endsWith('>'))
        close -= 1;
    while (close > 0 && text[close - 1] == ' ')
        --close;
    text.insert(close, key + Veld::EncodeText(value) + '"');
    cache_.Store(recNo, text);
    const int row = RowOfRecNo(recNo);
    emit dataChanged(index(row, 0), index(row, qMax(columnCount() - 1, 0)));
    return true;
}

QByteArray TRecordList::CachedRecord(int recNo) const {
    const QByteArray* text = cache_.Find(recNo);
    return text ? *text : QByteArray();
}

void TRecordList::ShowRows(int first, int last) {
    first = qMax(first, 0);
    last = qMin(last, Rows() - 1);
    if (first > last) {
        shownFirst_ = shownLast_ = -1;
        return;
    }
    shownFirst_ = first;
    shownLast_ = last;
    FitCache();
    if (!haveData_) return;
    // Asked-for records scrolled out of sight are asked again when they come
    // back, so a lost answer does not leave a row waiting for ever.
    for (auto it = asked_.begin(); it != asked_.end();)
        it = IsShown(*it) ? std::next(it) : asked_.erase(it);
    for (int row = first; row <= last; ++row) {
        const int recNo = RecNoOfRow(row);
        if (row == lastRequestedRow_ || asked_.contains(recNo) || cache_.Find(recNo)) continue;
        lastRequestedRow_ = row;
        asked_.insert(recNo);
        SendListRequest("REC", QByteArray::number(recNo));
    }
}

void TRecordList::SetCurrentRow(int row) {
    currentRow_ = qBound(0, row, Rows() - 1);
}

void TRecordList::MoveCurrent(int row) {
    row = qBound(0, row, Rows() - 1);
    if (row == currentRow_) return;
    currentRow_ = row;
    emit currentRowChanged(row);
}

int TRecordList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Rows();
}

int TRecordList::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant TRecordList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Rows() || index.column() >= columns_.size()) return {};
    const QByteArray* record = haveData_ ? cache_.Find(RecNoOfRow(index.row())) : nullptr;
    switch (role) {
    case StateRole:
        return !haveData_ ? NoData : record ? Shown : Waiting;
    case RecordRole:
        return record ? *record : QByteArray();
    case Qt::DisplayRole:
        // No selection yet, or an empty one: "-"; a record on its way: nothing yet.
        if (!haveData_) return QStringLiteral("-");
        if (!record) return QString();
        return cellText_ ? cellText_(index.column(), *record)
                         : Veld::GetTextAttribute(*record, columns_[index.column()]);
    default:
        return {};
    }
}

QVariant TRecordList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role != Qt::DisplayRole) return {};
    return section < headers_.size() ? headers_[section] : QString::fromLatin1(columns_[section]);
}
