// The short number windows and the entry dialog over tables kept in memory:
// buttons named and laid out by position, following the entries; a left
// click dials, a right click edits; the number field takes dial characters
// only, typed or pasted.
#include "linesettings/per_set_form.h"
#include "linesettings/short_forms.h"
#include "shorts/short_session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

class TestShortForms : public QObject {
    Q_OBJECT

private slots:
    void pages_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<int>("lastOfFirstPage");
        QTest::newRow("personal") << int(TShortKind::Personal) << 112
                                  << QStringList{"1-28", "29-56", "57-84", "85-112"} << 27;
        QTest::newRow("common") << int(TShortKind::Common) << 200
                                << QStringList{"1-50", "51-100", "101-150", "151-200"} << 49;
    }
    void pages() {
        QFETCH(int, kind);
        QFETCH(int, lastOfFirstPage);
        TShortSession t;
        std::unique_ptr<TShortGrid> w;
        if (TShortKind(kind) == TShortKind::Personal)
            w = std::make_unique<TFPer>(t.tables, nullptr);
        else
            w = std::make_unique<TFShorts>(t.tables, nullptr);
        QTEST(w->ButtonCount(), "buttons");
        QStringList pages;
        for (int i = 0; i < w->PageControl1->count(); ++i)
            pages << w->PageControl1->tabText(i);
        QTEST(pages, "pages");
        QPushButton* last = w->Button(lastOfFirstPage);
        QCOMPARE(last->objectName(), QString("BitBtn%1").arg(lastOfFirstPage));
        QCOMPARE(last->parentWidget(), w->PageControl1->widget(0));
        QCOMPARE(w->Button(lastOfFirstPage + 1)->parentWidget(), w->PageControl1->widget(1));
    }

    // Buttons show the entries when a burst settles; a common entry another
    // line owns cannot be used.
    void buttons_follow_entries() {
        TShortSession t;
        TFPer per(t.tables, nullptr);
        TFShorts shorts(t.tables, nullptr);
        t.Answer(TShortKind::Personal, R"(Act="GET" Pos="3" Text="R&amp;D" Num="0601")");
        t.Answer(TShortKind::Common, R"(Act="GET" Pos="199" Text="" Num="23" User="23")");
        QTRY_COMPARE(per.Button(3)->text(), QString("R&&D"));
        QCOMPARE(per.Button(3)->toolTip(), QString("R&D : 0601"));
        QCOMPARE(shorts.Button(199)->text(), QString("23"));
        QVERIFY(!shorts.Button(199)->isEnabled());
        QVERIFY(shorts.Button(0)->isEnabled());
        QCOMPARE(per.Button(4)->text(), QString());

        per.Button(3)->click();
        QCOMPARE(t.host.Sent.size(), 1);
        QCOMPARE(t.host.Sent.first().Text(),
                 QString(R"(<req Type="COMM" Handle="7" Act="SHORT" Num="3" />)"));
    }

    // OK writes the entry as edited, Cancel nothing.
    void edit_entry_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void edit_entry() {
        QFETCH(bool, ok);
        TShortSession t;
        TFPer per(t.tables, nullptr);
        t.Answer(TShortKind::Personal,
                 R"(Act="GET" Pos="30" Text="Old" Num="1" Bits="FSH" Call="Automatic")");
        per.Button(30)->customContextMenuRequested(QPoint(1, 1));
        auto* dialog = per.findChild<TFPerSet*>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QCOMPARE(dialog->EditText->text(), QString("Old"));
        QCOMPARE(dialog->ComboBoxCT->currentIndex(), 1);
        QVERIFY(!dialog->CheckBoxFSH->isVisible());
        dialog->EditText->setText("New");
        dialog->EditNum->setText("22");
        (ok ? dialog->BitBtnOK : dialog->BitBtn2)->click();
        QTRY_VERIFY(!per.findChild<TFPerSet*>());
        if (!ok) {
            QCOMPARE(t.host.Sent.size(), 0);
            QCOMPARE(per.Button(30)->text(), QString("Old"));
            return;
        }
        QCOMPARE(t.host.Sent.size(), 1);
        QCOMPARE(
            t.host.Sent.first().Text(),
            QString(
                R"(<req Type="SHORT" Handle="7" Act="SET" Pos="30" Num="22" Text="New" Bits="FSH" Call="Automatic" />)"));
        QCOMPARE(per.Button(30)->text(), QString("New"));
        QCOMPARE(per.Button(30)->toolTip(), QString("New : 22"));
    }

    // Whatever reaches the number, typed or pasted, keeps only dial
    // characters; a trunk entry is only shown.
    void number_field_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("number");
        QTest::newRow("typed") << "0601 x23#"
                               << ""
                               << "060123#";
        QTest::newRow("pasted") << ""
                                << "+420 (601) 23-45, ab"
                                << "+42060123-45,AB";
        QTest::newRow("both") << "1"
                              << "2x3"
                              << "123";
    }
    void number_field() {
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        TShortSession t;
        TFPerSet dialog(nullptr, TShortEditor(TShortKind::Personal, TShortEntry(), t.s.Pbx));
        QTest::keyClicks(dialog.EditNum, typed);
        dialog.EditNum->insert(pasted);
        QTEST(dialog.EditNum->text(), "number");
    }

    void trunk_entry_only_shown() {
        TShortSession t;
        t.s.Pbx.SetTrunkList("3", false);
        TShortEntry e;
        e.CallType = 133;
        TFPerSet dialog(nullptr, TShortEditor(TShortKind::Common, e, t.s.Pbx));
        for (QWidget* w : std::initializer_list<QWidget*>{dialog.ComboBoxCT, dialog.EditText, dialog.EditNum,
                                                          dialog.BitBtnOK})
            QVERIFY(!w->isEnabled());
        QVERIFY(dialog.BitBtn2->isEnabled());
        QCOMPARE(dialog.ComboBoxCT->currentIndex(), 2);
    }
};

QTEST_MAIN(TestShortForms)
#include "test_short_forms.moc"
