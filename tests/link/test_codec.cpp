#include "link/codec.h"
#include "link/framing.h"

#include <QTest>

#include <limits>
#include <memory>
#include <string_view>

using namespace Veld;

class TestCodec : public QObject {
    Q_OBJECT

    // Feeds chunks to a cutter and an assembler; returns the texts handed on.
    static QList<QByteArray> Cut(const QList<QByteArray>& chunks, QByteArray* rest = nullptr);

private slots:
    void encode_text_data();
    void encode_text();

    void decode_text_data();
    void decode_text();

    void attributes_data();
    void attributes();

    void request_bytes_data();
    void request_bytes();

    void text_attribute();

    void cut_units_data();
    void cut_units();

    void assemble_multi_unit();
    void stray_closing_dropped();

    void scans_agree_with_plain_search();
};

QList<QByteArray> TestCodec::Cut(const QList<QByteArray>& chunks, QByteArray* rest) {
    TUnitCutter cutter;
    QList<QByteArray> units;
    for (const QByteArray& c : chunks) {
        QByteArrayView left = c;
        while (!left.isEmpty()) {
            left = left.sliced(cutter.Append(left));
            QByteArrayView unit;
            while (cutter.Next(unit))
                units.append(unit.toByteArray());
            if (cutter.Compact()) units.append("<dropped>");
        }
    }
    if (rest) {
        *rest = QByteArray(cutter.Tail() - cutter.Held(), cutter.Held());
    }
    return units;
}

void TestCodec::encode_text_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<bool>("all");
    QTest::newRow("markup and line ends")
        << QString("\"<&\r\n") << QByteArray("&quot;&lt;&amp;&#13;&#10;") << true;
    QTest::newRow("gt and apostrophe stay") << QString("a>'b") << QByteArray("a>'b") << true;
    QTest::newRow("euro") << QString(QChar(0x20AC)) << QByteArray("&#8364;") << true;
    QTest::newRow("latin2") << QString::fromUtf8("\xC4\x8D") << QByteArray("&#269;") << true;
    QTest::newRow("surrogate pair") << QString::fromUtf8("\xF0\x9F\x98\x80") << QByteArray("&#55357;&#56832;")
                                    << true;
    QTest::newRow("control char") << QString(QChar(1)) + "x" << QByteArray("?x") << false;
    QTest::newRow("tab kept") << QString("\t") << QByteArray("\t") << true;
}

void TestCodec::encode_text() {
    QFETCH(QString, text);
    QFETCH(QByteArray, wire);
    QFETCH(bool, all);
    bool written = !all;
    QCOMPARE(EncodeText(text, &written), wire);
    QCOMPARE(written, all);
}

void TestCodec::decode_text_data() {
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<QString>("text");
    QTest::newRow("hex and decimal") << QByteArray("&#x41;&#66;") << QString("AB");
    QTest::newRow("named") << QByteArray("&amp;&lt;&gt;&apos;&quot;") << QString("&<>'\"");
    QTest::newRow("hex without digit") << QByteArray("&#x;z") << QString("?#x;z");
    QTest::newRow("invalid code") << QByteArray("&#1;") << QString("?#1;");
    QTest::newRow("hex junk after digits") << QByteArray("&#x41zz;") << QString("A");
    QTest::newRow("no semicolon") << QByteArray("&#65") << QString("?#65");
    QTest::newRow("bare markup") << QByteArray("a\"b<c") << QString("a?b?c");
    QTest::newRow("control byte") << QByteArray("a\x02") << QString("a?");
    QTest::newRow("cp1250 byte") << QByteArray("\xE8") << QString::fromUtf8("\xC4\x8D");
    QTest::newRow("16-bit wrap") << QByteArray("&#65601;") << QString("A");
    QTest::newRow("round trip euro") << QByteArray("&#8364;") << QString(QChar(0x20AC));
}

void TestCodec::decode_text() {
    QFETCH(QByteArray, wire);
    QFETCH(QString, text);
    QCOMPARE(DecodeText(wire), text);
}

