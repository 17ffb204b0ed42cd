// The running program's path of an element: from the stand-in exchange over
// loopback through the link (with the link window made and the trace file
// on) to the terminal's STATE handler. The same run with a trace list of one
// line is the baseline: the list must not cost more than the element.
#include "link/session.h"
#include "link/trace_view.h"
#include "link/xml_form.h"
#include "pbx_sim.h"
#include "shell/main_form.h"
#include "shell/main_form_terminal.h"
#include "support/program_fixture.h"
#include "support/widget_main.h"
#include "terminal/terminal_session.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// range(0): MaxList; range(1): the link window shown.
void BM_ElementThroughTheProgram(benchmark::State& state) {
    const int maxList = int(state.range(0));
    const bool shown = state.range(1) != 0;
    TProgramFixture fx;
    TProgramOptions o;
    o.extraIni = QStringLiteral("[XML]\nTrace=1\nMaxList=%1\n").arg(maxList);
    fx.Start(o);
    QElapsedTimer wait;
    wait.start();
    while (!fx.Main().Session().IsOpen() && wait.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!fx.Main().Session().IsOpen()) {
        state.SkipWithError("no session");
        return;
    }
    if (shown) fx.Link().show();
    TTerminalSession& term = *fx.Main().Terminal().Session;
    const QByteArray handle = QByteArray::number(fx.Main().Session().Handle());
    const QByteArray states[2] = {
        "<ans Type=\"STATE\" Handle=\"" + handle + "\" State=\"RNG\" Status=\"0\" />",
        "<ans Type=\"STATE\" Handle=\"" + handle + "\" State=\"REL\" Status=\"0\" />"};
    // Fill the list first, as a program that has run a while has.
    for (int i = 0; i < maxList + 10; ++i)
        fx.Link().Session().Link().TraceAdd(states[i % 2]);
    QElapsedTimer clock;
    clock.start();
    qint64 sentAt = 0;
    std::vector<double> us;
    QEventLoop loop;
    QObject watching;
    QObject::connect(&term, &TTerminalSession::callStateChanged, &watching, [&](const QString&) {
        us.push_back(double(clock.nsecsElapsed() - sentAt) / 1000.0);
        loop.quit();
    });
    int n = 0;
    for (auto _ : state) {
        sentAt = clock.nsecsElapsed();
        fx.Exchange().SendAll(states[n++ % 2]);
        loop.exec();
    }
    // Both sides did the same work: every element reached its handler and the trace.
    const QString lastState = term.View.CallState;
    const QString expected = (n - 1) % 2 == 0 ? QStringLiteral("RNG") : QStringLiteral("REL");
    if (lastState != expected || int(us.size()) != n) state.SkipWithError("elements were lost");
    const auto& lines = fx.Main().Session().Link().Trace.Lines();
    if (lines.isEmpty() || lines.size() > maxList + 1) state.SkipWithError("the trace list is not bounded");
    if (QFileInfo(fx.Main().DataFolder() + QStringLiteral("XML.trc")).size() == 0)
        state.SkipWithError("no trace file");
    std::sort(us.begin(), us.end());
    if (!us.empty()) {
        state.counters["median_us"] = us[us.size() / 2];
        state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    }
    fx.Stop();
}
BENCHMARK(BM_ElementThroughTheProgram)
    ->ArgsProduct({{1, 500}, {0, 1}})
    ->ArgNames({"MaxList", "shown"})
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("LINDAR_SOURCE_DIR")) qputenv("LINDAR_SOURCE_DIR", LINDAR_SOURCE_DIR);
    if (qEnvironmentVariableIsEmpty("LINDAR_INSTALL_DIR")) qputenv("LINDAR_INSTALL_DIR", LINDAR_STAGE_DIR);
    return RunWidgetBenchmarks(argc, argv);
}
