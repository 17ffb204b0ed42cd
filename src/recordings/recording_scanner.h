#pragma once

#include "recordings/recording_index.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThread>

#include <memory>

// A history row as the recordings scan needs it: its record number and the
// date, time and line texts the grid shows.
struct TRecordingRow {
    qint64 RecNo = 0;
    QString Date, Time, Line;
};

// The recordings found for one row.
struct TRowRecordings {
    QStringList Names;   // the WAV files there, as shown: without the extension
    QStringList Files;   // their full paths, to play
    QStringList Missing; // names the index lists whose WAV is not there
    QStringList Refused; // index lines naming something outside the folder
    bool operator==(const TRowRecordings&) const = default;
    bool IsEmpty() const { return Names.isEmpty() && Missing.isEmpty() && Refused.isEmpty(); }
    // The recordings column: "a, b".
    QString ColumnText() const { return Names.join(QStringLiteral(", ")); }
};

// The index file of one row and what it names, read from disk; a row whose
// texts make no index file name, or whose index is not there, has none.
// cache: index files by path with their size when read; an index whose size
// is unchanged is not read again.
struct TIndexRead {
    qint64 Size = -1;
    RecordingIndex::TEntries Entries;
};
TRowRecordings ScanRow(const TRecordingLayout& layout, RecordingIndex::TDateForm form,
                       const TRecordingRow& row, QHash<QString, TIndexRead>& cache,
                       QString* indexPath = nullptr);

// Finds the recordings of the rows a window shows, off the GUI thread. One
// scan runs at a time; a request made meanwhile waits and the newest one
// replaces any older waiting one. Found is emitted on the owner's thread for
// a row of the newest request whose recordings differ from what was last
// told for it (at first: none).
//
// The history window asks with its visible rows every second while
// recordings are on, and again after scrolling; on Found it sets the row's
// recordings column (ColumnText) and, for the current row, loads Files and
// Missing into the player. After the settings dialog it calls SetLayout.
class TRecordingScanner : public QObject {
    Q_OBJECT
public:
    explicit TRecordingScanner(QObject* parent = nullptr);
    ~TRecordingScanner() override;

    // New folders or date form: everything found so far is forgotten.
    void SetLayout(const TRecordingLayout& layout,
                   RecordingIndex::TDateForm form = RecordingIndex::TDateForm::DayFirst);
    TRecordingLayout Layout() const { return layout_; }
    void Scan(const QList<TRecordingRow>& rows);
    // What was last told for a row (none for rows not in the newest request).
    TRowRecordings Of(qint64 recNo) const { return told_.value(recNo); }
    bool Busy() const { return running_; }

signals:
    void Found(qint64 recNo, const TRowRecordings& recordings);
    // A scan's results were applied and no newer request waits.
    void Idle();

private:
    struct TJob;
    struct TResult;
    void Start();
    void Finished(const std::shared_ptr<TResult>& result);

    QThread thread_;
    QObject* worker_ = nullptr; // lives on thread_
    TRecordingLayout layout_;
    RecordingIndex::TDateForm form_ = RecordingIndex::TDateForm::DayFirst;
    int generation_ = 0;
    bool running_ = false;
    bool waiting_ = false;
    QList<TRecordingRow> next_;
    QSet<qint64> asked_; // the rows of the newest request
    QHash<QString, TIndexRead> cache_;
    QHash<qint64, TRowRecordings> told_;
};
