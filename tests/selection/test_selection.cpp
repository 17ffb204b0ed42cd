#include "selection/selection_number.h"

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
};

QTEST_GUILESS_MAIN(TestSelection)
#include "test_selection.moc"
