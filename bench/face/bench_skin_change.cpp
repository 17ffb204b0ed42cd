// A skin change of the shown face, alternating between two skin sets
// (Advance.skn with a Blf.skx module, Lh.skn with an Lh20.skx module): from
// ChooseSkins, with the event loop running, to the face shown again and
// grabbed, which is what the user waits for. Each grab is checked against
// the face of its set grabbed before timing. Against decoding the two
// background pictures of the set alone (what any change must at least do).
#include "face/skin.h"
#include "face/skin_set.h"
#include "support/widget_main.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <array>

namespace {

const QString kInstall = QStringLiteral(LINDAR_STAGE_DIR);

struct TSet {
    int terminal;
    std::array<int, 4> modules;
    const char* phonePicture;
    const char* modulePicture;
};
constexpr TSet kSets[2] = {{8, {2, 0, 0, 0}, "Skins/Advance.png", "Skins/Blf.png"},
                           {0, {3, 0, 0, 0}, "Skins/Lh.png", "Skins/Lh20.png"}};

// Chooses a set and runs the event loop until the face is shown again;
// false when that takes more than 10 s.
bool ChangeTo(TSkinSet& skins, const TSet& set) {
    QEventLoop loop;
    bool shown = false;
    QObject::connect(&skins, &TSkinSet::SkinsChanged, &loop, [&] {
        shown = true;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    if (!skins.ChooseSkins(set.terminal, set.modules, false, false)) return false;
    loop.exec();
    return shown;
}

void BM_SkinChange(benchmark::State& state) {
    QTemporaryDir home;
    QWidget window;
    auto* face = new QWidget(&window);
    window.resize(1200, 600);
    window.show();
    TSkinSet skins(&window, face, home.path() + QStringLiteral("/lindar.ini"), kInstall, home.path() + u'/');
    // The face of each set, as shown after a change to it.
    std::array<QImage, 2> expected;
    for (int i = 0; i < 2; ++i) {
        if (!ChangeTo(skins, kSets[i])) return state.SkipWithError("the face was not shown again");
        expected[size_t(i)] = face->grab().toImage();
    }
    if (expected[0] == expected[1]) return state.SkipWithError("the two skin sets look the same");
    int next = 0;
    for (auto _ : state) {
        if (!ChangeTo(skins, kSets[next])) return state.SkipWithError("the face was not shown again");
        const QPixmap shown = face->grab();
        state.PauseTiming();
        if (shown.toImage() != expected[size_t(next)])
            return state.SkipWithError("the face differs from its set");
        next ^= 1;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SkinChange)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeBackgrounds(benchmark::State& state) {
    int next = 0;
    for (auto _ : state) {
        QImage phone(kInstall + QLatin1StringView(kSets[next].phonePicture));
        QImage module(kInstall + QLatin1StringView(kSets[next].modulePicture));
        if (phone.isNull() || module.isNull()) return state.SkipWithError("a background picture is missing");
        benchmark::DoNotOptimize(phone.bits());
        benchmark::DoNotOptimize(module.bits());
        next ^= 1;
    }
}
BENCHMARK(BM_DecodeBackgrounds)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
