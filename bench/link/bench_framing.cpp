// Framing and attribute reading over a stream of typical traffic, against
// QXmlStreamReader on the same stream and a bare memchr scan for ">".
#include "link/codec.h"
#include "link/framing.h"

#include <QXmlStreamReader>
#include <benchmark/benchmark.h>

#include <cstring>

namespace {
QByteArray Traffic() {
    QByteArray s;
    for (int i = 0; i < 2000; ++i) {
        s += "<ans Type=\"STATE\" Handle=\"7\" State=\"RNG\" Disp=\"Caller " + QByteArray::number(i) +
             "\" Num=\"0601234567\" />\r\n";
        s += "<ans Type=\"INF\" Handle=\"7\" Key=\"" + QByteArray::number(i % 10) + "\" />\r\n";
        s += "<ans Type=\"HIST\" Handle=\"7\" Act=\"REC\">";
        s += "<rec Id=\"" + QByteArray::number(i) + "\" Date=\"24/03/07\" Time=\"10:00\" Num=\"21\" Name=\"Alpha\" />";
        s += "</ans>\r\n";
        s += "<ans Type=\"LIVE\" Handle=\"7\" Act=\"OK\" />\r\n";
    }
    return s;
}
const QByteArray kStream = Traffic();
constexpr qsizetype kChunk = 1460; // one TCP segment per receive

void BM_CutAssembleRead(benchmark::State& state) {
    qint64 sink = 0;
    for (auto _ : state) {
        TUnitCutter cutter;
        TElementAssembler assembler;
        QByteArrayView rest = kStream;
        while (!rest.isEmpty()) {
            rest = rest.sliced(cutter.Append(rest.first(std::min(rest.size(), kChunk))));
            QByteArrayView unit;
            while (cutter.Next(unit)) {
                const QByteArrayView text = assembler.AssembleElement(unit);
                sink += Veld::GetAttributeView(text, "Type").size();
                sink += Veld::GetIntAttribute(text, "Handle");
            }
            cutter.Compact();
        }
    }
    benchmark::DoNotOptimize(sink);
    state.SetBytesProcessed(state.iterations() * kStream.size());
}
BENCHMARK(BM_CutAssembleRead);

void BM_QXmlStreamReader(benchmark::State& state) {
    const QByteArray doc = "<r>" + kStream + "</r>";
    qint64 sink = 0;
    for (auto _ : state) {
        QXmlStreamReader xml(doc);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement) {
                const QXmlStreamAttributes a = xml.attributes();
                sink += a.value(QLatin1String("Type")).size() + a.value(QLatin1String("Handle")).toInt();
            }
        }
    }
    benchmark::DoNotOptimize(sink);
    state.SetBytesProcessed(state.iterations() * kStream.size());
}
BENCHMARK(BM_QXmlStreamReader);

void BM_MemchrScan(benchmark::State& state) {
    qint64 sink = 0;
    for (auto _ : state) {
        const char* p = kStream.constData();
        const char* end = p + kStream.size();
        while (const void* gt = std::memchr(p, '>', size_t(end - p))) {
            p = static_cast<const char*>(gt) + 1;
            ++sink;
        }
    }
    benchmark::DoNotOptimize(sink);
    state.SetBytesProcessed(state.iterations() * kStream.size());
}
BENCHMARK(BM_MemchrScan);
} // namespace

BENCHMARK_MAIN();
