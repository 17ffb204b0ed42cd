#include "terminal/line.h"
#include "terminal/request_writer.h"
#include "terminal/terminal_commands.h"

#include <QtTest>

#include <functional>

namespace {

const QStringList kFirstRunPrefixes{"+420=_", "+=00", "00420=_"};

TTerminalCommands OpenSession(const QString& state = "CAL") {
    TTerminalCommands c;
    c.SessionOpen = true;
    c.Handle = 42;
    c.CommandRight = true;
    c.CallState = state;
    c.LineAttributes = "STS-CTI-CMD";
    c.Prefixes = kFirstRunPrefixes;
    return c;
}

// Each request as "Act[ Name=Value...]" after the fixed Type and Handle.
QStringList Brief(const TRequests& requests) {
    QStringList out;
    for (const TRequest& r : requests) {
        QStringList words;
        for (qsizetype i = 0; i < r.Attributes.size(); ++i) {
            const TAttribute& a = r.Attributes[i];
            if (i == 0 && a == TAttribute{"Type", "COMM"}) continue;
            if (i == 1 && a == TAttribute{"Handle", "42"}) continue;
            words << (a.Name == "Act" ? a.Value : a.Name + "=" + a.Value);
        }
        out << words.join(' ');
    }
    return out;
}

} // namespace

class TestTerminalCommands : public QObject {
    Q_OBJECT

private slots:
    // Commands go on the wire in attribute order; a value cannot break the element.
    void written_by_the_codec() {
        TRequest r;
        r.Add("Type", "COMM").Add("Handle", 7).Add("Act", "SPK");
        QCOMPARE(RequestBytes(r), QByteArray(R"(<req Type="COMM" Handle="7" Act="SPK" />)"));
        TRequest odd;
        odd.Add("Type", "COMM").Add("Num", "12\" X=\"1");
        const QByteArray bytes = RequestBytes(odd);
        QCOMPARE(bytes.count('"'), 4);
        QVERIFY(!bytes.contains("X=\""));
        // Values go out raw, not as texts: only the quote and the angle brackets change.
        TRequest raw;
        raw.Add("Num", "12&34<5>#*");
        QCOMPARE(RequestBytes(raw), QByteArray(R"(<req Num="12&34&#60;5&#62;#*" />)"));
    }

    void dialNumber_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QStringList>("prefixes");
        QTest::addColumn<QString>("result");
        const QString plain = "STS-CTI-CMD";
        QTest::newRow("internal, +420 removed") << "+420123456"
                                                << "L" << plain << kFirstRunPrefixes << "123456";
        QTest::newRow("external, + becomes 00") << "+4420"
                                                << "E" << plain << kFirstRunPrefixes << "9004420";
        QTest::newRow("external 00420") << "00420777"
                                        << "E" << plain << kFirstRunPrefixes << "9777";
        QTest::newRow("no prefix matches") << "0601234"
                                           << "E" << plain << kFirstRunPrefixes << "90601234";
        QTest::newRow("internal unchanged") << "25"
                                            << "L" << plain << kFirstRunPrefixes << "25";
        QTest::newRow("REV internal") << "25"
                                      << "L"
                                      << "STS-REV" << kFirstRunPrefixes << "F25";
        QTest::newRow("REV external") << "0601"
                                      << "E"
                                      << "REV-CMD" << kFirstRunPrefixes << "0601";
        QTest::newRow("REV alone") << "25"
                                   << "L"
                                   << "REV" << kFirstRunPrefixes << "F25";
        QTest::newRow("REVX is not REV") << "25"
                                         << "L"
                                         << "REVX" << kFirstRunPrefixes << "25";
        QTest::newRow("first match wins") << "0123"
                                          << "E" << plain << QStringList{"0=X", "01=Y"} << "9X123";
        QTest::newRow("only one applies") << "+420777"
                                          << "L" << plain << QStringList{"+420=+", "+=00"} << "+777";
        QTest::newRow("case sensitive") << "a12"
                                        << "L" << plain << QStringList{"A=b"} << "a12";
        QTest::newRow("line without equals") << "0123"
                                             << "L" << plain << QStringList{"0", "01=7"} << "723";
        QTest::newRow("empty table") << "+420"
                                     << "L" << plain << QStringList() << "+420";
        QTest::newRow("lower-case l is external") << "25"
                                                  << "l" << plain << QStringList() << "925";
    }
    void dialNumber() {
        QFETCH(QString, number);
        QFETCH(QString, kind);
        QFETCH(QString, attributes);
        QFETCH(QStringList, prefixes);
        QFETCH(QString, result);
        TTerminalCommands c = OpenSession();
        c.ToPSTN = "9";
        c.LineAttributes = attributes;
        c.Prefixes = prefixes;
        QCOMPARE(c.DialNumber(number, kind[0]), result);
        QCOMPARE(Brief(c.Dial(number, kind[0])), QStringList{"DIAL Num=" + result});
    }

    void dial_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("idle lifts first") << "REL"
                                          << "25" << QStringList{"SPK State=1", "DIAL Num=25"};
        QTest::newRow("connected") << "CAL"
                                   << "25" << QStringList{"DIAL Num=25"};
        QTest::newRow("dialling") << "DIA"
                                  << "+420600" << QStringList{"DIAL Num=600"};
        QTest::newRow("empty number") << "REL"
                                      << "" << QStringList();
    }
    void dial() {
        QFETCH(QString, state);
        QFETCH(QString, number);
        QFETCH(QStringList, requests);
        const TTerminalCommands c = OpenSession(state);
        QCOMPARE(Brief(c.Dial(number, 'L')), requests);
    }

