#include "face/tray_popup_rules.h"

#include <QTest>

// The call popup's rules: its buttons by line and call, its place by the
// screen's panels, the clicks that act, and the notification standing for it.
class TestTrayPopupRules : public QObject {
    Q_OBJECT

private slots:
    void buttons_data() {
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("ill");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("localDbf");
        QTest::addColumn<bool>("commands");
        QTest::addColumn<bool>("phoneBook");
        QTest::addColumn<QString>("shown"); // the buttons that show, "-" after one that is off
        QTest::newRow("ringing") << true << false << "RNG" << false << true << false << "answer refuse";
        QTest::newRow("connected") << true << false << "CAL" << false << true << false << "end";
        QTest::newRow("ILL line ringing") << true << true << "RNG" << false << true << false << "";
        QTest::newRow("ILL line connected") << true << true << "CAL" << true << true << true << "book";
        QTest::newRow("no session") << false << false << "RNG" << false << true << false << "";
        QTest::newRow("without the command right")
            << true << false << "RNG" << false << false << false << "answer- refuse-";
        QTest::newRow("phone book without its window")
            << true << false << "REL" << true << true << false << "answer refuse book-";
        QTest::newRow("phone book with its window")
            << true << false << "CAL" << true << true << true << "end book";
    }
    void buttons() {
        QFETCH(bool, open);
        QFETCH(bool, ill);
        QFETCH(QString, state);
        QFETCH(bool, localDbf);
        QFETCH(bool, commands);
        QFETCH(bool, phoneBook);
        QFETCH(QString, shown);
        const TTrayButtons b = TrayButtons({open && !ill, state == "CAL", localDbf, commands, phoneBook});
        QStringList got;
        const QString callOff = b.callsWork ? "" : "-";
        if (b.answer) got << "answer" + callOff;
        if (b.refuse) got << "refuse" + callOff;
        if (b.end) got << "end" + callOff;
        if (b.phoneBook) got << (b.phoneBookWorks ? "book" : "book-");
        QCOMPARE(got.join(' '), shown);
    }

