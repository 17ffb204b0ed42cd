// The phone book at 100,000 and 1,000,000 numbers: caller-name look-up
// (index against a plain scan and a prepared scan, all giving the same
// answers), building the index, opening, the first look-up after another
// program wrote, memory, and a post into the numbers data set. Ratios to a
// baseline measured in the same run are printed at the end.
#include "../support/phone_book_tables.h"
#include "phonebook/number_index.h"
#include "phonebook/phone_book.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

// Resident memory of this process, bytes.
qint64 Resident() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

struct TBook {
    QTemporaryDir dir;
    TPhoneBook book;
    QStringList queries;
    // The numbers normalised once, for the prepared scan.
    struct TPrepared {
        QString normalised;
        bool local;
        int idf, idr;
    };
    std::vector<TPrepared> prepared;

    explicit TBook(int numbers) {
        QRandomGenerator rng(42);
        const int firms = numbers / 10;
        WriteTable(dir.filePath(QStringLiteral("Firms.dbf")), TPhoneBook::TableFirms, firms,
                   [](const TDbfTable& t, TDbfRecordBuffer& b, int i) {
                       Set(t, b, u"ID", i + 1);
                       Set(t, b, u"NAME", QStringLiteral("Firm %1").arg(i + 1));
                   });
        WriteTable(dir.filePath(QStringLiteral("Repres.dbf")), TPhoneBook::TableRepres, firms,
                   [](const TDbfTable& t, TDbfRecordBuffer& b, int i) {
                       Set(t, b, u"ID", i + 1);
                       Set(t, b, u"IDF", i + 1);
                       Set(t, b, u"SURNAME", QStringLiteral("Person %1").arg(i + 1));
                   });
        WriteTable(dir.filePath(QStringLiteral("Nums.dbf")), TPhoneBook::TableNums, numbers,
                   [&](const TDbfTable& t, TDbfRecordBuffer& b, int i) {
                       const QString digits = QString::number(600000000 + rng.bounded(300000000));
                       QString num, type = QStringLiteral("T");
                       switch (i % 6) {
                       case 0:
                           num = QStringLiteral("+420") + digits;
                           break;
                       case 1:
                           num = QStringLiteral("0") + digits;
                           break;
                       case 2:
                           num = digits;
                           type = QStringLiteral("M");
                           break;
                       case 3:
                           num = QString::number(100 + i % 900);
                           type = QStringLiteral("L");
                           break;
                       case 4: // written with blanks
                           num = QStringLiteral("+420 ") + digits.left(3) + u' ' + digits.mid(3, 3) + u' ' +
                                 digits.mid(6);
                           break;
                       default:
                           num = QStringLiteral("00421") + digits;
                           break;
                       }
                       Set(t, b, u"IDF", 1 + i / 10);
                       Set(t, b, u"IDR", i % 2 ? 1 + i / 10 : 0);
                       Set(t, b, u"TYPE", type);
                       Set(t, b, u"NUM", num);
                       // Callers: stored ones in other forms, local ones, and unknown ones.
                       if (i % (numbers / 16) == 7)
                           queries << digits << (QStringLiteral("+420") + digits)
                                   << QString::number(100 + i % 900) << QString::number(100000000 + i);
                   });
        book.IndexInBackground = false;
        book.OpenTables(dir.path());
        const TDbfTable& nums = book.Table(TPhoneBook::TableNums);
        const int fNum = nums.FieldIndex(u"NUM"), fType = nums.FieldIndex(u"TYPE");
        const int fIdf = nums.FieldIndex(u"IDF"), fIdr = nums.FieldIndex(u"IDR");
        for (int rec = 0; rec < nums.Count(); ++rec)
            prepared.push_back({TPhoneBook::NormalisedNumber(nums.Text(rec, fNum)),
                                nums.Text(rec, fType) == u"L", int(nums.Number(rec, fIdf)),
                                int(nums.Number(rec, fIdr))});
    }

    QString Name(int idf, int idr) {
        const QString firm = book.FirmName(idf);
        if (firm.isEmpty()) return QStringLiteral("?");
        const QString person = idr ? book.RepreSurname(idr) : QString();
        return person.isEmpty() ? firm : person + u'(' + firm + u')';
    }

