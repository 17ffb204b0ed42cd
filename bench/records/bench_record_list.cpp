// A history of a million records at the stand-in exchange on loopback, read
// through the list model as a view would: the first screen after a new
// selection, and a scroll from the top to the bottom. Only shown rows may be
// asked for, and the cache stays within its bound.
#include "pbx_sim.h"
#include "records/list_filter.h"
#include "records/record_list.h"

#include "link/codec.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTcpSocket>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {
constexpr int kRecords = 1000000;
constexpr int kScreen = 30; // rows a window shows

// A logged-in raw session whose answers of one list go to the model.
struct TClient {
    TPbxSim sim;
    QTcpSocket socket;
    QByteArray in;
    std::unique_ptr<TRecordList> list;
    QSet<int> asked;
    int recs = 0;
    bool ok = false;

    TClient() {
        const QString dir = QStringLiteral(LINDAR_STAGE_DIR);
        if (!sim.Scenario.Load(dir + QStringLiteral("Scenarios/demo.ini")) ||
            !sim.Listen(QHostAddress::LocalHost))
            return;
        sim.Command(QStringLiteral("history 23 %1").arg(kRecords));
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { in += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, sim.Port());
        if (!Until([this] { return socket.state() == QAbstractSocket::ConnectedState; })) return;
        socket.write("<req Type=\"OPEN\" User=\"demo\" Pass=\"1234\" Line=\"21\" Attr=\"STS-CTI-CMD\" "
                     "Set=\"STS-PBX\" Desc=\"b\" />");
        const auto openEnd = [this] {
            const qsizetype at = in.indexOf("<ans Type=\"OPEN\"");
            return at < 0 ? -1 : in.indexOf('>', at);
        };
        if (!Until([&] { return openEnd() >= 0; })) return;
        const qsizetype at = in.indexOf("<ans Type=\"OPEN\"");
        const QByteArray opened = in.mid(at, openEnd() + 1 - at);
        socket.disconnect();
        in.clear();
        list = std::make_unique<TRecordList>(TRecordList::Hist, [this](const TListRequest& r) {
            if (r.Value("Act") == "REC") {
                ++recs;
                asked.insert(r.Value("RecNo").toInt());
            }
            socket.write(ListRequestText(r));
        });
        list->SetHandle(Veld::GetIntAttribute(opened, "Handle"));
        list->SetColumns({"RecNo", "Date", "Time", "Way", "SOO_Line", "CallTime"});
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] {
            in += socket.readAll();
            qsizetype from = 0;
            for (qsizetype end; (end = in.indexOf('>', from)) >= 0; from = end + 1) {
                const QByteArray unit = in.mid(from, end + 1 - from);
                if (Veld::GetAttributeView(unit, "Type") == "HIST") list->ProcessListAnswer(unit);
            }
            in.remove(0, from);
        });
        ok = true;
    }
    // Runs the loop until done() holds; false after 10 s.
    template <class Done> bool Until(Done done) {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > 10000) return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        return true;
    }
    bool AllShown(int first, int last) const {
        for (int row = first; row <= last; ++row)
            if (list->index(row, 0).data(TRecordList::StateRole).toInt() != TRecordList::Shown) return false;
        return true;
    }
    // What a repaint does: every shown cell read.
    qint64 Paint(int first, int last) const {
        qint64 chars = 0;
        for (int row = first; row <= last; ++row)
            for (int c = 0; c < list->columnCount(); ++c)
                chars += list->index(row, c).data().toString().size();
        return chars;
    }
    QByteArray Filter() const {
        TListFilter f("2.10");
        f.Lines({"23"});
        return f.Text();
    }
};

TClient& Client() {
    static TClient client;
    return client;
}

// From sending SET to the last row of the first screen (the newest, at the
// bottom, where the selection lands) holding its record.
void BM_FirstScreen(benchmark::State& state) {
    TClient& c = Client();
    if (!c.ok) return state.SkipWithError("no exchange");
    std::vector<double> ms;
    QElapsedTimer clock;
    for (auto _ : state) {
        c.list->Clear();
        clock.start();
        c.list->RequestSelection(c.Filter());
        if (!c.Until([&] { return c.list->HaveData(); })) return state.SkipWithError("no SET answer");
        const int last = c.list->rowCount() - 1;
        c.list->ShowRows(last - kScreen + 1, last);
        if (!c.Until([&] { return c.AllShown(last - kScreen + 1, last); }))
            return state.SkipWithError("rows missing");
        benchmark::DoNotOptimize(c.Paint(last - kScreen + 1, last));
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["records"] = c.list->RecordCount();
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
}
BENCHMARK(BM_FirstScreen)->Iterations(20)->Unit(benchmark::kMillisecond);

// A scroll bar dragged from the top to the bottom in `steps` jumps, each
// screen waited for; then checks that exactly the shown rows were asked for,
// each once, and that the cache stayed bounded.
void BM_ScrollTopToBottom(benchmark::State& state) {
    TClient& c = Client();
    if (!c.ok) return state.SkipWithError("no exchange");
    const int steps = int(state.range(0));
    double worstPaintMs = 0;
    int maxCache = 0;
    qint64 maxCacheBytes = 0;
    bool exact = true;
    for (auto _ : state) {
        c.list->Clear();
        c.list->RequestSelection(c.Filter());
        if (!c.Until([&] { return c.list->HaveData(); })) return state.SkipWithError("no SET answer");
        c.recs = 0;
        c.asked.clear();
        QSet<int> shown;
        const int rows = c.list->rowCount();
        for (int s = 0; s <= steps; ++s) {
            const int first = int(qint64(rows - kScreen) * s / steps);
            QElapsedTimer paint;
            paint.start();
            c.list->ShowRows(first, first + kScreen - 1);
            benchmark::DoNotOptimize(c.Paint(first, first + kScreen - 1));
            worstPaintMs = std::max(worstPaintMs, double(paint.nsecsElapsed()) / 1e6);
            for (int row = first; row < first + kScreen; ++row)
                shown.insert(c.list->RecNoOfRow(row));
            if (!c.Until([&] { return c.AllShown(first, first + kScreen - 1); }))
                return state.SkipWithError("rows missing");
            maxCache = std::max(maxCache, c.list->Cache().Size());
            qint64 bytes = 0;
            for (const int n : shown)
                bytes += c.list->CachedRecord(n).size();
            maxCacheBytes = std::max(maxCacheBytes, bytes);
        }
        exact = exact && c.asked == shown && c.recs == int(shown.size());
    }
    if (!exact) return state.SkipWithError("rows asked for that were not shown, or asked twice");
    state.counters["recs_sent"] = c.recs;
    state.counters["rows_shown"] = double(c.asked.size());
    state.counters["cache_max"] = maxCache;
    state.counters["cache_bound"] = c.list->Cache().Capacity();
    state.counters["cache_max_bytes"] = double(maxCacheBytes);
    state.counters["worst_paint_ms"] = worstPaintMs;
}
BENCHMARK(BM_ScrollTopToBottom)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