    void caption_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("named model") << "K7 TORVA Tavo"
                                     << "K7 PBX Lindar for K7 TORVA Tavo";
        QTest::newRow("other model") << ""
                                     << "K7 PBX Lindar";
    }
    void caption() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QCOMPARE(TrayCaption(name, " for "), caption);
    }

    // The free area's bottom right corner, whichever edge the panel holds;
    // the slide starts at the free area's foot.
    void placement_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("final");
        QTest::addColumn<QPoint>("start");
        const QRect s(0, 0, 1024, 768);
        QTest::newRow("bottom panel 30")
            << s << QRect(0, 0, 1024, 738) << QRect(684, 600, 340, 138) << QPoint(684, 738);
        QTest::newRow("top panel 30")
            << s << QRect(0, 30, 1024, 738) << QRect(684, 630, 340, 138) << QPoint(684, 768);
        QTest::newRow("right panel 60")
            << s << QRect(0, 0, 964, 768) << QRect(624, 630, 340, 138) << QPoint(624, 768);
        QTest::newRow("left panel 60")
            << s << QRect(60, 0, 964, 768) << QRect(684, 630, 340, 138) << QPoint(684, 768);
        QTest::newRow("no panel") << s << s << QRect(684, 630, 340, 138) << QPoint(684, 768);
        const QRect second(1024, 0, 1280, 1024);
        QTest::newRow("second screen, bottom panel")
            << second << QRect(1024, 0, 1280, 984) << QRect(1964, 846, 340, 138) << QPoint(1964, 984);
        QTest::newRow("work area off the screen")
            << second << QRect(0, 0, 1024, 738) << QRect(1964, 886, 340, 138) << QPoint(1964, 1024);
        QTest::newRow("screen smaller than the popup")
            << QRect(0, 0, 300, 100) << QRect(0, 0, 300, 100) << QRect(0, 0, 340, 138) << QPoint(0, 100);
    }
    void placement() {
        QFETCH(QRect, screen);
        QFETCH(QRect, available);
        QFETCH(QRect, final);
        QFETCH(QPoint, start);
        const TTrayPlacement p = TrayPopupPlacement(screen, available, QSize(340, 138));
        QCOMPARE(p.final, final);
        QCOMPARE(p.start, start);
    }

    // Events on the popup's buttons: P press, D the second press of a
    // double click, R release inside, O release outside; each with its time.
    void clicks_data() {
        QTest::addColumn<QString>("events");
        QTest::addColumn<int>("acts");
        QTest::newRow("click") << "P0 R10" << 1;
        QTest::newRow("double click acts once") << "P0 R10 D100 R110" << 1;
        QTest::newRow("triple click acts once") << "P0 R10 D100 R110 P200 R210" << 1;
        QTest::newRow("two clicks without a double click report") << "P0 R10 P100 R110" << 1;
        QTest::newRow("two clicks apart") << "P0 R10 P600 R610" << 2;
        QTest::newRow("release outside") << "P0 O10" << 0;
        QTest::newRow("release without press") << "R10" << 0;
        QTest::newRow("clock going back") << "P1000 R1010 P0 R10" << 2;
    }
    void clicks() {
        QFETCH(QString, events);
        QFETCH(int, acts);
        TClickGate gate(400);
        int n = 0;
        for (const QString& e : events.split(' ')) {
            const qint64 ms = e.mid(1).toLongLong();
            switch (e[0].toLatin1()) {
            case 'P':
                gate.Press();
                break;
            case 'D':
                gate.DoublePress();
                break;
            default:
                n += gate.Release(ms, e[0] == 'R') ? 1 : 0;
            }
        }
        QCOMPARE(n, acts);
    }

    void notification_data() {
        QTest::addColumn<bool>("inCall");
        QTest::addColumn<bool>("commands");
        QTest::addColumn<bool>("phoneBook");
        QTest::addColumn<QString>("actions");
        QTest::newRow("ringing") << false << true << false << "default answer refuse";
        QTest::newRow("connected, phone book") << true << true << true << "default end phonebook";
        QTest::newRow("without the command right") << false << false << false << "default";
    }
    void notification() {
        QFETCH(bool, inCall);
        QFETCH(bool, commands);
        QFETCH(bool, phoneBook);
        QFETCH(QString, actions);
        const TTrayButtons b = TrayButtons({true, inCall, true, commands, phoneBook});
        const TTrayNotification n = TrayNotification({"K7 PBX Lindar", "Alpha <b>& Co", "Ringing", "25"}, b,
                                                     {"Answer", "Refuse", "End", "Telephone", "Phone book"});
        QCOMPARE(n.summary, QString("Alpha <b>& Co"));
        QCOMPARE(n.body, QString("Ringing\n25"));
        QStringList keys;
        for (int i = 0; i + 1 < n.actions.size(); i += 2)
            keys << n.actions[i];
        QCOMPARE(keys.join(' '), actions);
        QCOMPARE(n.actions.size() % 2, 0);
        // The body is markup to some servers: a caller's name cannot format it.
        const TTrayNotification named = TrayNotification({"c", "", "<i>x</i> & y", ""}, b, {});
        QCOMPARE(named.body, QString("&lt;i&gt;x&lt;/i&gt; &amp; y"));
        QCOMPARE(named.summary, QString("c"));
    }

    void notification_platforms() {
        QVERIFY(PopupAsNotification("wayland"));
        QVERIFY(PopupAsNotification("wayland-egl"));
        QVERIFY(!PopupAsNotification("xcb"));
        QVERIFY(!PopupAsNotification("offscreen"));
    }
};

QTEST_GUILESS_MAIN(TestTrayPopupRules)
#include "test_tray_popup_rules.moc"