    // The look-up as a scan of every number from the first row.
    QString Scan(const QString& number) {
        const QString n = TPhoneBook::NormalisedNumber(number);
        const TDbfTable& nums = book.Table(TPhoneBook::TableNums);
        const int fNum = nums.FieldIndex(u"NUM"), fType = nums.FieldIndex(u"TYPE");
        for (int rec = 0; rec < nums.Count(); ++rec) {
            if (nums.IsDeleted(rec)) continue;
            const QString stored = nums.Text(rec, fNum);
            if (stored.isEmpty()) continue;
            const QString s = TPhoneBook::NormalisedNumber(stored);
            if (nums.Text(rec, fType) == u"L" ? s == n : (n.size() > 3 && s.endsWith(n)))
                return Name(int(nums.Number(rec, nums.FieldIndex(u"IDF"))),
                            int(nums.Number(rec, nums.FieldIndex(u"IDR"))));
        }
        return QStringLiteral("?");
    }

    // The same scan over the numbers normalised once.
    QString PreparedScan(const QString& number) {
        const QString n = TPhoneBook::NormalisedNumber(number);
        for (const TPrepared& p : prepared)
            if (p.local ? p.normalised == n : (n.size() > 3 && p.normalised.endsWith(n)))
                return Name(p.idf, p.idr);
        return QStringLiteral("?");
    }

    QString Index(const QString& number) {
        return book.LookupName(number, QStringLiteral("?"), QStringLiteral("("));
    }
};

TBook& Book(int numbers) {
    static std::map<int, std::unique_ptr<TBook>> books;
    auto& b = books[numbers];
    if (!b) b = std::make_unique<TBook>(numbers);
    return *b;
}

// Every query gives the same answer by the three ways.
bool SameAnswers(benchmark::State& state, TBook& b) {
    for (const QString& q : b.queries) {
        const QString index = b.Index(q), prepared = b.PreparedScan(q), scan = b.Scan(q);
        if (index != scan || prepared != scan) {
            state.SkipWithError("the look-ups answer differently");
            return false;
        }
    }
    return true;
}

void BM_Lookup_Scan(benchmark::State& state) {
    TBook& b = Book(int(state.range(0)));
    if (!SameAnswers(state, b)) return;
    qsizetype i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.Scan(b.queries[i++ % b.queries.size()]));
}

void BM_Lookup_PreparedScan(benchmark::State& state) {
    TBook& b = Book(int(state.range(0)));
    qsizetype i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.PreparedScan(b.queries[i++ % b.queries.size()]));
}

void BM_Lookup_Index(benchmark::State& state) {
    TBook& b = Book(int(state.range(0)));
    qsizetype i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.Index(b.queries[i++ % b.queries.size()]));
}

// What the worker thread does for a table of that size.
void BM_IndexBuild(benchmark::State& state) {
    TBook& b = Book(int(state.range(0)));
    const TNumberIndex::TSource source = TNumberIndex::TSource::Of(b.book.Table(TPhoneBook::TableNums));
    size_t bytes = 0;
    for (auto _ : state) {
        const TNumberIndex index = TNumberIndex::Build(source);
        bytes = index.MemoryBytes();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["index_MB"] = double(bytes) / 1e6;
}

void BM_Open_ReadBytes(benchmark::State& state) {
    const QString path = Book(int(state.range(0))).book.Table(TPhoneBook::TableNums).Path();
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(f.readAll());
    }
}

// Opening the four tables as the program does (the index comes later, on the worker).
void BM_Open_Tables(benchmark::State& state) {
    const QString folder = Book(int(state.range(0))).book.Folder();
    for (auto _ : state) {
        TPhoneBook book;
        benchmark::DoNotOptimize(book.OpenTables(folder));
    }
}

