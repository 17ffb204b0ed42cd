// Caller-name look-up, opening and appending on a phone book of 100,000
// numbers. Each figure is also given as a ratio to a baseline measured in
// the same run: the look-up against a plain scan of the numbers from the
// first row, opening against reading the file's bytes, appending against
// one plain write of a record.
#include "phonebook/phone_book.h"
#include "common/helpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace {

constexpr int kNumbers = 100000;

struct TBook {
    QTemporaryDir dir;
    TPhoneBook book;
    QStringList queries;

    TBook() {
        book.OpenTables(dir.path());
        QRandomGenerator rng(42);
        TDbfTable& firms = book.Table(TPhoneBook::TableFirms);
        TDbfTable& repres = book.Table(TPhoneBook::TableRepres);
        TDbfTable& nums = book.Table(TPhoneBook::TableNums);
        auto set = [](TDbfTable& t, TDbfRecordBuffer& b, const char16_t* f, const QVariant& v) {
            t.SetBufferValue(b, t.FieldIndex(f), v);
        };
        for (int i = 1; i <= kNumbers / 10; ++i) {
            TDbfRecordBuffer b = firms.BlankRecord();
            set(firms, b, u"ID", i);
            set(firms, b, u"NAME", QStringLiteral("Firm %1").arg(i));
            firms.Append(b, nullptr);
            TDbfRecordBuffer r = repres.BlankRecord();
            set(repres, r, u"ID", i);
            set(repres, r, u"IDF", i);
            set(repres, r, u"SURNAME", QStringLiteral("Person %1").arg(i));
            repres.Append(r, nullptr);
        }
        for (int i = 0; i < kNumbers; ++i) {
            const QString digits = QString::number(600000000 + rng.bounded(300000000));
            QString num;
            QString type = QStringLiteral("T");
            switch (i % 5) {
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
            default:
                num = QStringLiteral("00421") + digits;
                break;
            }
            TDbfRecordBuffer b = nums.BlankRecord();
            set(nums, b, u"IDF", 1 + i / 10);
            set(nums, b, u"IDR", i % 2 ? 1 + i / 10 : 0);
            set(nums, b, u"TYPE", type);
            set(nums, b, u"NUM", num);
            nums.Append(b, nullptr);
            // Callers: stored ones in other forms, local ones, and unknown ones.
            if (i % 97 == 0)
                queries << digits << (QStringLiteral("+420") + digits) << QString::number(100 + i % 900)
                        << QString::number(100000000 + i);
        }
    }

    // The look-up as a scan of every number from the first row.
    QString Scan(const QString& number) {
        if (number.isEmpty()) return QString();
        const QString n = ToDialPrefix(number);
        const TDbfTable& nums = book.Table(TPhoneBook::TableNums);
        const int fNum = nums.FieldIndex(u"NUM"), fType = nums.FieldIndex(u"TYPE");
        for (int rec = 0; rec < nums.Count(); ++rec) {
            if (nums.IsDeleted(rec)) continue;
            const QString stored = nums.Text(rec, fNum);
            if (stored.isEmpty()) continue;
            const QString s = ToDialPrefix(stored);
            if (nums.Text(rec, fType) == u"L" ? s == n : (n.size() > 3 && s.endsWith(n))) {
                const QString firm = book.FirmName(int(nums.Number(rec, nums.FieldIndex(u"IDF"))));
                const int idr = int(nums.Number(rec, nums.FieldIndex(u"IDR")));
                const QString person = idr ? book.RepreSurname(idr) : QString();
                if (firm.isEmpty()) return QStringLiteral("?");
                return person.isEmpty() ? firm : person + u'(' + firm + u')';
            }
        }
        return QStringLiteral("?");
    }
};

TBook& Book() {
    static TBook book;
    return book;
}

void BM_LookupName_Scan(benchmark::State& state) {
    TBook& b = Book();
    qsizetype i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.Scan(b.queries[i++ % b.queries.size()]));
}

void BM_LookupName_Index(benchmark::State& state) {
    TBook& b = Book();
    // Same answers as the scan (on a sample: the scan is slow).
    for (const QString& q : b.queries.mid(0, 200))
        if (b.book.LookupName(q, QStringLiteral("?"), QStringLiteral("(")) != b.Scan(q)) {
            state.SkipWithError("the index answers differently from the scan");
            return;
        }
    qsizetype i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            b.book.LookupName(b.queries[i++ % b.queries.size()], QStringLiteral("?"), QStringLiteral("(")));
}

QString NumsPath() {
    return Book().book.Table(TPhoneBook::TableNums).Path();
}

void BM_Open_ReadBytes(benchmark::State& state) {
    for (auto _ : state) {
        QFile f(NumsPath());
        f.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(f.readAll());
    }
}

void BM_Open_Table(benchmark::State& state) {
    for (auto _ : state) {
        TDbfTable t;
        t.Open(NumsPath(), nullptr);
        benchmark::DoNotOptimize(t.Count());
    }
}

void BM_Append_PlainWrite(benchmark::State& state) {
    QTemporaryDir dir;
    const int fd =
        ::open(QFile::encodeName(dir.filePath(QStringLiteral("plain"))).constData(), O_RDWR | O_CREAT, 0600);
    const QByteArray record(Book().book.Table(TPhoneBook::TableNums).RecordLength(), ' ');
    off_t at = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(::pwrite(fd, record.constData(), size_t(record.size()), at));
        at += record.size();
    }
    ::close(fd);
}

void BM_Append_Record(benchmark::State& state) {
    TDbfTable& nums = Book().book.Table(TPhoneBook::TableNums);
    TDbfRecordBuffer b = nums.BlankRecord();
    nums.SetBufferValue(b, nums.FieldIndex(u"NUM"), QStringLiteral("0601000000"));
    for (auto _ : state)
        benchmark::DoNotOptimize(nums.Append(b, nullptr));
}

BENCHMARK(BM_LookupName_Scan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookupName_Index)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Open_ReadBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_Table)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Append_PlainWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Append_Record)->Unit(benchmark::kMicrosecond);

// Prints the figures and, per pair, the ratio to its baseline.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.iterations > 0) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void Ratios() const {
        auto ratio = [&](const char* what, const char* baseline, const char* measured) {
            const auto b = times_.find(baseline), m = times_.find(measured);
            if (b == times_.end() || m == times_.end()) return;
            std::printf("%s: %s / %s = %.1f\n", what, baseline, measured, b->second / m->second);
        };
        ratio("look-up speed-up", "BM_LookupName_Scan", "BM_LookupName_Index");
        ratio("opening, share of plain reading", "BM_Open_ReadBytes", "BM_Open_Table");
        ratio("append, share of one plain write", "BM_Append_PlainWrite", "BM_Append_Record");
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Book(); // built before anything is timed
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.Ratios();
    benchmark::Shutdown();
    return 0;
}
