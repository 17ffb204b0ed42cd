#include "recordings/recording_scanner.h"

#include <QFile>
#include <QFileInfo>

namespace {
// An index names a call's few recordings; a bigger file is read only so far.
constexpr qint64 kMaxIndexBytes = 1 << 20;
} // namespace

TRowRecordings ScanRow(const TRecordingLayout& layout, RecordingIndex::TDateForm form,
                       const TRecordingRow& row, QHash<QString, TIndexRead>& cache, QString* indexPath) {
    TRowRecordings out;
    const QDate date = RecordingIndex::DateOf(row.Date, form);
    const QString name = RecordingIndex::IndexFileName(date, row.Time, row.Line);
    if (name.isEmpty()) return out;
    const QString sub = RecordingIndex::Subfolder(layout, date);
    const QString path = layout.TxtFolder + sub + name;
    if (indexPath) *indexPath = path;
    const QFileInfo info(path);
    if (!info.isFile()) return out;
    TIndexRead& read = cache[path];
    if (read.Size != info.size()) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            cache.remove(path);
            return out;
        }
        read.Entries = RecordingIndex::Parse(f.read(kMaxIndexBytes));
        read.Size = info.size();
    }
    out.Refused = read.Entries.Refused;
    const QString wavFolder = layout.WavFolder + sub;
    for (const QString& wav : read.Entries.Names) {
        if (QFileInfo(wavFolder + wav).isFile()) {
            out.Names.append(RecordingIndex::ShownName(wav));
            out.Files.append(wavFolder + wav);
        } else {
            out.Missing.append(wav);
        }
    }
    return out;
}

struct TRecordingScanner::TJob {
    int Generation;
    TRecordingLayout Layout;
    RecordingIndex::TDateForm Form;
    QList<TRecordingRow> Rows;
    QHash<QString, TIndexRead> Cache;
};

struct TRecordingScanner::TResult {
    int Generation;
    bool Newest = false;
    QHash<QString, TIndexRead> Cache; // the index files of the scanned rows
    QList<QPair<qint64, TRowRecordings>> Rows;
};

TRecordingScanner::TRecordingScanner(QObject* parent) : QObject(parent) {
    worker_ = new QObject;
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.setObjectName(QStringLiteral("recordings scan"));
    thread_.start(QThread::LowPriority);
}

TRecordingScanner::~TRecordingScanner() {
    thread_.quit();
    thread_.wait();
}

void TRecordingScanner::SetLayout(const TRecordingLayout& layout, RecordingIndex::TDateForm form) {
    ++generation_;
    layout_ = layout;
    form_ = form;
    cache_.clear();
    told_.clear();
}

void TRecordingScanner::Scan(const QList<TRecordingRow>& rows) {
    next_ = rows;
    waiting_ = true;
    asked_.clear();
    for (const TRecordingRow& r : rows)
        asked_.insert(r.RecNo);
    if (!running_) Start();
}

void TRecordingScanner::Start() {
    auto job = std::make_shared<TJob>(TJob{generation_, layout_, form_, std::move(next_), cache_});
    next_.clear();
    waiting_ = false;
    running_ = true;
    QMetaObject::invokeMethod(
        worker_,
        [this, job] {
            auto result = std::make_shared<TResult>();
            result->Generation = job->Generation;
            for (const TRecordingRow& row : job->Rows) {
                QString path;
                result->Rows.append({row.RecNo, ScanRow(job->Layout, job->Form, row, job->Cache, &path)});
                if (const auto it = job->Cache.constFind(path); it != job->Cache.constEnd())
                    result->Cache.insert(path, *it);
            }
            // Back on the owner's thread; dropped with the scanner if it is gone.
            QMetaObject::invokeMethod(
                this, [this, result] { Finished(result); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void TRecordingScanner::Finished(const std::shared_ptr<TResult>& result) {
    running_ = false;
    QList<QPair<qint64, TRowRecordings>> changed;
    if (result->Generation == generation_) {
        // The newest request's results replace what was told; an older one's
        // count only for the rows the newest still asks for.
        const bool newest = !waiting_;
        QHash<qint64, TRowRecordings> told = newest ? QHash<qint64, TRowRecordings>() : told_;
        if (newest)
            cache_ = result->Cache;
        else
            cache_.insert(result->Cache);
        for (const auto& [recNo, found] : std::as_const(result->Rows)) {
            if (!newest && !asked_.contains(recNo)) continue;
            if (told_.value(recNo) != found) changed.append({recNo, found});
            if (found.IsEmpty())
                told.remove(recNo);
            else
                told.insert(recNo, found);
        }
        told_ = std::move(told);
    }
    const int generation = generation_;
    for (const auto& [recNo, found] : std::as_const(changed)) {
        if (generation != generation_) break; // a handler changed the folders
        emit Found(recNo, found);
    }
    if (waiting_)
        Start();
    else if (!running_)
        emit Idle();
}
