// The forwarding targets read from and written to the exchange's texts, and
// what the dialog's OK sends.
#include "linesettings/forwarding.h"
#include "terminal/pbx.h"

#include <QTest>

namespace {

// Three internal lines 21, 22 and 23 (codes 0-2), one whose number reads
// like a target, then an outside port.
TPBX ThreeLines() {
    TPBX pbx;
    const char* const nums[] = {"21", "22", "ARS0", "90"};
    for (int i = 0; i < 4; ++i) {
        pbx.Ports[size_t(i)].Num = QString::fromLatin1(nums[i]);
        pbx.Ports[size_t(i)].Index = uint8_t(i);
    }
    pbx.PortCount = 4;
    pbx.IlCount = 3;
    return pbx;
}

TForwardValues Values(const QString& cfu, const QString& follow, const QString& cfb, const QString& cfn) {
    TForwardValues v;
    v.Targets = {cfu, follow, cfb, cfn};
    v.BabyDest = QStringLiteral("21");
    v.ExtDest = QStringLiteral("0257");
    return v;
}

std::array<int, 4> Codes(const TForwarding& f) {
    return {f.Code(TForwardKind::Always), f.Code(TForwardKind::FollowMe), f.Code(TForwardKind::Busy),
            f.Code(TForwardKind::NoAnswer)};
}

} // namespace

class TestForwarding : public QObject {
    Q_OBJECT
private slots:
    void target_codes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("written"); // "" when the code is not written back as such
        const std::tuple<const char*, int, const char*> rows[] = {
            {"-", 255, "-"},
            {"OPER", 254, "OPER"},
            {"MAIL", 253, "MAIL"},
            {"VTS", 232, "VTS"},
            {"GRP1", 240, "GRP1"},
            {"GRP3", 242, "GRP3"},
            {"GRP8", 247, "GRP8"},
            {"TRK1", 224, "TRK1"},
            {"TRK8", 231, "TRK8"},
            {"ARS1", 233, "ARS1"},
            {"ARS4", 236, "ARS4"},
            {"21", 0, "21"},
            {"22", 1, "22"},
            {"IL2", 1, "22"},
            {"IL4", 255, ""},
            {"90", 255, ""},
            {"ARS0", 2, "ARS0"},
            {"ARSX", 255, ""},
            {"", 255, ""},
            {"XYZ", 255, ""},
            // whole numbers: none of these is a listed target
            {"ARS5", 255, ""},
            {"ARS9", 255, ""},
            {"TRK10", 255, ""},
            {"TRK12", 255, ""},
            {"GRP9", 255, ""},
            {"GRP10", 255, ""},
            {"GRP1X", 255, ""},
        };
        for (const auto& [text, code, written] : rows)
            QTest::newRow(*text ? text : "empty")
                << QString::fromLatin1(text) << code << QString::fromLatin1(written);
    }
    void target_codes() {
        QFETCH(QString, text);
        QFETCH(int, code);
        QFETCH(QString, written);
        const TPBX pbx = ThreeLines();
        QCOMPARE(Forwarding::CodeOf(pbx, text), code);
        if (!written.isEmpty()) QCOMPARE(Forwarding::TextOf(pbx, code), written);
    }

    // What OK sends: nothing before the answer or without a change; a
    // complete SET otherwise, with the targets the list cannot name kept as
    // the exchange wrote them.
    void ok_request() {
        const TPBX pbx = ThreeLines();
        TForwarding f(pbx);
        const std::array<int, 4> none{255, 255, 255, 255};
        QVERIFY(!f.OkRequest(7, none, {}, {}));
        QVERIFY(!f.OkRequest(7, {242, 255, 255, 255}, QStringLiteral("x"), {}));

        QVERIFY(!f.Apply(QStringLiteral("CHG"), Values("GRP3", "-", "-", "-")));
        QVERIFY(!f.Received());
        QVERIFY(f.Apply(QStringLiteral("GET"), Values("GRP3", "TRK10", "XYZ", "ARS5")));
        const std::array<int, 4> read = Codes(f);
        QCOMPARE(read[0], 242);
        QCOMPARE(read[1], Forwarding::kKept);
        QCOMPARE(read[2], Forwarding::kKept + 1);
        QCOMPARE(read[3], Forwarding::kKept + 2);
        QVERIFY(!f.OkRequest(7, read, QStringLiteral("21"), QStringLiteral("0257")));

        // The kept texts are offered in the list under their own codes.
        int kept = 0;
        for (const Forwarding::TTarget& t : f.Targets())
            if (t.Code >= Forwarding::kKept) ++kept;
        QCOMPARE(kept, 3);

        const auto set = f.OkRequest(7, read, QStringLiteral("21"), QStringLiteral("0600"));
        QVERIFY(set);
        QCOMPARE(set->Value(QStringLiteral("Act")), QStringLiteral("SET"));
        QCOMPARE(set->Value(QStringLiteral("What")), QStringLiteral("IL-FORW"));
        QCOMPARE(set->Value(QStringLiteral("Handle")), QStringLiteral("7"));
        const std::pair<const char*, const char*> sent[] = {{"CFU", "GRP3"},    {"Follow", "TRK10"},
                                                            {"CFB", "XYZ"},     {"CFN", "ARS5"},
                                                            {"BabyDest", "21"}, {"ExtDest", "0600"}};
        for (const auto& [name, value] : sent)
            QCOMPARE(set->Value(QString::fromLatin1(name)), QString::fromLatin1(value));

        const auto changed =
            f.OkRequest(7, {1, read[1], 254, 255}, QStringLiteral("21"), QStringLiteral("0257"));
        QVERIFY(changed);
        QCOMPARE(changed->Value(QStringLiteral("CFU")), QStringLiteral("22"));
        QCOMPARE(changed->Value(QStringLiteral("Follow")), QStringLiteral("TRK10"));
        QCOMPARE(changed->Value(QStringLiteral("CFB")), QStringLiteral("OPER"));
        QCOMPARE(changed->Value(QStringLiteral("CFN")), QStringLiteral("-"));
    }

    // Every listed target has a code that reads back as itself.
    void list_round_trip() {
        const TPBX pbx = ThreeLines();
        const TForwarding f(pbx);
        const QList<Forwarding::TTarget> list = f.Targets();
        QCOMPARE(list.size(), 1 + 3 + 2 + 8 + 8 + 1 + 4);
        for (const Forwarding::TTarget& t : list)
            QCOMPARE(Forwarding::CodeOf(pbx, Forwarding::TextOf(pbx, t.Code)), t.Code);
    }
};

QTEST_GUILESS_MAIN(TestForwarding)
#include "test_forwarding.moc"
