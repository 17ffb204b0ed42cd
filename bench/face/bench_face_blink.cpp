// One blink of a ringing lamp on an Advance face with a 90-key module (the
// lamp tick, the frame drawn and the repaint up to the backing store),
// against the floor: a widget alone in a window, blinking the same way. Both
// paint exactly one widget per blink.
#include "face/skin_face.h"
#include "face/skin_set.h"
#include "support/widget_main.h"
#include "terminal/lamp.h"
#include "terminal/lamp_frames.h"
#include "terminal/pbx.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

const QString kInstall = QStringLiteral(LINDAR_STAGE_DIR);

// Counts the paint events of the whole program.
struct TPaints : QObject {
    long count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++count;
        return false;
    }
};

void Repaint(QWidget& window) {
    QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
}

void Check(benchmark::State& state, const TPaints& paints) {
    // One paint per blink, the window's first paint aside.
    if (paints.count != long(state.iterations()))
        state.SkipWithError(
            qPrintable(QStringLiteral("%1 paints in %2 blinks").arg(paints.count).arg(state.iterations())));
    state.counters["paints per blink"] = double(paints.count) / double(state.iterations());
}

void BM_FaceBlink(benchmark::State& state) {
    QTemporaryDir home;
    QWidget window;
    auto* face = new QWidget(&window);
    window.resize(1600, 560);
    TSkinSet skins(&window, face, home.path() + QStringLiteral("/lindar.ini"), kInstall, home.path() + u'/');
    skins.ChooseSkins(8, {2, 0, 0, 0}, false, true);
    skins.FinishPendingLoads();
    if (!QTest::qWaitFor([&] { return !skins.Changing(); }, 5000)) state.SkipWithError("skins not loaded");
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) state.SkipWithError("no window");
    TPBX pbx;
    pbx.Line.Terminal = 8;
    pbx.Line.KeyCount = 23 + 90;
    pbx.KeyLamps.fill(Lamp::OFF);
    pbx.KeyLamps[0] = Lamp::RF; // the ringing line
    TLampFrames frames;
    TSkinLampSink sink(skins);
    frames.DrawKeyLamps(pbx, pbx.Line.KeyCount, true, sink);
    frames.TimerLed(pbx, sink); // from here on every tick turns the lamp over
    QApplication::processEvents();
    TPaints paints;
    qApp->installEventFilter(&paints);
    for (auto _ : state) {
        frames.TimerLed(pbx, sink);
        Repaint(window);
    }
    qApp->removeEventFilter(&paints);
    Check(state, paints);
}
BENCHMARK(BM_FaceBlink);

void BM_FloorBlink(benchmark::State& state) {
    QWidget window;
    window.resize(400, 400);
    auto* lamp = new QWidget(&window);
    lamp->setGeometry(20, 20, 8, 8);
    lamp->setAutoFillBackground(true);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) state.SkipWithError("no window");
    QApplication::processEvents();
    bool lit = false;
    TPaints paints;
    qApp->installEventFilter(&paints);
    for (auto _ : state) {
        lit = !lit;
        QPalette pal = lamp->palette();
        pal.setColor(QPalette::Window, lit ? Qt::red : Qt::darkGray);
        lamp->setPalette(pal);
        Repaint(window);
    }
    qApp->removeEventFilter(&paints);
    Check(state, paints);
}
BENCHMARK(BM_FloorBlink);

} // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
