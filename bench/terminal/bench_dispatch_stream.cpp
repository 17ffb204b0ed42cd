// 10,000 mixed STATE, STATES, INF and CALL elements as the exchange sends
// them, cut into units, through the link's dispatch, the element reader and
// the terminal events to the model and the skin face (Economy.skn). The same
// stream with a lamp sink that draws nothing gives the share of the time spent
// redrawing lamp images.
#include "link/framing.h"
#include "link/link.h"
#include "link/link_host.h"
#include "face/skin_set.h"
#include "shell/main_form_terminal.h"
#include "terminal/memory_face.h"
#include "terminal/terminal_session.h"

#include "bench_model.h"
#include "support/counting_lamp_sink.h"
#include "support/widget_main.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QWidget>

namespace {

class THost : public TLinkHost {
public:
    int SessionHandle() const override { return 7; }
    QString LoginLine() const override { return QString(); }
    void LinkConnected(const QByteArray&) override {}
    void PbxInfoAnswered(const QByteArray&, const QByteArray&) override {}
    void SessionOpened(int, const QByteArray&, int, const QByteArray&, const QByteArray&) override {}
    void SessionClosed(const QByteArray&, bool) override {}
};

QByteArray Hex2(int v) { return QByteArray::number(v, 16).rightJustified(2, '0').toUpper(); }

// The elements, and how many there are.
QByteArray MakeStream(int count) {
    QRandomGenerator rng(7);
    const char* states[] = {"REL", "PCK", "DIA", "CAL", "RNG", "BUS"};
    QByteArray out;
    const QByteArray h = "Handle=\"7\"";
    for (int n = 0; n < count; ++n) {
        switch (rng.bounded(4)) {
        case 0:
            out += "<ans Type=\"STATE\" " + h + " State=\"" + states[rng.bounded(6)] +
                   "\" Status=\"0\" Hfree=\"1\" Mic=\"1\" Menu=\"0\" />";
            break;
        case 1: {
            QByteArray s;
            for (int p = 0; p < TPBX::kMaxPorts; ++p) s += Hex2(rng.bounded(10)) + Hex2(rng.bounded(56)) + "0000";
            out += "<ans Type=\"STATES\" " + h + " States=\"" + s + "\" />";
            break;
        }
        case 2:
            out += "<ans Type=\"INF\" " + h + " Act=\"KEY\" Key=\"" + QByteArray::number(rng.bounded(10)) + "\" />";
            break;
        default:
            out += "<ans Type=\"CALL\" " + h +
                   " Act=\"ACT\"><party Cid=\"25\" PBXName=\"Anna\" Port=\"IL5\" /></ans>";
            break;
        }
    }
    return out;
}

QList<QByteArray> Units(const QByteArray& stream) {
    QList<QByteArray> units;
    TUnitCutter cutter;
    qsizetype at = 0;
    while (at < stream.size()) {
        const qsizetype n = std::min<qsizetype>(cutter.Free(), stream.size() - at);
        memcpy(cutter.Tail(), stream.constData() + at, size_t(n));
        cutter.Commit(n);
        at += n;
        QByteArrayView unit;
        while (cutter.Next(unit)) units.append(unit.toByteArray());
        cutter.Compact();
    }
    return units;
}

void Run(benchmark::State& state, bool drawLamps) {
    QTemporaryDir home;
    QWidget window;
    auto* faceWidget = new QWidget(&window);
    TSkinSet skins(&window, faceWidget, home.path() + QStringLiteral("/lindar.ini"),
                   QStringLiteral(LINDAR_STAGE_DIR), home.path() + u'/');
    skins.ChooseSkins(5, {0, 0, 0, 0}, false, true);
    skins.FinishPendingLoads();
    TSkinFace skinFace(skins);
    TSkinLampSink skinLamps(skins);
    TMainFace face(skins, skinFace, skinLamps);
    TCountingLampSink none;
    TMemoryHost terminalHost;
    TTerminalSession session(face, drawLamps ? static_cast<TLampSink&>(face) : none, terminalHost);
    TPBX& pbx = session.Pbx;
    FillBenchModel(pbx);
    THost host;
    TLink link(&host);
    for (const char* type : TTerminalSession::kTypes) {
        const QString name = QString::fromLatin1(type);
        link.Handlers.SetHandler(type, [&session, name](const QByteArray& text, const QByteArray& unit) {
            session.Dispatch(name, text, unit);
        });
    }
    const QList<QByteArray> units = Units(MakeStream(10000));
    for (auto _ : state)
        for (const QByteArray& u : units) link.DispatchUnit(u);
    state.SetItemsProcessed(state.iterations() * 10000);
    state.counters["units"] = double(units.size());
    if (!drawLamps) state.counters["lamp_draws_per_pass"] = double(none.draws) / double(state.iterations());
}

void BM_DispatchStream(benchmark::State& state) { Run(state, true); }
void BM_DispatchStreamWithoutLampImages(benchmark::State& state) { Run(state, false); }

} // namespace

BENCHMARK(BM_DispatchStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DispatchStreamWithoutLampImages)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }
