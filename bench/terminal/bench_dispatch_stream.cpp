// 10,000 mixed STATE, STATES, INF and CALL elements as the exchange sends
// them, cut into units, through the link's dispatch, the element reader and
// the terminal events to the model and the skin face (Economy.skn). The same
// stream with a lamp sink that draws nothing gives the share of the time spent
// redrawing lamp images.
#include "face/skin_set.h"
#include "link/framing.h"
#include "link/link.h"
#include "link/link_host.h"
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

QByteArray Hex2(int v) {
    return QByteArray::number(v, 16).rightJustified(2, '0').toUpper();
}

// The elements, and what the model holds after them.
struct TStream {
    QByteArray bytes;
    QString callState;
    QByteArray portStates;
    bool call = false;
};

TStream MakeStream(int count) {
    QRandomGenerator rng(7);
    const char* states[] = {"REL", "PCK", "DIA", "CAL", "RNG", "BUS"};
    TStream stream;
    QByteArray& out = stream.bytes;
    const QByteArray h = "Handle=\"7\"";
    for (int n = 0; n < count; ++n) {
        switch (rng.bounded(4)) {
        case 0:
            stream.callState = QString::fromLatin1(states[rng.bounded(6)]);
            out += "<ans Type=\"STATE\" " + h + " State=\"" + stream.callState.toLatin1() +
                   "\" Status=\"0\" Hfree=\"1\" Mic=\"1\" Menu=\"0\" />";
            break;
        case 1: {
            QByteArray s;
            for (int p = 0; p < TPBX::kMaxPorts; ++p)
                s += Hex2(rng.bounded(10)) + Hex2(rng.bounded(56)) + "0000";
            out += "<ans Type=\"STATES\" " + h + " States=\"" + s + "\" />";
            stream.portStates = s;
            break;
        }
        case 2:
            out += "<ans Type=\"INF\" " + h + " Act=\"KEY\" Key=\"" + QByteArray::number(rng.bounded(10)) +
                   "\" />";
            break;
        default:
            out += "<ans Type=\"CALL\" " + h +
                   " Act=\"ACT\"><party Cid=\"25\" PBXName=\"Anna\" Port=\"IL5\" /></ans>";
            stream.call = true;
            break;
        }
    }
    return stream;
}

// "" when the session holds what the stream leaves.
QString Mismatch(const TStream& stream, const TTerminalSession& session) {
    const TPBX& pbx = session.Pbx;
    const TCallView& view = session.View;
    if (view.CallState != stream.callState) return QStringLiteral("call state");
    for (int p = 0; p < TPBX::kMaxPorts; ++p)
        for (int b = 0; b < 4; ++b)
            if (pbx.PortStates[p][b] != stream.portStates.mid(p * 8 + b * 2, 2).toUInt(nullptr, 16))
                return QStringLiteral("port states");
    if (view.CallParties.size() != (stream.call ? 1 : 0)) return QStringLiteral("call parties");
    if (stream.call && (view.CallParties[0].Number != u"25" || view.CallParties[0].Port != u"IL5"))
        return QStringLiteral("call party");
    if (view.Handsfree != 1 || view.MuteOn != 1) return QStringLiteral("hands-free and microphone");
    for (int i = 0; i < pbx.Line.KeyCount; ++i)
        if (pbx.Line.Keys[i].Kind == KeyKind::Dss && pbx.KeyLamps[i] != pbx.DssLamp(pbx.Line.Keys[i].Param))
            return QStringLiteral("DSS lamps");
    return QString();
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
        while (cutter.Next(unit))
            units.append(unit.toByteArray());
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
    qint64 handled = 0;
    for (const char* type : TTerminalSession::kTypes) {
        const QString name = QString::fromLatin1(type);
        link.Handlers.SetHandler(type,
                                 [&session, &handled, name](const QByteArray& text, const QByteArray& unit) {
                                     handled += session.Dispatch(name, text, unit).Handled;
                                 });
    }
    const TStream stream = MakeStream(10000);
    const QList<QByteArray> units = Units(stream.bytes);
    for (auto _ : state)
        for (const QByteArray& u : units)
            link.DispatchUnit(u);
    state.SetItemsProcessed(state.iterations() * 10000);
    state.counters["units"] = double(units.size());
    if (!drawLamps) state.counters["lamp_draws_per_pass"] = double(none.draws) / double(state.iterations());
    // Every unit reached its handler, and the model ends where the stream leaves it.
    QString wrong = handled == state.iterations() * units.size() ? Mismatch(stream, session)
                                                                 : QStringLiteral("count of handled units");
    if (!wrong.isEmpty()) state.SkipWithError(qPrintable(QStringLiteral("wrong final ") + wrong));
}

void BM_DispatchStream(benchmark::State& state) {
    Run(state, true);
}
void BM_DispatchStreamWithoutLampImages(benchmark::State& state) {
    Run(state, false);
}

} // namespace

BENCHMARK(BM_DispatchStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DispatchStreamWithoutLampImages)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