// Opening on the worker thread: the time is the whole open; the counter is
// the longest the caller's thread was held (the call, then taking the
// tables in and starting the index build).
void BM_Open_InBackground(benchmark::State& state) {
    const QString folder = Book(int(state.range(0))).book.Folder();
    qint64 longest = 0;
    for (auto _ : state) {
        TPhoneBook book;
        QElapsedTimer held;
        held.start();
        book.OpenTablesInBackground(folder);
        longest = std::max(longest, held.nsecsElapsed());
        while (!book.TablesOpen()) {
            held.restart();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            longest = std::max(longest, held.nsecsElapsed());
            QThread::usleep(200);
        }
        state.PauseTiming();
        while (!book.IndexReadyNow()) // the build ends before the book goes
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.ResumeTiming();
    }
    state.counters["longest_held_ms"] = double(longest) / 1e6;
}

// Resident memory of a freshly opened phone book, then with its index built.
void BM_Memory(benchmark::State& state) {
    const QString folder = Book(int(state.range(0))).book.Folder();
    qint64 tables = 0, total = 0;
    size_t index = 0;
    for (auto _ : state) {
        const qint64 before = Resident();
        TPhoneBook book;
        book.IndexInBackground = false;
        book.OpenTables(folder);
        tables = Resident() - before;
        book.LookupName(QStringLiteral("601234567"), QString(), QStringLiteral("("));
        total = Resident() - before;
        index = book.IndexMemoryBytes();
    }
    state.counters["tables_MB"] = double(tables) / 1e6;
    state.counters["total_MB"] = double(total) / 1e6;
    state.counters["index_MB"] = double(index) / 1e6;
}

// The first look-up after another program appended a number: what the
// caller of LookupName waits for (the table is reread and the index
// rebuilt on the worker).
void BM_FirstLookup_AfterOtherWrite(benchmark::State& state) {
    TBook& b = Book(int(state.range(0)));
    TPhoneBook book; // the program, indexing in the background
    book.OpenTables(b.book.Folder());
    TDbfTable other; // the other program
    other.Open(b.book.Table(TPhoneBook::TableNums).Path(), nullptr);
    TDbfRecordBuffer r = other.BlankRecord();
    Set(other, r, u"NUM", QStringLiteral("0601000000"));
    Set(other, r, u"TYPE", QStringLiteral("T"));
    Set(other, r, u"IDF", 1);
    qint64 longest = 0; // the longest the event loop was held meanwhile (taking in the worker's results)
    for (auto _ : state) {
        state.PauseTiming();
        other.Append(r, nullptr);
        QThread::msleep(260); // past the program's reread interval
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            book.LookupName(QStringLiteral("601234567"), QString(), QStringLiteral("(")));
        state.PauseTiming();
        // The worker's reread and index build come back through the event loop.
        while (book.Table(TPhoneBook::TableNums).Count() != other.Count() || !book.IndexReadyNow()) {
            QElapsedTimer handler;
            handler.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            book.LookupName(QStringLiteral("601234567"), QString(), QStringLiteral("("));
            longest = std::max(longest, handler.nsecsElapsed());
            QThread::msleep(1);
        }
        state.ResumeTiming();
    }
    state.counters["longest_event_ms"] = double(longest) / 1e6;
}

// A post into the numbers data set as the window has it (ordered by NUM),
// against building that view anew.
void BM_Post_RebuildView(benchmark::State& state) {
    TDbfDataSet& nums = Book(int(state.range(0))).book.Nums();
    for (auto _ : state) {
        nums.SetIndexName(QString());
        nums.SetIndexName(QStringLiteral("NUM"));
        benchmark::DoNotOptimize(nums.RecordCount());
    }
}

void BM_Post_DataSet(benchmark::State& state) {
    TBook& b = Book(int(state.range(0)));
    TDbfDataSet& nums = b.book.Nums();
    // What other benchmarks appended is read, and the view built, before the posts are timed.
    nums.Refresh();
    nums.SetIndexName(QStringLiteral("NUM"));
    nums.First();
    // The number index is current and follows each post, as in the program
    // (where a rebuild after many posts goes to the worker thread).
    b.Index(QStringLiteral("601234567"));
    b.book.IndexInBackground = true;
    int i = 0;
    for (auto _ : state) {
        if (i % 2) {
            nums.Append();
            nums.SetValue(u"TYPE", QStringLiteral("T"));
        } else {
            nums.SetRecNo(i % nums.RecordCount());
        }
        nums.SetValue(u"NUM", QStringLiteral("06%1").arg(i++ * 7919 % 100000000, 8, 10, QLatin1Char('0')));
        if (!b.book.PostNum(true, 1, 0)) state.SkipWithError("the post failed");
    }
    b.book.IndexInBackground = false;
    if (b.Index(nums.Text(u"NUM")) == QStringLiteral("?"))
        state.SkipWithError("the posted number is not found");
    // The view is the one a fresh build gives.
    TDbfDataSet fresh;
    fresh.Attach(&b.book.Table(TPhoneBook::TableNums), TPhoneBook::IndexesOf(TPhoneBook::TableNums));
    fresh.SetIndexName(QStringLiteral("NUM"));
    for (int pos = 0; pos < fresh.RecordCount(); pos += 997)
        if (fresh.PhysicalAt(pos) != nums.PhysicalAt(pos)) state.SkipWithError("the view is out of order");
}

void BM_Append_PlainWrite(benchmark::State& state) {
    QTemporaryDir dir;
    const int fd =
        ::open(QFile::encodeName(dir.filePath(QStringLiteral("plain"))).constData(), O_RDWR | O_CREAT, 0600);
    const QByteArray record(Book(100000).book.Table(TPhoneBook::TableNums).RecordLength(), ' ');
    off_t at = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(::pwrite(fd, record.constData(), size_t(record.size()), at));
        at += record.size();
    }
    ::close(fd);
}

void BM_Append_Record(benchmark::State& state) {
    TDbfTable& nums = Book(100000).book.Table(TPhoneBook::TableNums);
    TDbfRecordBuffer b = nums.BlankRecord();
    nums.SetBufferValue(b, nums.FieldIndex(u"NUM"), QStringLiteral("0601000000"));
    for (auto _ : state)
        benchmark::DoNotOptimize(nums.Append(b, nullptr));
}

constexpr int kSmall = 100000, kLarge = 1000000;

BENCHMARK(BM_Memory)->Arg(kSmall)->Arg(kLarge)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lookup_Scan)->Arg(kSmall)->Arg(kLarge)->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lookup_PreparedScan)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lookup_Index)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndexBuild)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_ReadBytes)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_Tables)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_InBackground)->Arg(kSmall)->Arg(kLarge)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstLookup_AfterOtherWrite)
    ->Arg(kSmall)
    ->Arg(kLarge)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Post_RebuildView)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Post_DataSet)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Append_PlainWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Append_Record)->Unit(benchmark::kMicrosecond);

// Prints the figures and, per pair, the ratio to its baseline.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.iterations > 0) {
                std::string name = r.benchmark_name();
                const size_t fixed = name.find("/iterations:");
                if (fixed != std::string::npos) name.erase(fixed);
                times_[name] = r.GetAdjustedRealTime() * Scale(r.time_unit);
            }
    }
    void Ratios() const {
        auto ratio = [&](const std::string& what, const std::string& baseline, const std::string& measured) {
            const auto b = times_.find(baseline), m = times_.find(measured);
            if (b == times_.end() || m == times_.end()) return;
            std::printf("%s: %s / %s = %.3g\n", what.c_str(), baseline.c_str(), measured.c_str(),
                        b->second / m->second);
        };
        for (const char* n : {"100000", "1000000"}) {
            const std::string s = std::string("/") + n;
            ratio("look-up speed-up over the scan" + s, "BM_Lookup_Scan" + s, "BM_Lookup_Index" + s);
            ratio("look-up speed-up over the prepared scan" + s, "BM_Lookup_PreparedScan" + s,
                  "BM_Lookup_Index" + s);
            ratio("opening, share of plain reading" + s, "BM_Open_ReadBytes" + s, "BM_Open_Tables" + s);
            ratio("post speed-up over building the view" + s, "BM_Post_RebuildView" + s,
                  "BM_Post_DataSet" + s);
        }
        ratio("append, share of one plain write", "BM_Append_PlainWrite", "BM_Append_Record");
    }

private:
    static double Scale(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kMillisecond:
            return 1e6;
        case benchmark::kMicrosecond:
            return 1e3;
        default:
            return 1;
        }
    }
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.Ratios();
    benchmark::Shutdown();
    return 0;
}