void TestCodec::attributes_data() {
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("number");
    QTest::newRow("plain") << QByteArray(R"(<ans Type="OPEN" Handle="7"/>)") << QByteArray("Handle")
                           << QByteArray("7") << 7;
    QTest::newRow("tail of longer name") << QByteArray(R"(<ans LineType="ILL" Type="OPEN"/>)")
                                         << QByteArray("Type") << QByteArray("ILL") << -1;
    QTest::newRow("absent") << QByteArray(R"(<ans Type="X"/>)") << QByteArray("Handle") << QByteArray() << -1;
    QTest::newRow("not a number") << QByteArray(R"(<a Pos="12a"/>)") << QByteArray("Pos") << QByteArray("12a")
                                  << -1;
    QTest::newRow("negative") << QByteArray(R"(<a Handle="-5"/>)") << QByteArray("Handle") << QByteArray("-5")
                              << -5;
    QTest::newRow("case matters") << QByteArray(R"(<a handle="5"/>)") << QByteArray("Handle") << QByteArray()
                                  << -1;
    QTest::newRow("unterminated") << QByteArray(R"(<a Handle="5)") << QByteArray("Handle") << QByteArray()
                                  << -1;
    QTest::newRow("name without quote skipped")
        << QByteArray(R"(<a Handle=5 Handle="6"/>)") << QByteArray("Handle") << QByteArray("6") << 6;
    QTest::newRow("999 bytes read") << "<a V=\"" + QByteArray(999, 'x') + "\"/>" << QByteArray("V")
                                    << QByteArray(999, 'x') << -1;
    QTest::newRow("1000 bytes empty")
        << "<a V=\"" + QByteArray(1000, 'x') + "\"/>" << QByteArray("V") << QByteArray() << -1;
    QTest::newRow("name in front of a closing quote")
        << QByteArray(R"(<a V="x=" W="1"/>)") << QByteArray("x") << QByteArray(" W=") << -1;
    QTest::newRow("overflow") << QByteArray(R"(<a N="99999999999"/>)") << QByteArray("N")
                              << QByteArray("99999999999") << -1;
    // Numbers at the edges of the short and the long conversion.
    const struct {
        const char* text;
        int number;
    } numbers[] = {{"999999999", 999999999},
                   {"-999999999", -999999999},
                   {"+42", 42},
                   {"0000000007", 7},
                   {"2147483647", 2147483647},
                   {"2147483648", -1},
                   {"-2147483648", std::numeric_limits<int>::min()},
                   {"-2147483649", -1},
                   {"-", -1},
                   {"4x", -1},
                   {"12345678x", -1}};
    for (const auto& n : numbers)
        QTest::addRow("number %s", n.text)
            << "<a N=\"" + QByteArray(n.text) + "\"/>" << QByteArray("N") << QByteArray(n.text) << n.number;
}

void TestCodec::attributes() {
    QFETCH(QByteArray, unit);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, value);
    QFETCH(int, number);
    QCOMPARE(GetAttribute(unit, name), value);
    QCOMPARE(GetIntAttribute(unit, name), number);
    // The index reads the same, short texts and long ones alike.
    const TAttributeIndex index(unit);
    QCOMPARE(index.View(name).toByteArray(), value);
    QCOMPARE(index.Int(name), number);
}

void TestCodec::request_bytes_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("wire");
    QTest::newRow("live") << QByteArray() << QByteArray(R"(<req Type="LIVE" Handle="7" />)");
    // A value cannot close the attribute or the element.
    QTest::newRow("quote in value") << QByteArray("a\"b")
                                    << QByteArray(R"(<req Type="LIVE" Handle="7" P="a&#34;b" />)");
    QTest::newRow("angle brackets") << QByteArray("<x>")
                                    << QByteArray(R"(<req Type="LIVE" Handle="7" P="&#60;x&#62;" />)");
}

void TestCodec::request_bytes() {
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, wire);
    TRequest r;
    r.BeginRequest("<req");
    r.AddAttribute("Type", "LIVE");
    r.AddIntAttribute("Handle", 7);
    if (!value.isEmpty()) r.AddAttribute("P", value);
    r.EndRequest("/>");
    QCOMPARE(r.OutgoingText(), wire);
    // What the exchange decodes is the value given.
    if (!value.isEmpty()) QCOMPARE(DecodeText(GetAttributeView(r.OutgoingText(), "P")), QString(value));
    r.BeginRequest("<req");
    QCOMPARE(r.OutgoingText(), QByteArray("<req "));
}