    void transferTo_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("requests");
        const QStringList dia{"SPEAKER State=0", "SPEAKER State=1", "DIAL Num=*"};
        QTest::newRow("connected internal") << "CAL"
                                            << "CMD"
                                            << "25"
                                            << "L" << QStringList{"DIAL Num=F25"};
        QTest::newRow("connected external") << "CAL"
                                            << "CMD"
                                            << "+420601"
                                            << "E" << QStringList{"DIAL Num=F0601"};
        QTest::newRow("REV is ignored") << "CAL"
                                        << "CMD-REV"
                                        << "25"
                                        << "L" << QStringList{"DIAL Num=F25"};
        QTest::newRow("REV ignored external") << "CAL"
                                              << "REV"
                                              << "0601"
                                              << "E" << QStringList{"DIAL Num=F00601"};
        QTest::newRow("dialling") << "DIA"
                                  << "CMD"
                                  << "25"
                                  << "L" << dia;
        QTest::newRow("idle") << "REL"
                              << "CMD"
                              << "25"
                              << "L" << QStringList();
        QTest::newRow("ringing") << "RNG"
                                 << "CMD"
                                 << "25"
                                 << "L" << QStringList();
        QTest::newRow("empty number") << "CAL"
                                      << "CMD"
                                      << ""
                                      << "L" << QStringList();
    }
    void transferTo() {
        QFETCH(QString, state);
        QFETCH(QString, attributes);
        QFETCH(QString, number);
        QFETCH(QString, kind);
        QFETCH(QStringList, requests);
        TTerminalCommands c = OpenSession(state);
        c.LineAttributes = attributes;
        QCOMPARE(Brief(c.TransferTo(number, kind[0])), requests);
    }

    void sendAction_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("request");
        for (int d = 1; d <= 9; ++d)
            QTest::addRow("digit %d", d) << d << QString("DIAL Num=%1").arg(d);
        QTest::newRow("10") << 10 << "DIAL Num=0";
        QTest::newRow("11") << 11 << "DIAL Num=*";
        QTest::newRow("12") << 12 << "DIAL Num=#";
        QTest::newRow("100") << 100 << "MUTE";
        QTest::newRow("102") << 102 << "VOLUME State=+1";
        QTest::newRow("103") << 103 << "VOLUME State=-1";
        QTest::newRow("201") << 201 << "CANC";
        QTest::newRow("202") << 202 << "SPK";
        QTest::newRow("300") << 300 << "CONF";
        QTest::newRow("301") << 301 << "REDIAL";
        QTest::newRow("302") << 302 << "SPD";
        QTest::newRow("303") << 303 << "PARK";
        QTest::newRow("305") << 305 << "TRF";
        QTest::newRow("306") << 306 << "DIAL Num=F";
        QTest::newRow("307") << 307 << "DND";
        QTest::newRow("600") << 600 << "DSS0";
        QTest::newRow("607") << 607 << "DSS7";
        QTest::newRow("711") << 711 << "DSS111";
        for (int code : {0, 13, 101, 104, 200, 203, 304, 308, 599, 712, -1})
            QTest::addRow("no command %d", code) << code << "";
    }
    void sendAction() {
        QFETCH(int, code);
        QFETCH(QString, request);
        const TRequests sent = OpenSession().SendAction(code);
        QCOMPARE(Brief(sent), request.isEmpty() ? QStringList() : QStringList{request});
        for (const TRequest& r : sent) {
            QCOMPARE(r.Attributes.value(0), (TAttribute{"Type", "COMM"}));
            QCOMPARE(r.Attributes.value(1), (TAttribute{"Handle", "42"}));
        }
    }

    void commands_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("request");
        QTest::newRow("speaker") << "SendSpeaker(0)"
                                 << "SPK State=0";
        QTest::newRow("speaker without state") << "SendSpeaker(-1)"
                                               << "SPK";
        QTest::newRow("speaker text") << "SendSpeakerText(1)"
                                      << "SPK State=1";
        QTest::newRow("speaker text empty") << "SendSpeakerText()"
                                            << "SPK";
        QTest::newRow("cancel") << "SendCancel"
                                << "CANC";
        QTest::newRow("memory") << "SendMemory(12)"
                                << "MEM Num=12";
        QTest::newRow("short") << "SendShort(3)"
                               << "SHORT Num=3";
        QTest::newRow("conference") << "ConferenceAdd(25)"
                                    << "DIAL Num=F#0";
        QTest::newRow("keyboard flash") << "KeyboardFlash"
                                        << "DIAL Num=F";
        QTest::newRow("keyboard transfer") << "KeyboardTransfer"
                                           << "TRF";
        QTest::newRow("keyboard speed dial") << "KeyboardSpeedDial"
                                             << "SPD";
        QTest::newRow("keyboard volume up") << "KeyboardVolume(+)"
                                            << "VOLUME State=+1";
        QTest::newRow("keyboard volume down") << "KeyboardVolume(-)"
                                              << "VOLUME State=-1";
        QTest::newRow("keyboard hash") << "KeyboardDial(#)"
                                       << "DIAL Num=#";
        QTest::newRow("keyboard letter") << "KeyboardDial(a)"
                                         << "";
        QTest::newRow("dial") << "Dial(25)"
                              << "DIAL Num=25";
        QTest::newRow("terminal key") << "SendAction(607)"
                                      << "DSS7";
        QTest::newRow("transfer") << "TransferTo(25)"
                                  << "DIAL Num=F25";
    }
    // Every command needs an open session granting terminal commands.
    void commands() {
        QFETCH(QString, name);
        QFETCH(QString, request);
        const QMap<QString, std::function<TRequests(const TTerminalCommands&)>> commands{
            {"SendSpeaker(0)", [](const TTerminalCommands& c) { return c.SendSpeaker(0); }},
            {"SendSpeaker(-1)", [](const TTerminalCommands& c) { return c.SendSpeaker(-1); }},
            {"SendSpeakerText(1)", [](const TTerminalCommands& c) { return c.SendSpeakerText("1"); }},
            {"SendSpeakerText()", [](const TTerminalCommands& c) { return c.SendSpeakerText(""); }},
            {"SendCancel", [](const TTerminalCommands& c) { return c.SendCancel(); }},
            {"SendMemory(12)", [](const TTerminalCommands& c) { return c.SendMemory(12); }},
            {"SendShort(3)", [](const TTerminalCommands& c) { return c.SendShort(3); }},
            {"ConferenceAdd(25)", [](const TTerminalCommands& c) { return c.ConferenceAdd("25"); }},
            {"KeyboardFlash", [](const TTerminalCommands& c) { return c.KeyboardFlash(); }},
            {"KeyboardTransfer", [](const TTerminalCommands& c) { return c.KeyboardTransfer(); }},
            {"KeyboardSpeedDial", [](const TTerminalCommands& c) { return c.KeyboardSpeedDial(); }},
            {"KeyboardVolume(+)", [](const TTerminalCommands& c) { return c.KeyboardVolume(true); }},
            {"KeyboardVolume(-)", [](const TTerminalCommands& c) { return c.KeyboardVolume(false); }},
            {"KeyboardDial(#)", [](const TTerminalCommands& c) { return c.KeyboardDial('#'); }},
            {"KeyboardDial(a)", [](const TTerminalCommands& c) { return c.KeyboardDial('a'); }},
            {"Dial(25)", [](const TTerminalCommands& c) { return c.Dial("25", 'L'); }},
            {"SendAction(607)", [](const TTerminalCommands& c) { return c.SendAction(607); }},
            {"TransferTo(25)", [](const TTerminalCommands& c) { return c.TransferTo("25", 'L'); }},
        };
        QVERIFY(commands.contains(name));
        const auto command = commands[name];
        TTerminalCommands c = OpenSession();
        QCOMPARE(Brief(command(c)), request.isEmpty() ? QStringList() : QStringList{request});
        c.CommandRight = false;
        QCOMPARE(command(c).size(), 0);
        c.CommandRight = true;
        c.SessionOpen = false;
        QCOMPARE(command(c).size(), 0);
    }

    void sysInfoSet() {
        TLine line;
        line.SetDssText("0101020F");
        line.SetFlagsFromText("REM");
        TTerminalCommands c = OpenSession();
        c.CommandRight = false; // the key table is the line's own: no command right needed
        const TRequests sent = c.SendSysInfo(line);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].Text(),
                 QString("<req Type=\"SYSINFO\" Handle=\"42\" Act=\"SET\" Dss=\"0101020F\" Flg=\"REM\" "
                         "Key=\"0\" LCD=\"0\" SPK=\"0\" Ringer=\"0\" Head=\"0\" Hand=\"0\" "
                         "Tones=\"0-0-0-0-0-0-0-0-0\" />"));
        c.SessionOpen = false;
        QVERIFY(c.SendSysInfo(line).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTerminalCommands)
#include "test_terminal_commands.moc"
