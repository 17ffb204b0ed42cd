// Framing and attribute reading over a stream of typical traffic, against
// QXmlStreamReader on the same stream and a bare memchr scan for ">". Both
// readers read every attribute of every element, by name, as the handlers
// do; before timing, the values both read are compared.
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
        s += "<rec Id=\"" + QByteArray::number(i) +
             "\" Date=\"24/03/07\" Time=\"10:00\" Num=\"21\" Name=\"Alpha\" />";
        s += "</ans>\r\n";
        s += "<ans Type=\"LIVE\" Handle=\"7\" Act=\"OK\" />\r\n";
    }
    return s;
}
const QByteArray kStream = Traffic();
constexpr qsizetype kChunk = 1460; // one TCP segment per receive

bool Is(QByteArrayView value, const char* word) {
    return value == QByteArrayView(word);
}
bool Is(QStringView value, const char* word) {
    return value == QLatin1StringView(word);
}

// The attributes of each element of the traffic, in their order: read(name)
// is called once for each and gives the value back. An "ans" element is
// known by its Type, a list's inner "rec" element by its tag.
template <class Read> void ReadElement(bool rec, Read&& read) {
    if (rec) {
        read("Id");
        read("Date");
        read("Time");
        read("Num");
        read("Name");
        return;
    }
    const auto type = read("Type");
    read("Handle");
    if (Is(type, "STATE")) {
        read("State");
        read("Disp");
        read("Num");
    } else if (Is(type, "INF")) {
        read("Key");
    } else {
        read("Act");
    }
}

// Cutter, assembler and the codec's reads. Each attribute value goes to
// take(name, value). A list's inner unit is read in the joined text, as its
// handler reads it; its closing unit has no attributes of its own.
template <class Take> void CutAndRead(Take&& take) {
    TUnitCutter cutter;
    TElementAssembler assembler;
    QByteArrayView rest = kStream;
    while (!rest.isEmpty()) {
        rest = rest.sliced(cutter.Append(rest.first(std::min(rest.size(), kChunk))));
        QByteArrayView unit;
        while (cutter.Next(unit)) {
            const QByteArrayView text = assembler.AssembleElement(unit);
            if (unit[1] == '/') continue;
            const Veld::TAttributeIndex index(text);
            ReadElement(unit[1] == 'r', [&]<size_t N>(const char(&name)[N]) {
                const QByteArrayView value = index.View(name);
                take(name, value);
                return value;
            });
        }
        cutter.Compact();
    }
}

// The same reads through QXmlStreamReader (the stream wrapped in one root).
template <class Take> void XmlRead(Take&& take) {
    const QByteArray doc = "<r>" + kStream + "</r>";
    QXmlStreamReader xml(doc);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() == QLatin1StringView("r"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        ReadElement(xml.name() == QLatin1StringView("rec"), [&]<size_t N>(const char(&name)[N]) {
            const QStringView value = a.value(QLatin1StringView(name, N - 1));
            take(name, value);
            return value;
        });
    }
}

// Both readers give the same names and values in the same order.
bool SameValues() {
    QList<QByteArray> codec, xml;
    CutAndRead([&](const char* name, QByteArrayView value) { codec << name + ('=' + value.toByteArray()); });
    XmlRead([&](const char* name, QStringView value) { xml << name + ('=' + value.toLatin1()); });
    return !codec.isEmpty() && codec == xml;
}
const bool kSameValues = SameValues();

void BM_CutAssembleRead(benchmark::State& state) {
    if (!kSameValues) state.SkipWithError("the codec and QXmlStreamReader read different values");
    qint64 sink = 0;
    for (auto _ : state)
        CutAndRead([&](const char*, QByteArrayView value) { sink += value.size(); });
    benchmark::DoNotOptimize(sink);
    state.SetBytesProcessed(state.iterations() * kStream.size());
}
BENCHMARK(BM_CutAssembleRead);

void BM_QXmlStreamReader(benchmark::State& state) {
    if (!kSameValues) state.SkipWithError("the codec and QXmlStreamReader read different values");
    qint64 sink = 0;
    for (auto _ : state)
        XmlRead([&](const char*, QStringView value) { sink += value.size(); });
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
