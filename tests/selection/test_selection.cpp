#include "platform/virtual_keys.h"
#include "selection/global_hot_key.h"
#include "selection/selection_number.h"
#include "shell/settings_rules.h"

#include <QTest>

// What the hot key makes of a selected text.
class TestSelection : public QObject {
    Q_OBJECT
private slots:
    void number_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("ask");
        QTest::addColumn<int>("numbers");
        QTest::newRow("plain") << "0212345678"
                               << "0212345678" << false << 1;
        QTest::newRow("written") << " +420 (601) 555-123 \n"
                                 << "+420601555123" << false << 1;
        QTest::newRow("slash, dots") << "02/12.34.56"
                                     << "02123456" << false << 1;
        QTest::newRow("no-break space") << QString("601") + QChar(0xa0) + "555"
                                        << "601555" << false << 1;
        QTest::newRow("short") << "22"
                               << "22" << false << 1;
        QTest::newRow("codes") << "*21#"
                               << "*21#" << false << 1;
        QTest::newRow("with a name") << "Jana Novakova 0212 345 678"
                                     << "0212345678" << true << 1;
        QTest::newRow("label") << "Tel.: 0212345678"
                               << "0212345678" << true << 1;
        QTest::newRow("two numbers") << "22 or 0212345678"
                                     << "0212345678" << true << 2;
        QTest::newRow("two lines") << "0212\n345678"
                                   << "345678" << true << 2;
        // DTMF letters are dial characters, but a word is not a number.
        QTest::newRow("word") << "CAFE"
                              << "" << false << 0;
        QTest::newRow("letters in") << "0212ABC"
                                    << "0212" << true << 1;
        QTest::newRow("plus inside") << "12+34"
                                     << "" << false << 0;
        QTest::newRow("empty") << "  \n "
                               << "" << false << 0;
        QTest::newRow("separators only") << "- ( ) ."
                                         << "" << false << 0;
        QTest::newRow("too long a number") << QString(60, '1') << "" << false << 0;
        QTest::newRow("long text") << "0212345678 " + QString(300, 'x') << "0212345678" << true << 1;
        QTest::newRow("shell text") << "$(rm -rf ~) 22; `id`"
                                    << "22" << true << 1;
    }
    void number() {
        QFETCH(QString, text);
        QFETCH(QString, number);
        QFETCH(bool, ask);
        QFETCH(int, numbers);
        const TSelectionNumber n = TSelectionNumber::Of(text);
        QCOMPARE(n.Number, number);
        QCOMPARE(n.Ask, ask);
        QCOMPARE(n.Numbers, numbers);
    }

    // The hot key as the X server names it, and the keys it may not be.
    void x11Key_data() {
        using namespace VirtualKeys;
        QTest::addColumn<int>("code");
        QTest::addColumn<uint>("keysym"); // 0: refused
        QTest::addColumn<uint>("modifiers");
        QTest::newRow("Ctrl+Alt+D") << (kCtrl | kAlt | 'D') << 0x64u << 0x0cu;
        QTest::newRow("Ctrl+Shift+7") << (kCtrl | kShift | '7') << 0x37u << 0x05u;
        QTest::newRow("Alt+F12") << (kAlt | 0x7b) << 0xffc9u << 0x08u;
        QTest::newRow("Ctrl+keypad 5") << (kCtrl | 0x65) << 0xffb5u << 0x04u;
        QTest::newRow("Ctrl+space") << (kCtrl | ' ') << 0x20u << 0x04u;
        QTest::newRow("D alone") << int('D') << 0u << 0u;
        QTest::newRow("Shift+D") << (kShift | 'D') << 0u << 0u;
        QTest::newRow("Ctrl+Tab") << (kCtrl | 0x09) << 0u << 0u;
    }
    void x11Key() {
        QFETCH(int, code);
        QFETCH(uint, keysym);
        QFETCH(uint, modifiers);
        const std::optional<TX11Key> k = X11KeyOf(code);
        QCOMPARE(k.has_value(), keysym != 0);
        if (k) QCOMPARE(*k, (TX11Key{keysym, quint16(modifiers)}));
    }

    // The settings dialog's rule for the hot key: with Ctrl or Alt, and no
    // key the window uses already.
    void hotKeyRule_data() {
        using namespace VirtualKeys;
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("free") << (kCtrl | kAlt | 'D') << true;
        QTest::newRow("none") << 0 << true;
        QTest::newRow("bare") << int('D') << false;
        QTest::newRow("a window's hot key") << (kCtrl | 'S') << false;
        QTest::newRow("reserved") << (kCtrl | 'Q') << false;
    }
    void hotKeyRule() {
        QFETCH(int, code);
        QFETCH(bool, accepted);
        TSettingsEdit start;
        start.KeyPad[0] = VirtualKeys::kCtrl | 'S';
        start.SelectionHotKey = VirtualKeys::kAlt | 'X';
        TSettingsRules rules(start);
        rules.SetReserved({{VirtualKeys::kCtrl | 'Q', "Quit"}});
        const TSettingsRules::TClash clash = rules.SetSelectionHotKey(code);
        QCOMPARE(!clash.Any(), accepted);
        QCOMPARE(rules.Values().SelectionHotKey, accepted ? code : start.SelectionHotKey);
    }
};

QTEST_GUILESS_MAIN(TestSelection)
#include "test_selection.moc"
