// Whatever the exchange sends, the model stays within its tables.
#include "common/texts.h"
#include "terminal/lamp.h"
#include "terminal/pbx.h"
#include "terminal/terminal_commands.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Texts made of the characters the parsers care about, and some they do not.
QString RandomText(QRandomGenerator& rng, int maxLength) {
    static const QString alphabet =
        QStringLiteral("0123456789ABCDEFabcdefx-+ ,|=_ILCOGSVPRNOFDT\u010D\u00E9");
    QString text;
    const int length = int(rng.bounded(maxLength + 1));
    for (int i = 0; i < length; ++i)
        text += alphabet[int(rng.bounded(int(alphabet.size())))];
    return text;
}

bool ValidLamp(uint8_t code) {
    for (uint8_t c : {Lamp::OFF, Lamp::RON, Lamp::GON, Lamp::RF, Lamp::RS, Lamp::GF, Lamp::GS})
        if (code == c) return true;
    return false;
}

} // namespace

class TestTerminalInput : public QObject {
    Q_OBJECT

private slots:
    void init() {
        SetTextProvider([](int n) { return QString::number(n); });
    }
    void cleanup() { SetTextProvider(nullptr); }

    void randomElements_data() {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 3u, 4u, 5u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void randomElements() {
        QFETCH(quint32, seed);
        QRandomGenerator rng(seed);
        TPBX pbx;
        for (int round = 0; round < 300; ++round) {
            switch (rng.bounded(9)) {
            case 0:
                pbx.AddPortInfo(RandomText(rng, 6), rng.bounded(10) == 0 ? QString() : RandomText(rng, 7),
                                rng.bounded(2) ? "AUDIO" : RandomText(rng, 5), RandomText(rng, 24),
                                RandomText(rng, 4), RandomText(rng, 8), int(rng.bounded(5)) - 1);
                break;
            case 1:
                pbx.OpenLine(1, int(rng.bounded(80)) - 2, rng.bounded(2), rng.bounded(2));
                break;
            case 2: {
                TSysInfo info;
                info.Dss = RandomText(rng, 600);
                info.Flg = RandomText(rng, 40);
                info.Tones = RandomText(rng, 40);
                info.Dsc = RandomText(rng, 24);
                pbx.ApplySysInfo(rng.bounded(2) ? "GET" : "CHG", info);
                break;
            }
            case 3:
                pbx.SetPortStates(RandomText(rng, 600));
                break;
            case 4:
                pbx.SetLedCadences("CHG", RandomText(rng, 40));
                break;
            case 5:
                pbx.SetGroupMode("CHG", int(rng.bounded(5)) - 1, RandomText(rng, 3));
                break;
            case 6:
                pbx.SetMobility("CHG", RandomText(rng, 5), RandomText(rng, 3), int(rng.bounded(3)) - 1,
                                int(rng.bounded(3)) - 1, RandomText(rng, 5), RandomText(rng, 5));
                break;
            case 7: {
                switch (rng.bounded(3)) {
                case 0:
                    pbx.LoadDefaultKeys();
                    break;
                case 1:
                    pbx.LoadDirectorKeys();
                    break;
                default:
                    pbx.LoadOperatorKeys();
                    break;
                }
                break;
            }
            default:
                pbx.SetTrunkList(RandomText(rng, 20), rng.bounded(2));
                pbx.LineIndexOf(RandomText(rng, 5));
                TPBX::ParseLineChoice(RandomText(rng, 9));
                pbx.PortDisplayName(RandomText(rng, 5));
                break;
            }
            QVERIFY(pbx.PortCount >= 0 && pbx.PortCount <= TPBX::kMaxPorts);
            QVERIFY(pbx.AudioCount <= TPBX::kMaxAudioPorts);
            QVERIFY(pbx.IlCount + pbx.CoCount + pbx.GsCount + pbx.IsCount + pbx.VoipCount <= pbx.PortCount);
            QVERIFY(pbx.OwnPort >= -1 && pbx.OwnPort < TPBX::kMaxPorts);
            QVERIFY(pbx.Line.KeyCount >= 0 && pbx.Line.KeyCount <= TLine::kKeyCount);
            QCOMPARE(pbx.Line.DssText().size(), 4 * pbx.Line.KeyCount);
            for (int i = 0; i < TLine::kKeyCount; ++i) {
                QVERIFY2(ValidLamp(pbx.KeyLamps[i]),
                         qPrintable(QString("key %1: %2").arg(i).arg(pbx.KeyLamps[i])));
                pbx.KeyLabel(i);
            }
        }
    }

    void randomNumbers() {
        QRandomGenerator rng(9);
        TTerminalCommands c;
        c.SessionOpen = c.CommandRight = true;
        for (int i = 0; i < 200; ++i) {
            c.Prefixes = {RandomText(rng, 6), RandomText(rng, 6)};
            c.LineAttributes = RandomText(rng, 10);
            c.CallState = rng.bounded(2) ? "CAL" : "DIA";
            const QString number = RandomText(rng, 12);
            const TRequests dial = c.Dial(number, rng.bounded(2) ? 'L' : 'E');
            QCOMPARE(dial.size(), number.isEmpty() ? 0 : 1);
            if (!number.isEmpty()) QCOMPARE(dial[0].Value("Act"), QString("DIAL"));
            const TRequests transfer = c.TransferTo(number, 'L');
            QCOMPARE(transfer.size(), number.isEmpty() ? 0 : (c.CallState == "CAL" ? 1 : 3));
            if (!number.isEmpty() && c.CallState == "CAL") QVERIFY(transfer[0].Value("Num").startsWith('F'));
            QVERIFY(c.SendAction(int(rng.bounded(800)) - 50).size() <= 1);
        }
    }
};

QTEST_GUILESS_MAIN(TestTerminalInput)
#include "test_terminal_input.moc"
