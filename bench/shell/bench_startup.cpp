// From making the program's windows to the logged-in face on screen, against
// the stand-in exchange on loopback; the baseline is a plain widget window
// made and shown on the same display. Run it under Xvfb for a real window
// system (tools/measure_start.sh).
#include "face/face_controller.h"
#include "face/skin_set.h"
#include "link/session.h"
#include "shell/main_form.h"
#include "support/program_fixture.h"
#include "support/widget_main.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

void BM_PlainWindowShown(benchmark::State& state) {
    for (auto _ : state) {
        QWidget w;
        auto* label = new QLabel(QStringLiteral("Lindar"), &w);
        label->move(10, 10);
        w.resize(340, 160);
        w.show();
        if (!QTest::qWaitForWindowExposed(&w)) state.SkipWithError("not exposed");
    }
}
BENCHMARK(BM_PlainWindowShown)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_LoggedInFaceShown(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        TProgramFixture fx;
        TProgramOptions o;
        o.linkWindow = true;
        fx.WriteIni(o);
        o.writeIni = false;
        state.ResumeTiming();
        fx.Start(o);
        TFMain& main = fx.Main();
        const bool ready = QTest::qWaitFor(
            [&main] {
                return main.Session().IsOpen() && !main.Face().Skins().Changing() && main.x() > -3000;
            },
            10000);
        if (!ready || !QTest::qWaitForWindowExposed(&main)) state.SkipWithError("no logged-in face");
        state.PauseTiming();
        fx.Stop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoggedInFaceShown)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("LINDAR_SOURCE_DIR")) qputenv("LINDAR_SOURCE_DIR", LINDAR_SOURCE_DIR);
    if (qEnvironmentVariableIsEmpty("LINDAR_INSTALL_DIR")) qputenv("LINDAR_INSTALL_DIR", LINDAR_STAGE_DIR);
    return RunWidgetBenchmarks(argc, argv);
}
