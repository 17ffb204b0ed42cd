// A stream of 10,000 mixed STATE, STATES, INF and CALL events (their values
// already read from the elements) applied to the model and a phone face, with
// and without the full lamp redraw that follows STATE and STATES: the
// difference is the share of the time spent redrawing lamps.
#include "terminal/call_view.h"
#include "terminal/lamp.h"
#include "terminal/lamp_frames.h"
#include "terminal/pbx.h"
#include "terminal/phone_face.h"

#include "bench_model.h"

#include <benchmark/benchmark.h>

#include <QHash>
#include <QRandomGenerator>

namespace {

class TLabelFace : public TPhoneFace {
public:
    QHash<QString, QString> labels;
    bool HasElement(const QString& name) const override { return labels.contains(name); }
    QString LabelText(const QString& name) const override { return labels.value(name); }
    void SetLabelText(const QString& name, const QString& text) override {
        auto it = labels.find(name);
        if (it != labels.end()) *it = text;
    }
    void SetImageFrame(const QString& name, int frame) override {
        benchmark::DoNotOptimize(name.size() + frame);
    }
    void SetImageVisible(const QString& name, bool on) override {
        benchmark::DoNotOptimize(name.size() + on);
    }
    void SetStateIcon(int index) override { benchmark::DoNotOptimize(index); }
    void SetTrayLabelText(const QString&, const QString&) override {}
};

class TLampImages : public TLampSink {
public:
    int frames[112] = {};
    void DrawKeyLamp(int key, int frame) override { frames[key] = frame; }
    void DrawPanelLamp(int entry, int frame) override { benchmark::DoNotOptimize(entry + frame); }
};

enum class TKind { State, States, Inf, CallOpen, CallParty, CallClose };

struct TEvent {
    TKind kind;
    QString text;
    QString cid;
    QString port;
};

std::vector<TEvent> MakeStream(int count) {
    QRandomGenerator rng(7);
    const QString states[] = {QStringLiteral("REL"), QStringLiteral("PCK"), QStringLiteral("DIA"),
                              QStringLiteral("CAL"), QStringLiteral("RNG"), QStringLiteral("BUS")};
    std::vector<TEvent> stream;
    while (int(stream.size()) < count) {
        switch (rng.bounded(4)) {
        case 0:
            stream.push_back({TKind::State, states[rng.bounded(6)], {}, {}});
            break;
        case 1: {
            QString text;
            for (int p = 0; p < TPBX::kMaxPorts; ++p)
                text += QStringLiteral("%1%2%3%4")
                            .arg(rng.bounded(10), 2, 16, QLatin1Char('0'))
                            .arg(rng.bounded(56), 2, 16, QLatin1Char('0'))
                            .arg(0, 2, 16, QLatin1Char('0'))
                            .arg(0, 2, 16, QLatin1Char('0'));
            stream.push_back({TKind::States, text, {}, {}});
            break;
        }
        case 2:
            stream.push_back({TKind::Inf, QString::number(rng.bounded(10)), {}, {}});
            break;
        default:
            stream.push_back({TKind::CallOpen, {}, {}, {}});
            stream.push_back(
                {TKind::CallParty, QStringLiteral("Anna"), QStringLiteral("25"), QStringLiteral("IL5")});
            stream.push_back({TKind::CallClose, {}, {}, {}});
            break;
        }
    }
    stream.resize(size_t(count));
    return stream;
}

// What the model holds after the stream, worked out from the events alone;
// "" when it holds it.
QString Mismatch(const std::vector<TEvent>& stream, const TPBX& pbx, const TCallView& view) {
    QString callState, states;
    qsizetype parties = 0;
    for (const TEvent& e : stream) {
        if (e.kind == TKind::State) callState = e.text;
        if (e.kind == TKind::States) states = e.text;
        if (e.kind == TKind::CallOpen) parties = 0;
        if (e.kind == TKind::CallParty) ++parties;
    }
    if (view.CallState != callState) return QStringLiteral("call state");
    for (int p = 0; p < TPBX::kMaxPorts; ++p)
        for (int b = 0; b < 4; ++b)
            if (pbx.PortStates[p][b] != QStringView(states).mid(p * 8 + b * 2, 2).toUInt(nullptr, 16))
                return QStringLiteral("port states");
    if (view.CallParties.size() != parties) return QStringLiteral("call parties");
    if (parties && (view.CallParties[0].Number != u"25" || view.CallParties[0].Port != u"IL5" ||
                    view.CallParties[0].Name != u"Anna"))
        return QStringLiteral("call party");
    return QString();
}

void Run(benchmark::State& state, bool redrawLamps) {
    TPBX pbx;
    FillBenchModel(pbx);
    TLabelFace face;
    for (const char* name : {"LabelDISP", "LabelSTAT", "LabelDEST", "LabelTAR", "LabelKEYS"})
        face.labels.insert(QString::fromLatin1(name), QString());
    TCallView view(pbx, face);
    TLampFrames lamps;
    TLampImages images;
    const std::vector<TEvent> stream = MakeStream(10000);
    const QString act = QStringLiteral("ACT"), closeAct = QStringLiteral("/ACT"), key = QStringLiteral("KEY");
    for (auto _ : state) {
        for (const TEvent& e : stream) {
            bool redraw = false;
            switch (e.kind) {
            case TKind::State:
                redraw = view.State(e.text, 0, 0, 0, 0).RedrawKeyLamps;
                break;
            case TKind::States:
                pbx.SetPortStates(e.text);
                redraw = true;
                break;
            case TKind::Inf:
                view.Inf(key, e.text, -1, -1);
                break;
            case TKind::CallOpen:
                view.Call({}, {}, {}, act);
                break;
            case TKind::CallParty:
                view.Call(e.cid, e.text, e.port, act);
                break;
            case TKind::CallClose:
                view.Call({}, {}, {}, closeAct);
                break;
            }
            if (redraw && redrawLamps) lamps.DrawKeyLamps(pbx, pbx.Line.KeyCount, true, images);
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(stream.size()));
    QString wrong = Mismatch(stream, pbx, view);
    // The lamp images show the model's last lamps.
    for (int i = 0; redrawLamps && wrong.isEmpty() && i < pbx.Line.KeyCount; ++i)
        if (images.frames[i] != Lamp::Frame(pbx.KeyLamps[i], lamps.Fast(), lamps.Slow(), false))
            wrong = QStringLiteral("lamp images");
    if (!wrong.isEmpty()) state.SkipWithError(qPrintable(QStringLiteral("wrong final ") + wrong));
}

void BM_EventStream(benchmark::State& state) {
    Run(state, true);
}
void BM_EventStreamWithoutLampRedraw(benchmark::State& state) {
    Run(state, false);
}

} // namespace

BENCHMARK(BM_EventStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EventStreamWithoutLampRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
