// The line's mobility extension as the common short number entry it is at
// the exchange: an ME answer with Pos fills that entry as a MEM answer would,
// and leaves the short numbers' trunks alone.
#include "shorts/short_session.h"

#include <QSignalSpy>
#include <QTest>

class TestMobilityEntry : public QObject {
    Q_OBJECT
private slots:
    void applied_as_a_common_entry_data() {
        QTest::addColumn<QByteArray>("me");
        QTest::addColumn<QString>("text"); // of entry 199 afterwards
        QTest::addColumn<bool>("enabled");
        QTest::newRow("answer with its entry")
            << QByteArray(
                   "Act=\"GET\" Pos=\"199\" User=\"21\" Text=\"Car &amp; boat\" Num=\"0777\" Bits=\"NOS\" "
                   "Call=\"Trunk1\" Trks=\"5\"")
            << "Car & boat" << false;
        QTest::newRow("a change") << QByteArray("Act=\"CHG\" Pos=\"199\" User=\"21\" Text=\"Car\" Trks=\"5\"")
                                  << "" << true;
    }
    void applied_as_a_common_entry() {
        QFETCH(QByteArray, me);
        TShortSession t;
        t.Answer(TShortKind::Common, "Act=\"GET\" Pos=\"0\" Text=\"SOS\" Num=\"112\" Trks=\"1,2\"");
        QSignalSpy changed(&t.tables, &TShortTables::entriesChanged);
        const QByteArray e = "<ans Type=\"ME\" " + me + " />";
        t.tables.ProcessMobility(TUnitReader(e, e));
        const TShortEntry& entry = t.tables.Entry(TShortKind::Common, 199);
        QTEST(entry.Text, "text");
        QTEST(entry.Enabled, "enabled");
        QCOMPARE(t.s.Pbx.ShortTrunks.size(), 2);
        if (entry.Text.isEmpty()) return;
        QCOMPARE(entry.Number, QStringLiteral("0777"));
        QCOMPARE(entry.CallType, TPBX::kChoiceTrunk + 1);
        QTRY_VERIFY(!changed.isEmpty());
        QVERIFY(changed.last().at(1).value<QList<int>>().contains(199));
        QCOMPARE(t.tables.EntryName(TShortKind::Common, 199), QStringLiteral("Car & boat"));
    }
};

QTEST_MAIN(TestMobilityEntry)
#include "test_mobility_entry.moc"
