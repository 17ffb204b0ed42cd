// The mobility extension's rules: the number history kept in the settings,
// the options read from and written to Bits, what the controls enable, and
// the SET that OK sends.
#include "linesettings/mobility.h"

#include <QTest>

namespace {

TMeValues Answer(const QString& bits = {}) {
    TMeValues v;
    v.Text = QStringLiteral("Mobile");
    v.Num = QStringLiteral("0777000021");
    v.Bits = bits;
    v.Call = QStringLiteral("Automatic");
    v.Day = 2;
    v.Night = 3;
    return v;
}

TMobility Received(const TMeValues& values) {
    TMobility m;
    m.Apply(QStringLiteral("GET"), values);
    return m;
}

} // namespace

class TestMobility : public QObject {
    Q_OBJECT
private slots:
    // Every list of numbers reads back as it was written, commas and quotes
    // inside a number included; lists of plain numbers keep their old form.
    void history_round_trip_data() {
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QStringList() << QString();
        QTest::newRow("plain") << QStringList{"0777000021", "0608111222"} << "0777000021,0608111222";
        QTest::newRow("a pause in a number") << QStringList{"0777,123", "0608"} << "\"0777,123\",0608";
        QTest::newRow("only commas") << QStringList{",", ",,"} << "\",\",\",,\"";
        QTest::newRow("a quote") << QStringList{"1\"2", "3"} << "\"1\"\"2\",3";
        QTest::newRow("empty entries dropped") << QStringList{"1", "", "2"} << "1,2";
    }
    void history_round_trip() {
        QFETCH(QStringList, numbers);
        QFETCH(QString, text);
        QCOMPARE(Mobility::HistoryText(numbers), text);
        QStringList kept = numbers;
        kept.removeAll(QString());
        QCOMPARE(Mobility::ReadHistory(text), kept);
    }

