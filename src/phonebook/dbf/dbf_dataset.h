#pragma once

#include "phonebook/dbf/dbf_filter.h"
#include "phonebook/dbf/dbf_table.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

// A named in-memory index: the records ordered by one field (text and dates
// by their stored bytes, numbers by value), ties by record number.
struct TDbfIndexDef {
    QString name;
    QString field;
};

// A cursor over a table, as the windows use it: an optional filter, an
// optional active index, navigation, locate, bookmarks and editing. Deleted
// records are hidden. The view follows the table's changes (own writes and
// rereads after other processes wrote it).
class TDbfDataSet {
public:
    enum class TState { Inactive, Browse, Edit, Insert };
    using TBookmark = int; // physical record number; -1 for none

    void Attach(TDbfTable* table, const QList<TDbfIndexDef>& indexes);
    void Detach();
    TDbfTable* Table() const { return table_; }
    bool Active() const { return table_ && table_->IsOpen(); }

    // "" removes the filter. A text that does not compile is refused and
    // the previous filter stays.
    bool SetFilter(const QString& expression, QString* error = nullptr);
    QString Filter() const { return filterText_; }
    // "" gives the physical order; an unknown name is refused.
    bool SetIndexName(const QString& name);
    QString IndexName() const { return indexName_; }
    QStringList IndexNames() const;
    // The field an index orders by; empty when there is no such index.
    QString IndexField(const QString& name) const;

    int RecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    // Position in the view from 0; -1 when the view is empty.
    int RecNo() const;
    bool Eof() const { return eof_ || IsEmpty(); }
    bool Bof() const { return bof_ || IsEmpty(); }
    void First();
    void Last();
    void Next();
    void Prior();
    bool SetRecNo(int position);
    int PhysicalRecord() const;
    // The physical record at a position of the view, or -1.
    int PhysicalAt(int position) const;

    // The current record's values (the edit buffer while editing).
    QVariant Value(QStringView field) const;
    QString Text(QStringView field) const;
    int Int(QStringView field) const;
    bool Bool(QStringView field) const;
    bool IsNull(QStringView field) const { return !Value(field).isValid(); }

    // Moves to the first record of the view whose fields equal the values
    // (texts exact, without trailing blanks). Stays put when none matches.
    bool Locate(const QList<QPair<QString, QVariant>>& values);
    TBookmark Bookmark() const { return PhysicalRecord(); }
    // False when the record is gone or outside the view.
    bool GotoBookmark(TBookmark bookmark);

    TState State() const { return Active() ? state_ : TState::Inactive; }
    void Append();
    bool Edit();
    bool SetValue(QStringView field, const QVariant& value);
    bool Post(QString* error = nullptr);
    void Cancel();
    // Deletes the current record; the next one becomes current.
    bool Delete(QString* error = nullptr);
    // Rereads the table when another process changed it.
    void Refresh();

    // Called after the current record changed by navigation.
    std::function<void()> AfterScroll;

    // The order of every record by a text field, sorted elsewhere: SortAside
    // snapshots the table (on its thread) into a job that runs on any
    // thread; once set, the view of that index at that generation is read
    // from the job's order instead of being sorted.
    struct TPresorted {
        int field = -1;
        quint64 generation = 0;
        std::vector<int> records;
    };
    using TSortJob = std::function<std::shared_ptr<const TPresorted>()>;
    static TSortJob SortAside(const TDbfTable& table, int field);
    void SetPresorted(std::shared_ptr<const TPresorted> order);
    // recs ordered by the text field at offset/length of records (ties by record number).
    static std::vector<int> TextOrder(const char* records, int recordLength, int offset, int length,
                                      const std::vector<int>& recs);

private:
    void Sync() const;
    // Whether record a comes before record b in the view's order.
    bool Before(int a, int b) const;
    // Moves the one record this data set just wrote to its place in the
    // view (oldPos: where it was, -1 for a new one); false when the view
    // must be built anew.
    bool Follow(quint64 generationBefore, int rec, int oldPos);
    void Scrolled();
    int Field(QStringView name) const;

    TDbfTable* table_ = nullptr;
    QList<TDbfIndexDef> indexes_;
    QString filterText_;
    TDbfFilter filter_;
    QString indexName_;
    int indexField_ = -1;
    TState state_ = TState::Browse;
    TDbfRecordBuffer buffer_;
    bool eof_ = false;
    bool bof_ = false;
    mutable QList<int> view_;
    mutable quint64 viewGeneration_ = ~quint64(0);
    mutable bool viewDirty_ = true;
    mutable int pos_ = -1;
    mutable int current_ = -1;                   // physical record of pos_
    static constexpr int kParallelScan = 200000; // records from which a filter runs in parts
    std::shared_ptr<const TPresorted> presorted_;
};
