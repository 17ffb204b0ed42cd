#include "linesettings/mobility_form.h"

#include "common/helpers.h"
#include "linesettings/filter_validator.h"
#include "linesettings/named_control.h"
#include "nls/form_translator.h"
#include "platform/tag.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TFME::TFME(QWidget* parent, int handle, const QString& history)
    : QDialog(parent), history_(history), handle_(handle) {
    setObjectName(QStringLiteral("FME"));
    SetTag(this, 9000);
    setWindowTitle(QStringLiteral("ME"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    LabelText = Named<QLabel>(this, "LabelText", 1004, QStringLiteral("Text"));
    EditText = Named<QLineEdit>(this, "EditText", 0);
    LabelNum = Named<QLabel>(this, "LabelNum", 1003, QStringLiteral("Number"));
    ComboBoxNum = Named<QComboBox>(this, "ComboBoxNum", 0);
    ComboBoxNum->setEditable(true);
    ComboBoxNum->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxNum->setValidator(DialValidator(ComboBoxNum));
    EditNum = Named<QLineEdit>(this, "EditNum", 0);
    EditNum->hide();
    BitBtnDelNum = Named<QToolButton>(this, "BitBtnDelNum", 0, QStringLiteral("\u2715"));
    CheckBoxPassword = Named<QCheckBox>(this, "CheckBoxPassword", 9001, QStringLiteral("Pass"));
    CheckBoxPassword->hide();
    CheckBoxSMS = Named<QCheckBox>(this, "CheckBoxSMS", 9002, QStringLiteral("Send SMS"));
    CheckBoxSMSMEacc =
        Named<QCheckBox>(this, "CheckBoxSMSMEacc", 9003, QStringLiteral("SMS after accept. ME call"));
    CheckBoxSMSMEnoacc =
        Named<QCheckBox>(this, "CheckBoxSMSMEnoacc", 9004, QStringLiteral("SMS after no accept. ME call"));
    CheckBoxSMSnoacc = Named<QCheckBox>(this, "CheckBoxSMSnoacc", 9005,
                                        QStringLiteral("SMS after no accept. call every time"));
    LabelDay = Named<QLabel>(this, "LabelDay", 3211, QStringLiteral("Day"));
    ComboBoxDay = Named<QComboBox>(this, "ComboBoxDay", 0);
    LabelNight = Named<QLabel>(this, "LabelNight", 3212, QStringLiteral("Night"));
    ComboBoxNight = Named<QComboBox>(this, "ComboBoxNight", 0);
    LabelInfo =
        Named<QLabel>(this, "LabelInfo", 9006, QStringLiteral("Mobility extension is not enabled on PBX !"));
    LabelInfo->setWordWrap(true);
    LabelInfo->hide();
    BitBtnOK = Named<QPushButton>(this, "BitBtnOK", 1, QStringLiteral("OK"));
    BitBtnCancel = Named<QPushButton>(this, "BitBtnCancel", 2, QStringLiteral("Cancel"));
    BitBtnOK->setDefault(true);
    EditText->setValidator(new TFilterValidator(&Mobility::PlainText, EditText));

    auto* number = new QHBoxLayout;
    number->addWidget(ComboBoxNum, 1);
    number->addWidget(BitBtnDelNum);
    auto* fields = new QFormLayout;
    fields->addRow(LabelText, EditText);
    fields->addRow(LabelNum, number);
    fields->addRow(LabelDay, ComboBoxDay);
    fields->addRow(LabelNight, ComboBoxNight);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtnOK);
    buttons->addWidget(BitBtnCancel);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    for (QWidget* box : std::initializer_list<QWidget*>{CheckBoxPassword, CheckBoxSMS, CheckBoxSMSMEacc,
                                                        CheckBoxSMSMEnoacc, CheckBoxSMSnoacc})
        layout->addWidget(box);
    layout->addWidget(LabelInfo);
    layout->addLayout(buttons);
    setMinimumWidth(380);

    TranslateForm(this, true);
    const QStringList modes = Mobility::ModeItems();
    for (QComboBox* combo : {ComboBoxDay, ComboBoxNight}) {
        combo->addItems(modes);
        combo->setCurrentIndex(0);
    }
    FillNumbers(QString());
    UpdateEnabling();

    connect(EditText, &QLineEdit::textChanged, this, &TFME::UpdateEnabling);
    connect(ComboBoxNum, &QComboBox::editTextChanged, this, &TFME::UpdateEnabling);
    for (QCheckBox* box : {CheckBoxPassword, CheckBoxSMS, CheckBoxSMSnoacc})
        connect(box, &QCheckBox::toggled, this, &TFME::UpdateEnabling);
    connect(BitBtnDelNum, &QToolButton::clicked, this, &TFME::DeleteNumber);
    connect(BitBtnOK, &QPushButton::clicked, this, &TFME::Ok);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFME::~TFME() = default;

void TFME::FillNumbers(const QString& current) {
    const QSignalBlocker block(ComboBoxNum);
    ComboBoxNum->clear();
    ComboBoxNum->addItems(history_.Numbers());
    const int at = current.isEmpty() ? -1 : int(history_.Numbers().indexOf(current));
    if (at >= 0) {
        ComboBoxNum->setCurrentIndex(at);
    } else {
        ComboBoxNum->setCurrentIndex(-1);
        ComboBoxNum->setEditText(current);
    }
}

void TFME::ShowMobility(const QString& act, const TMeValues& values) {
    if (!model_.Apply(act, values)) return;
    const TMeChoice c = model_.Choice();
    EditText->setText(c.Text);
    // The number shown is listed with the history, as the exchange has it.
    if (!c.Num.isEmpty()) {
        TMeHistory shown = history_;
        shown.Add(c.Num);
        const QSignalBlocker block(ComboBoxNum);
        ComboBoxNum->clear();
        ComboBoxNum->addItems(shown.Numbers());
        ComboBoxNum->setCurrentIndex(int(shown.Numbers().indexOf(c.Num)));
    } else {
        FillNumbers(QString());
    }
    if (!model_.Enabled()) {
        ShowNotice();
        return;
    }
    CheckBoxPassword->setChecked(c.Password);
    CheckBoxSMS->setChecked(c.Sms);
    CheckBoxSMSMEacc->setChecked(c.SmsMeAccepted);
    CheckBoxSMSMEnoacc->setChecked(c.SmsMeNotAccepted);
    CheckBoxSMSnoacc->setChecked(c.SmsNotAccepted);
    ComboBoxDay->setCurrentIndex(c.Day);
    ComboBoxNight->setCurrentIndex(c.Night);
    UpdateEnabling();
}

TMeChoice TFME::Choice() const {
    TMeChoice c;
    c.Text = EditText->text();
    c.Num = ComboBoxNum->currentText();
    c.Password = CheckBoxPassword->isChecked();
    c.Sms = CheckBoxSMS->isChecked();
    c.SmsMeAccepted = CheckBoxSMSMEacc->isChecked();
    c.SmsMeNotAccepted = CheckBoxSMSMEnoacc->isChecked();
    c.SmsNotAccepted = CheckBoxSMSnoacc->isChecked();
    c.Day = ComboBoxDay->currentIndex();
    c.Night = ComboBoxNight->currentIndex();
    return c;
}

void TFME::UpdateEnabling() {
    if (LabelInfo->isVisibleTo(this)) return;
    const TMeEnabling e = TMobility::Enabling(Choice());
    // Nothing goes out before the exchange's answer.
    BitBtnOK->setEnabled(e.Ok && model_.Enabled());
    CheckBoxPassword->setEnabled(e.Password);
    CheckBoxSMSMEacc->setEnabled(e.SmsOptions);
    CheckBoxSMSnoacc->setEnabled(e.SmsOptions);
    CheckBoxSMSMEnoacc->setEnabled(e.SmsMeNotAccepted);
}

void TFME::ShowNotice() {
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->hide();
    LabelInfo->show();
    BitBtnOK->show();
    BitBtnOK->setEnabled(true);
    adjustSize();
}

void TFME::DeleteNumber() {
    const QString number = ComboBoxNum->currentText();
    const int at = ComboBoxNum->findText(number, Qt::MatchExactly);
    const QSignalBlocker block(ComboBoxNum);
    if (at >= 0) ComboBoxNum->removeItem(at);
    ComboBoxNum->setCurrentIndex(-1);
    ComboBoxNum->clearEditText();
    history_.Remove(number);
    UpdateEnabling();
}

void TFME::Ok() {
    if (LabelInfo->isVisibleTo(this)) {
        accept();
        return;
    }
    const std::optional<TRequest> request = model_.OkRequest(handle_, Choice());
    if (!request) return;
    history_.Add(request->Value(QStringLiteral("Num")));
    emit Send(*request, history_.Text());
    accept();
}
