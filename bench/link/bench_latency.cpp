// From the exchange writing an element to its handler running, on loopback
// against the simulator. Reports the median and the 99th percentile.
#include "link/link.h"
#include "link/link_host.h"
#include "pbx_sim.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {
class THost : public TLinkHost {
public:
    bool connected = false;
    int SessionHandle() const override { return -1; }
    QString LoginLine() const override { return QStringLiteral("21"); }
    void LinkConnected(const QByteArray&) override { connected = true; }
    void PbxInfoAnswered(const QByteArray&, const QByteArray&) override {}
    void SessionOpened(int, const QByteArray&, int, const QByteArray&, const QByteArray&) override {}
    void SessionClosed(const QByteArray&, bool) override {}
};

void BM_ElementToHandler(benchmark::State& state) {
    TPbxSim sim;
    sim.Listen(QHostAddress::LocalHost);
    THost host;
    TLink link(&host);
    link.Settings.IP = QStringLiteral("127.0.0.1");
    link.Settings.Port = QString::number(sim.Port());
    link.OpenLink(true);
    QElapsedTimer clock;
    qint64 sentAt = 0;
    std::vector<double> us;
    QEventLoop loop;
    link.Handlers.SetHandler("STATE", [&](const QByteArray&, const QByteArray&) {
        us.push_back(double(clock.nsecsElapsed() - sentAt) / 1000.0);
        loop.quit();
    });
    clock.start();
    while (!host.connected)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    for (auto _ : state) {
        sentAt = clock.nsecsElapsed();
        sim.SendAll(QByteArrayLiteral("<ans Type=\"STATE\" State=\"RNG\" />"));
        loop.exec();
    }
    std::sort(us.begin(), us.end());
    if (!us.empty()) {
        state.counters["median_us"] = us[us.size() / 2];
        state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    }
}
BENCHMARK(BM_ElementToHandler)->Iterations(2000)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