    // Texts written by hand or by older versions.
    void history_read_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("trailing comma") << "111,222," << QStringList{"111", "222"};
        QTest::newRow("empty fields") << ",111,,222" << QStringList{"111", "222"};
        QTest::newRow("unclosed quote") << "111,\"22,3" << QStringList{"111", "22,3"};
        QTest::newRow("quote inside") << "1\"1,2" << QStringList{"1\"1", "2"};
    }
    void history_read() {
        QFETCH(QString, text);
        QFETCH(QStringList, numbers);
        QCOMPARE(Mobility::ReadHistory(text), numbers);
    }

    void history_list() {
        TMeHistory h(QStringLiteral("\"1,2\",3"));
        QCOMPARE(h.Add(QStringLiteral("3")), 1);
        QCOMPARE(h.Add(QStringLiteral("4,5")), 2);
        QVERIFY(h.Remove(QStringLiteral("1,2")));
        QVERIFY(!h.Remove(QStringLiteral("9")));
        QCOMPARE(TMeHistory(h.Text()).Numbers(), (QStringList{"3", "4,5"}));
    }

    // The option boxes from Bits, and Bits written back from them.
    void options_data() {
        QTest::addColumn<QString>("bits");
        QTest::addColumn<bool>("sms");
        QTest::addColumn<bool>("meAccepted");
        QTest::addColumn<bool>("meNotAccepted");
        QTest::addColumn<bool>("notAccepted");
        QTest::addColumn<bool>("password");
        QTest::addColumn<QString>("written");
        QTest::newRow("none") << "" << true << false << false << false << false << "";
        QTest::newRow("no sms") << "NOS-CIS" << false << true << false << false << false << "NOS-CIS";
        QTest::newRow("all") << "PSS-NOS-CIS-NSA-NAS" << false << true << true << true << true
                             << "PSS-NOS-CIS-NSA-NAS";
        QTest::newRow("other order") << "NAS-PSS" << true << false << false << true << true << "PSS-NAS";
        QTest::newRow("unknown names") << "XYZ-NSA" << true << false << true << false << false << "NSA";
    }
    void options() {
        QFETCH(QString, bits);
        const TMeChoice c = Received(Answer(bits)).Choice();
        QTEST(c.Sms, "sms");
        QTEST(c.SmsMeAccepted, "meAccepted");
        QTEST(c.SmsMeNotAccepted, "meNotAccepted");
        QTEST(c.SmsNotAccepted, "notAccepted");
        QTEST(c.Password, "password");
        QTEST(TMobility::BitsText(c), "written");
    }

    void enabling_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("num");
        QTest::addColumn<bool>("sms");
        QTest::addColumn<bool>("notAccepted");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("password");
        QTest::addColumn<bool>("smsOptions");
        QTest::addColumn<bool>("meNotAccepted");
        QTest::newRow("all filled") << "Car"
                                    << "0777" << true << false << true << true << true << true;
        QTest::newRow("no text") << ""
                                 << "0777" << true << false << false << true << true << true;
        QTest::newRow("no number") << "Car"
                                   << "" << true << false << false << false << false << false;
        QTest::newRow("no sms") << "Car"
                                << "0777" << false << false << true << true << false << false;
        QTest::newRow("every unaccepted call") << "Car"
                                               << "0777" << true << true << true << true << true << false;
    }
    void enabling() {
        TMeChoice c;
        QFETCH(QString, text);
        QFETCH(QString, num);
        QFETCH(bool, sms);
        QFETCH(bool, notAccepted);
        c.Text = text;
        c.Num = num;
        c.Sms = sms;
        c.SmsNotAccepted = notAccepted;
        const TMeEnabling e = TMobility::Enabling(c);
        QTEST(e.Ok, "ok");
        QTEST(e.Password, "password");
        QTEST(e.SmsOptions, "smsOptions");
        QTEST(e.SmsMeNotAccepted, "meNotAccepted");
    }

    // Nothing is sent before the answer, for a line without the feature, for
    // a choice without text or number, or for an answer other than GET.
    void nothing_to_send_data() {
        QTest::addColumn<QString>("act");
        QTest::addColumn<QString>("answerText");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("num");
        QTest::newRow("no answer") << ""
                                   << ""
                                   << "Car"
                                   << "0777";
        QTest::newRow("a change, not the answer") << "CHG"
                                                  << "Mobile"
                                                  << "Car"
                                                  << "0777";
        QTest::newRow("feature off") << "GET"
                                     << ""
                                     << "Car"
                                     << "0777";
        QTest::newRow("number of no dial characters") << "GET"
                                                      << "Mobile"
                                                      << "Car"
                                                      << "xyz";
        QTest::newRow("text of refused characters") << "GET"
                                                    << "Mobile"
                                                    << "\">?"
                                                    << "0777";
    }
    void nothing_to_send() {
        QFETCH(QString, act);
        QFETCH(QString, answerText);
        QFETCH(QString, text);
        QFETCH(QString, num);
        TMobility m;
        TMeValues v = Answer();
        v.Text = answerText;
        if (!act.isEmpty()) m.Apply(act, v);
        TMeChoice c = m.Choice();
        c.Text = text;
        c.Num = num;
        QVERIFY(!m.OkRequest(7, c));
    }

    // The SET: text and number filtered, day and night always a mode, the
    // call type as the exchange gave it ("no change" when it gave none).
    void ok_request_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("day");   // the answer's, and the choice's below
        QTest::addColumn<int>("night"); // -1: absent
        QTest::addColumn<int>("chosenDay");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("num");
        QTest::addColumn<QString>("sentCall");
        QTest::addColumn<QString>("sentDay");
        QTest::addColumn<QString>("sentNight");
        QTest::addColumn<QString>("sentText");
        QTest::addColumn<QString>("sentNum");
        QTest::newRow("as it came") << "Trunk3" << 2 << 3 << 2 << "Car"
                                    << "0777"
                                    << "Trunk3"
                                    << "2"
                                    << "3"
                                    << "Car"
                                    << "0777";
        QTest::newRow("no call type") << "" << 1 << 1 << 1 << "Car"
                                      << "0777"
                                      << "-"
                                      << "1"
                                      << "1"
                                      << "Car"
                                      << "0777";
        QTest::newRow("modes absent") << "Internal" << -1 << -1 << -1 << "Car"
                                      << "0777"
                                      << "Internal"
                                      << "0"
                                      << "0"
                                      << "Car"
                                      << "0777";
        QTest::newRow("modes beyond the list") << "-" << 11 << 40 << 11 << "Car"
                                               << "0777"
                                               << "-"
                                               << "0"
                                               << "0"
                                               << "Car"
                                               << "0777";
        QTest::newRow("number filtered") << "-" << 0 << 0 << 0 << "Car"
                                         << "+420 777-12,3x"
                                         << "-"
                                         << "0"
                                         << "0"
                                         << "Car"
                                         << "+420777-12,3";
        QTest::newRow("text filtered") << "-" << 0 << 0 << 0 << "M\u00FCller \"car\">?"
                                       << "1"
                                       << "-"
                                       << "0"
                                       << "0"
                                       << "Muller car"
                                       << "1";
        QTest::newRow("text with an ampersand") << "-" << 0 << 0 << 0 << "A&B"
                                                << "1"
                                                << "-"
                                                << "0"
                                                << "0"
                                                << "A&B"
                                                << "1";
    }
    void ok_request() {
        QFETCH(QString, call);
        QFETCH(int, day);
        QFETCH(int, night);
        QFETCH(int, chosenDay);
        QFETCH(QString, text);
        QFETCH(QString, num);
        TMeValues v = Answer();
        v.Call = call;
        v.Day = day;
        v.Night = night;
        const TMobility m = Received(v);
        TMeChoice c = m.Choice();
        c.Day = chosenDay;
        c.Text = text;
        c.Num = num;
        const std::optional<TRequest> r = m.OkRequest(7, c);
        QVERIFY(r);
        QStringList names;
        for (const TAttribute& a : r->Attributes)
            names << a.Name;
        QCOMPARE(names,
                 (QStringList{"Type", "Handle", "Act", "Text", "Num", "Bits", "Day", "Night", "Call"}));
        QCOMPARE(r->Value("Type"), QString("ME"));
        QCOMPARE(r->Value("Handle"), QString("7"));
        QCOMPARE(r->Value("Act"), QString("SET"));
        QTEST(r->Value("Call"), "sentCall");
        QTEST(r->Value("Day"), "sentDay");
        QTEST(r->Value("Night"), "sentNight");
        QTEST(r->Value("Text"), "sentText");
        QTEST(r->Value("Num"), "sentNum");
    }

    void get_request() {
        QCOMPARE(TMobility().GetRequest(9).Text(), QString("<req Type=\"ME\" Handle=\"9\" Act=\"GET\" />"));
    }
};

QTEST_MAIN(TestMobility)
#include "test_mobility.moc"
