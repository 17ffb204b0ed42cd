#pragma once

#include "records/record_cache.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QByteArrayList>
#include <QSet>
#include <QStringList>

#include <functional>
#include <utility>

// One request of a record list: its attributes in the order they go out.
struct TListRequest {
    QList<std::pair<QByteArray, QByteArray>> Attributes;
    QByteArray Value(QByteArrayView name) const;
};
// Writes it through a request writer (the codec's TRequest or the link):
// "<req", the attributes (values made safe by the writer), "/>".
template <class Writer> void WriteListRequest(Writer& out, const TListRequest& request) {
    out.BeginRequest("<req");
    for (const auto& [name, value] : request.Attributes)
        out.AddAttribute(name, value);
    out.EndRequest("/>");
}
QByteArray ListRequestText(const TListRequest& request);

// One record list of the exchange (history, accounts or log) as a remote
// cursor: SET chooses the selection and gives its size, REC fetches one
// record by number, CHG tells that the selection grew. Rows are requested
// only for what the view reports as shown (ShowRows), never from data().
//
// Answers arrive in the order of the requests. An answer that comes while a
// newer SET is still unanswered belongs to an older selection and is
// dropped, so a record never lands in a selection it was not asked for.
class TRecordList : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TKind { Hist, Acc, Log };
    enum TRowState { NoData, Waiting, Shown };
    // StateRole: the row's TRowState; RecordRole: the whole record text.
    enum TRole { StateRole = Qt::UserRole + 1, RecordRole };
    // The kind's own cache size; the cache holds at least three screens.
    static int CacheLimit(TKind kind) { return kind == Hist ? 200 : 20; }
    static QByteArray TypeOf(TKind kind);

    // send: writes one request to the link (WriteListRequest).
    using TSend = std::function<void(const TListRequest& request)>;
    TRecordList(TKind kind, TSend send, QObject* parent = nullptr);

    TKind Kind() const { return kind_; }
    // The session handle the requests carry.
    void SetHandle(int handle) { handle_ = handle; }
    // Newest record at the top; the rows are laid out anew.
    void SetLastTop(bool lastTop);
    bool LastTop() const { return lastTop_; }
    // The record attribute shown in each column.
    void SetColumns(const QByteArrayList& attributes);
    // The text of a column's cell from its record; unset: the column's attribute.
    using TCellText = std::function<QString(int column, const QByteArray& record)>;
    void SetCellText(TCellText cellText);
    // The column titles as shown.
    void SetHeaders(const QStringList& titles);

    // Requests of this list: SET with filter and order, REC with the record number.
    void SendListRequest(QByteArrayView act, const QByteArray& first = {}, const QByteArray& second = {});
    // A new selection; its answer resets the rows and the cache.
    void RequestSelection(const QByteArray& filter, const QByteArray& order = {});
    // An element of this list's type from the exchange.
    void ProcessListAnswer(const QByteArray& element);
    // The session ended: no data, nothing in flight.
    void Clear();

    // The view shows rows first..last (inclusive): requests each shown row
    // whose record is neither held nor asked for already.
    void ShowRows(int first, int last);

    bool HaveData() const { return haveData_; }
    int RecordCount() const { return count_; }
    int RecNoOfRow(int row) const;
    int RowOfRecNo(int recNo) const;
    // The cached record text, or empty.
    QByteArray CachedRecord(int recNo) const;
    const TRecordCache& Cache() const { return cache_; }
    // Sets an attribute of a held record (a value found by the program, such
    // as the recordings of a call); an attribute of that name is replaced.
    // False when the record is not held.
    bool SetRecordAttribute(int recNo, QByteArrayView name, const QString& value);
    int LastRequestedRow() const { return lastRequestedRow_; }
    const QByteArray& Filter() const { return filter_; }
    const QByteArray& Order() const { return order_; }

    // The selected row: the view reports the user's choice here, and follows
    // currentRowChanged when the list moves it.
    int CurrentRow() const { return currentRow_; }
    void SetCurrentRow(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void currentRowChanged(int row);

private:
    void SetAnswered(int count);
    void Changed(int count);
    void Record(const QByteArray& element);
    int Rows() const { return haveData_ ? qMax(count_, 1) : 1; }
    bool IsShown(int recNo) const;
    void FitCache();
    void MoveCurrent(int row);

    const TKind kind_;
    const QByteArray type_;
    TSend send_;
    int handle_ = -1;
    bool lastTop_ = false;
    QByteArrayList columns_;
    TCellText cellText_;
    QStringList headers_;

    QByteArray filter_, order_;
    int setsInFlight_ = 0; // SETs sent and not answered yet
    bool haveData_ = false;
    int count_ = 0; // records in the selection
    int lastRequestedRow_ = -1;
    QSet<int> asked_; // record numbers asked for and not answered, this selection
    TRecordCache cache_;
    int shownFirst_ = -1, shownLast_ = -1;
    int currentRow_ = 0;
};
