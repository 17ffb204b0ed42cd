// A skin change of the face to Advance.skn with a Blf.skx module: from
// ChooseSkins to the redrawn face, against decoding the two background
// pictures alone (what any change must at least do).
#include "face/skin.h"
#include "face/skin_set.h"
#include "support/widget_main.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

const QString kInstall = QStringLiteral(LINDAR_STAGE_DIR);

void BM_SkinChange(benchmark::State& state) {
    QTemporaryDir home;
    QWidget window;
    auto* face = new QWidget(&window);
    window.resize(1200, 600);
    TSkinSet skins(&window, face, home.path() + QStringLiteral("/lindar.ini"), kInstall, home.path() + u'/');
    for (auto _ : state) {
        skins.ChooseSkins(8, {2, 0, 0, 0}, false, true);
        skins.FinishPendingLoads();
        const QPixmap shown = face->grab();
        benchmark::DoNotOptimize(shown.cacheKey());
        state.PauseTiming();
        QApplication::processEvents(); // the end-of-change timer and deferred deletes
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SkinChange)->Unit(benchmark::kMillisecond);

void BM_DecodeBackgrounds(benchmark::State& state) {
    for (auto _ : state) {
        QImage phone(kInstall + QStringLiteral("Skins/Advance.png"));
        QImage module(kInstall + QStringLiteral("Skins/Blf.png"));
        benchmark::DoNotOptimize(phone.bits());
        benchmark::DoNotOptimize(module.bits());
    }
}
BENCHMARK(BM_DecodeBackgrounds)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }
