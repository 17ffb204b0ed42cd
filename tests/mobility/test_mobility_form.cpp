// The mobility extension dialog on its own: what it shows of an answer, what
// its controls enable, and what OK hands over.
#include "linesettings/mobility_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

TMeValues Answer(const QString& bits) {
    TMeValues v;
    v.Text = QStringLiteral("Mobile");
    v.Num = QStringLiteral("0777");
    v.Bits = bits;
    v.Call = QStringLiteral("Trunk2");
    return v; // Day and Night absent
}

} // namespace

class TestMobilityForm : public QObject {
    Q_OBJECT
private slots:
    // Before the exchange answered, OK stays off whatever is typed.
    void nothing_before_the_answer() {
        TFME dialog(nullptr, 7, QStringLiteral("0608"));
        QCOMPARE(dialog.ComboBoxDay->count(), Mobility::kModeCount);
        QCOMPARE(dialog.ComboBoxDay->currentIndex(), 0);
        dialog.EditText->setText(QStringLiteral("Car"));
        dialog.ComboBoxNum->setEditText(QStringLiteral("0777"));
        QVERIFY(!dialog.BitBtnOK->isEnabled());
        QSignalSpy sent(&dialog, &TFME::Send);
        dialog.BitBtnOK->click();
        QVERIFY(sent.isEmpty());
        // An answer that is not GET fills nothing.
        dialog.ShowMobility(QStringLiteral("CHG"), Answer(QString()));
        QVERIFY(!dialog.BitBtnOK->isEnabled());
    }

    // NOS-CIS: Send SMS clear, the SMS options off, one of them ticked; sent
    // back unchanged with the history that holds the number.
    void options_shown_and_sent_back() {
        TFME dialog(nullptr, 7, QStringLiteral("\"06,08\""));
        dialog.ShowMobility(QStringLiteral("GET"), Answer(QStringLiteral("NOS-CIS")));
        QCOMPARE(dialog.EditText->text(), QStringLiteral("Mobile"));
        QCOMPARE(dialog.ComboBoxNum->currentText(), QStringLiteral("0777"));
        QCOMPARE(dialog.ComboBoxNum->count(), 2);
        QCOMPARE(dialog.ComboBoxDay->currentIndex(), 0);
        QVERIFY(!dialog.CheckBoxSMS->isChecked());
        QVERIFY(dialog.CheckBoxSMSMEacc->isChecked());
        for (QCheckBox* box : {dialog.CheckBoxSMSMEacc, dialog.CheckBoxSMSMEnoacc, dialog.CheckBoxSMSnoacc})
            QVERIFY(!box->isEnabled());
        dialog.CheckBoxSMS->setChecked(true);
        QVERIFY(dialog.CheckBoxSMSMEnoacc->isEnabled());
        dialog.CheckBoxSMSnoacc->setChecked(true);
        QVERIFY(!dialog.CheckBoxSMSMEnoacc->isEnabled());
        dialog.CheckBoxSMSnoacc->setChecked(false);
        dialog.CheckBoxSMS->setChecked(false);

        QSignalSpy sent(&dialog, &TFME::Send);
        dialog.BitBtnOK->click();
        QCOMPARE(sent.size(), 1);
        const auto request = sent.first().at(0).value<TRequest>();
        QCOMPARE(request.Value("Bits"), QStringLiteral("NOS-CIS"));
        QCOMPARE(request.Value("Call"), QStringLiteral("Trunk2"));
        QCOMPARE(request.Value("Day"), QStringLiteral("0"));
        QCOMPARE(Mobility::ReadHistory(sent.first().at(1).toString()), (QStringList{"06,08", "0777"}));
    }

    // The delete button takes the number off the list; the number field
    // keeps dial characters only; without a number OK is off.
    void delete_and_filter_the_number() {
        TFME dialog(nullptr, 7, QStringLiteral("0608,0777"));
        dialog.ShowMobility(QStringLiteral("GET"), Answer(QString()));
        dialog.BitBtnDelNum->click();
        QCOMPARE(dialog.ComboBoxNum->currentText(), QString());
        QCOMPARE(dialog.ComboBoxNum->findText(QStringLiteral("0777")), -1);
        QVERIFY(!dialog.BitBtnOK->isEnabled());
        QVERIFY(!dialog.CheckBoxSMSMEacc->isEnabled());
        dialog.ComboBoxNum->setFocus();
        QTest::keyClicks(dialog.ComboBoxNum, QStringLiteral("06 x,1"));
        QCOMPARE(dialog.ComboBoxNum->currentText(), QStringLiteral("06,1"));
        QVERIFY(dialog.BitBtnOK->isEnabled());
        QSignalSpy sent(&dialog, &TFME::Send);
        dialog.BitBtnOK->click();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(Mobility::ReadHistory(sent.first().at(1).toString()), (QStringList{"0608", "06,1"}));
    }
};

QTEST_MAIN(TestMobilityForm)
#include "test_mobility_form.moc"