void TestCodec::text_attribute() {
    TRequest r;
    r.BeginRequest("<req");
    r.AddTextAttribute("Text", QString("\"<&\r\n"));
    r.EndRequest("/>");
    QCOMPARE(r.OutgoingText(), QByteArray(R"(<req Text="&quot;&lt;&amp;&#13;&#10;" />)"));
    QCOMPARE(GetTextAttribute(r.OutgoingText(), "Text"), QString("\"<&\r\n"));
}

void TestCodec::cut_units_data() {
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<QByteArray>>("units");
    QTest::addColumn<QByteArray>("rest");
    QTest::newRow("crlf around, partial kept")
        << QList<QByteArray>{"\r\n<ans Type=\"A\"/>\r\n<ans Ty"} << QList<QByteArray>{"<ans Type=\"A\"/>"}
        << QByteArray("<ans Ty");
    QTest::newRow("split over receives") << QList<QByteArray>{"<ans Ty", "pe=\"A\"/><b/", ">"}
                                         << QList<QByteArray>{"<ans Type=\"A\"/>", "<b/>"} << QByteArray();
    QTest::newRow("backspace removes previous")
        << QList<QByteArray>{"<a V=\"12\b3\"/>"} << QList<QByteArray>{"<a V=\"13\"/>"} << QByteArray();
    QTest::newRow("backspace across receives")
        << QList<QByteArray>{"<a V=\"1", "\b2\"/>"} << QList<QByteArray>{"<a V=\"2\"/>"} << QByteArray();
    QTest::newRow("leading backspace alone")
        << QList<QByteArray>{"\b<a/>"} << QList<QByteArray>{"<a/>"} << QByteArray();
    QTest::newRow("nul dropped, rest kept") << QList<QByteArray>{QByteArray("<a\0 V=\"1\"/>", 11)}
                                            << QList<QByteArray>{"<a V=\"1\"/>"} << QByteArray();
    QTest::newRow("blank starts next unit")
        << QList<QByteArray>{"<a/> <b/>"} << QList<QByteArray>{"<a/>", " <b/>"} << QByteArray();
    QTest::newRow("oversized unit dropped, resync at next gt")
        << QList<QByteArray>{"<a V=\"" + QByteArray(9000, 'x') + "\"/>\r\n<b Type=\"OK\"/>"}
        << QList<QByteArray>{"<dropped>", "<b Type=\"OK\"/>"} << QByteArray();
    QTest::newRow("exactly full unit still cut")
        << QList<QByteArray>{"<" + QByteArray(7998, 'x') + ">"}
        << QList<QByteArray>{"<" + QByteArray(7998, 'x') + ">"} << QByteArray();
}

void TestCodec::cut_units() {
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<QByteArray>, units);
    QFETCH(QByteArray, rest);
    QByteArray left;
    QCOMPARE(Cut(chunks, &left), units);
    QCOMPARE(left, rest);
}

void TestCodec::assemble_multi_unit() {
    TElementAssembler a;
    const QByteArray open = R"(<ans Type="HIST" Handle="7">)";
    const QByteArray inner = R"(<rec Type="X" Id="1"/>)";
    QCOMPARE(a.AssembleElement(open).toByteArray(), open);
    const QByteArray second = a.AssembleElement(inner).toByteArray();
    QCOMPARE(second, open + inner);
    QCOMPARE(GetAttribute(second, "Type"), QByteArray("HIST")); // the opening tag's comes first
    const QByteArray last = a.AssembleElement("</ans>").toByteArray();
    QCOMPARE(last, open + "</ans>");
    QCOMPARE(GetMarkedAttribute(last, "Type"), QByteArray("/HIST"));
    QCOMPARE(GetMarkedAttribute(second, "Type"), QByteArray("HIST"));
    QVERIFY(a.PendingOpening().isEmpty());
    // A complete element afterwards stands alone.
    QCOMPARE(a.AssembleElement("<ans Type=\"STATE\"/>").toByteArray(), QByteArray("<ans Type=\"STATE\"/>"));
}

void TestCodec::stray_closing_dropped() {
    // An opening unit too long for the buffer is dropped; its list's closing
    // unit then has no opening and must not become one.
    TUnitCutter cutter;
    TElementAssembler a;
    const QByteArray stream = "<ans Type=\"PBXINFO\" Ret=\"OK\" Pbx=\"" + QByteArray(9000, 'x') +
                              "\">\r\n<port Port=\"IL1\" />\r\n</ans>\r\n<ans Type=\"INF\" Act=\"KEY\">\r\n"
                              "<ans Type=\"PBXINFO\" Ret=\"OK\" Pbx=\"TORVA\" />\r\n";
    QList<QByteArray> texts;
    QByteArrayView left = stream;
    while (!left.isEmpty()) {
        left = left.sliced(cutter.Append(left));
        QByteArrayView unit;
        while (cutter.Next(unit))
            texts.append(a.AssembleElement(unit).toByteArray());
        cutter.Compact();
    }
    QCOMPARE(texts.size(), 4);
    QCOMPARE(texts[0], QByteArray("<port Port=\"IL1\" />"));
    QCOMPARE(texts[1], QByteArray()); // the stray closing unit
    QCOMPARE(GetMarkedAttribute(texts[2], "Act"), QByteArray("KEY"));
    QVERIFY(!Contains(texts[3], "</ans>"));
    QCOMPARE(GetAttribute(texts[3], "Pbx"), QByteArray("TORVA"));
    // The next list is joined as before.
    QCOMPARE(a.AssembleElement("</ans>").toByteArray(), QByteArray("<ans Type=\"INF\" Act=\"KEY\"></ans>"));
    QVERIFY(a.PendingOpening().isEmpty());
}

void TestCodec::scans_agree_with_plain_search() {
    // Every length across the 16-byte blocks and the overlapping last block,
    // the sought text at every place, among near misses. Each haystack sits in
    // an allocation of exactly its size, so a read past it shows under ASan.
    const QByteArray fillers[] = {"x",    "T",       "Type=",     "Type=\"",    "</", "/>",
                                  "e=\"", "Handle=", "Handle=\"", "Channel=\"", "\"", "v\"x"};
    const QByteArray target = "Type=\"v\"";
    for (const QByteArray& filler : fillers) {
        for (int n = 0; n <= 48; ++n) {
            for (int at = -1; at <= n; ++at) {
                QByteArray text = filler.repeated(n).left(n);
                if (at >= 0) text.insert(at, target);
                const std::unique_ptr<char[]> exact(new char[size_t(text.size())]);
                std::memcpy(exact.get(), text.constData(), size_t(text.size()));
                const char* p = exact.get();
                const std::ptrdiff_t size = text.size();
                const std::string_view plain(p, size_t(size));
                auto expect = [](size_t found) {
                    return found == std::string_view::npos ? -1 : std::ptrdiff_t(found);
                };
                const QByteArray where =
                    filler + " n=" + QByteArray::number(n) + " at=" + QByteArray::number(at);
                QVERIFY2(Scan::FindByte(p, size, '"') == expect(plain.find('"')), where.constData());
                QVERIFY2(Scan::HasPair(p, size, '<', '/') == (expect(plain.find("</")) >= 0),
                         where.constData());
                QVERIFY2(Scan::FindBytes(p, size, "Ty", 2, "pe", 2) == expect(plain.find("Type")),
                         where.constData());
                QVERIFY2(Scan::FindBytes(p, size, "e=", 2) == expect(plain.find("e=")), where.constData());
                QVERIFY2(Scan::FindAttributeName<4>(p, size, "Type") == expect(plain.find("Type=\"")),
                         where.constData());
                QVERIFY2(Scan::FindAttributeName<6>(p, size, "Handle") == expect(plain.find("Handle=\"")),
                         where.constData());
                QVERIFY2(Scan::FindAttributeName<7>(p, size, "Channel") == expect(plain.find("Channel=\"")),
                         where.constData());
                const QByteArrayView unit(p, size);
                const QByteArrayView literal = GetAttributeView(unit, "Type");
                const QByteArrayView general = GetAttributeView(unit, QByteArrayView("Type"));
                QVERIFY2(literal == general && literal.data() == general.data(), where.constData());
                // The value as a plain search reads it: up to the next quote.
                const size_t name = plain.find("Type=\"");
                const size_t close = name == std::string_view::npos ? name : plain.find('"', name + 6);
                const QByteArrayView value =
                    close == std::string_view::npos
                        ? QByteArrayView()
                        : unit.sliced(qsizetype(name + 6), qsizetype(close - name - 6));
                QVERIFY2(literal == value && literal.data() == value.data(), where.constData());
                const TAttributeIndex index(unit);
                for (const QByteArrayView read : {index.View("Type"), index.View(QByteArrayView("Type"))})
                    QVERIFY2(read == literal && read.data() == literal.data(), where.constData());
                const QByteArrayView e = GetAttributeView(unit, "e");
                QVERIFY2(index.View("e") == e && index.View("e").data() == e.data(), where.constData());
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestCodec)
#include "test_codec.moc"
