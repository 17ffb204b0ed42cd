// The exchange announces all 312 short numbers at once (a SYSINFO CHG naming
// every entry): 312 GET requests, 312 answers, and the function catalogue,
// the 112 key labels and the buttons of both windows (shown) made again.
// Settled once per burst against the baseline of a rebuild after every
// answer; both end with the same catalogue, labels and buttons. The
// counters tell the longest stretch the GUI thread was busy in one go.
#include "linesettings/short_forms.h"
#include "support/widget_main.h"
#include "terminal/memory_face.h"
#include "terminal/terminal_session.h"
#include "terminal/unit_reader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

struct TBurst {
    TMemoryFace face;
    TMemoryHost host;
    TTerminalSession s{face, face, host};
    TShortTables tables{s};
    TFPer per{tables, nullptr};
    TFShorts common{tables, nullptr};
    std::vector<std::pair<TShortKind, QByteArray>> answers;
    int settled = 0;

    TBurst() {
        s.Opened(7, 0, false, true, QStringLiteral("SYS"));
        s.TimerLed->stop();
        tables.Open();
        // Every key names a short number, so that every label changes.
        for (int k = 0; k < TLine::kKeyCount; ++k)
            s.Pbx.Line.SetKeyCode(k, k % 2 ? 4 * 256 + k : 3 * 256 + k);
        per.show();
        common.show();
        QObject::connect(&tables, &TShortTables::settled, &tables, [this] { ++settled; });
    }
    void MakeAnswers(int round) {
        answers.clear();
        for (const TShortKind kind : {TShortKind::Personal, TShortKind::Common})
            for (int p = 0; p < ShortNumbers::Count(kind); ++p)
                answers.push_back({kind, "<ans Type=\"" + ShortNumbers::TypeName(kind).toLatin1() +
                                             "\" Act=\"GET\" Pos=\"" + QByteArray::number(p) +
                                             "\" Text=\"Entry " + QByteArray::number(p) + "/" +
                                             QByteArray::number(round) + "\" Num=\"" +
                                             QByteArray::number(700000 + p) +
                                             "\" Bits=\"BC1\" Call=\"Automatic\" Trks=\"0,1,2\" />"});
    }
    void Apply(size_t i) {
        tables.ProcessEntry(answers[i].first, TUnitReader(answers[i].second, answers[i].second));
    }
    QString Fingerprint() const {
        QString f;
        for (const TNamedCode& c : s.Pbx.Catalogue)
            f += c.Text + QString::number(c.Code);
        for (int k = 0; k < TLine::kKeyCount; ++k)
            f += host.KeyLabels.value(k);
        for (int p = 0; p < per.ButtonCount(); ++p)
            f += per.Button(p)->text();
        for (int p = 0; p < common.ButtonCount(); ++p)
            f += common.Button(p)->text();
        return f;
    }
};

// Runs the event loop until nothing is pending; returns the longest event's time in µs.
double Drain(QElapsedTimer& clock) {
    double longest = 0;
    for (int idle = 0; idle < 3;) {
        const qint64 from = clock.nsecsElapsed();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const double us = double(clock.nsecsElapsed() - from) / 1000.0;
        longest = std::max(longest, us);
        idle = us < 50 ? idle + 1 : 0;
    }
    return longest;
}

// What the windows, labels and catalogue show after a round's answers.
QString Expected(int round) {
    TBurst b;
    b.MakeAnswers(round);
    for (size_t i = 0; i < b.answers.size(); ++i)
        b.Apply(i);
    QElapsedTimer c;
    c.start();
    Drain(c);
    return b.Fingerprint();
}

// range(0): 1 settled once per burst, 0 rebuilt after every answer.
void BM_AllShortNumbersAnnounced(benchmark::State& state) {
    const bool once = state.range(0) != 0;
    TBurst b;
    QElapsedTimer clock;
    clock.start();
    Drain(clock);
    double longest = 0, rebuilds = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.MakeAnswers(++round % 2);
        b.settled = 0;
        b.host.Sent.clear();
        state.ResumeTiming();
        if (once) {
            // The announcement asks everything; the answers come in one
            // read of the socket, and settle at the next turn of the loop.
            b.tables.ProcessList(TShortKind::Personal, QStringLiteral("CHG"), QString(28, u'F'));
            b.tables.ProcessList(TShortKind::Common, QStringLiteral("CHG"), QString(50, u'F'));
            const qint64 from = clock.nsecsElapsed();
            for (size_t i = 0; i < b.answers.size(); ++i)
                b.Apply(i);
            longest = std::max(longest, double(clock.nsecsElapsed() - from) / 1000.0);
            longest = std::max(longest, Drain(clock));
        } else {
            // Each answer handled as it comes, with its rebuild.
            for (size_t i = 0; i < b.answers.size(); ++i) {
                const qint64 from = clock.nsecsElapsed();
                b.Apply(i);
                longest = std::max(longest, double(clock.nsecsElapsed() - from) / 1000.0);
                longest = std::max(longest, Drain(clock));
            }
        }
        rebuilds += b.settled;
    }
    if (b.Fingerprint() != Expected(round % 2)) state.SkipWithError("the burst ended in another state");
    state.counters["rebuilds_per_burst"] = rebuilds / double(state.iterations());
    state.counters["longest_busy_ms"] = longest / 1000.0;
}
BENCHMARK(BM_AllShortNumbersAnnounced)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
