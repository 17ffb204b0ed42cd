#include "linesettings/forwarding_form.h"

#include "linesettings/named_control.h"
#include "nls/form_translator.h"
#include "platform/tag.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFForw::TFForw(QWidget* parent, const TPBX& pbx, int handle) : QDialog(parent), model_(pbx), handle_(handle) {
    setObjectName(QStringLiteral("FForw"));
    SetTag(this, 8900);
    setWindowTitle(QStringLiteral("Forwarding"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    LabelAlways = Named<QLabel>(this, "LabelAlways", 8901, QStringLiteral("Always"));
    ComboBoxAlways = Named<QComboBox>(this, "ComboBoxAlways", 8901);
    LabelFollowMe = Named<QLabel>(this, "LabelFollowMe", 8902, QStringLiteral("Follow me"));
    ComboBoxFollowMe = Named<QComboBox>(this, "ComboBoxFollowMe", 8902);
    LabelBusy = Named<QLabel>(this, "LabelBusy", 8903, QStringLiteral("Busy"));
    ComboBoxBusy = Named<QComboBox>(this, "ComboBoxBusy", 8903);
    LabelNoAnswer = Named<QLabel>(this, "LabelNoAnswer", 8904, QStringLiteral("No answer"));
    ComboBoxNoAnswer = Named<QComboBox>(this, "ComboBoxNoAnswer", 8904);
    LabelBabyCall = Named<QLabel>(this, "LabelBabyCall", 8905, QStringLiteral("Baby call"));
    EditBabyCall = Named<QLineEdit>(this, "EditBabyCall", 8905);
    LabelVTS = Named<QLabel>(this, "LabelVTS", 8906, QStringLiteral("to PSTN"));
    EditVTS = Named<QLineEdit>(this, "EditVTS", 8906);
    BitBtnOK = Named<QPushButton>(this, "BitBtnOK", 1, QStringLiteral("OK"));
    BitBtn2 = Named<QPushButton>(this, "BitBtn2", 2, QStringLiteral("Cancel"));
    BitBtnOK->setDefault(true);

    auto* fields = new QFormLayout;
    fields->addRow(LabelAlways, ComboBoxAlways);
    fields->addRow(LabelFollowMe, ComboBoxFollowMe);
    fields->addRow(LabelBusy, ComboBoxBusy);
    fields->addRow(LabelNoAnswer, ComboBoxNoAnswer);
    fields->addRow(LabelBabyCall, EditBabyCall);
    fields->addRow(LabelVTS, EditVTS);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtnOK);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    TranslateForm(this, true);
    FillCombos();
    connect(BitBtnOK, &QPushButton::clicked, this, &TFForw::Ok);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TFForw::~TFForw() = default;

QComboBox* TFForw::Combo(TForwardKind kind) const {
    switch (kind) {
    case TForwardKind::Always:
        return ComboBoxAlways;
    case TForwardKind::FollowMe:
        return ComboBoxFollowMe;
    case TForwardKind::Busy:
        return ComboBoxBusy;
    case TForwardKind::NoAnswer:
        return ComboBoxNoAnswer;
    }
    return ComboBoxAlways;
}

void TFForw::FillCombos() {
    const QList<Forwarding::TTarget> targets = model_.Targets();
    for (int k = 0; k < 4; ++k) {
        const auto kind = TForwardKind(k);
        QComboBox* combo = Combo(kind);
        combo->clear();
        for (const Forwarding::TTarget& t : targets)
            combo->addItem(t.Label, t.Code);
        const int at = combo->findData(model_.Code(kind));
        combo->setCurrentIndex(at < 0 ? 0 : at);
    }
}

void TFForw::ShowForwarding(const QString& act, const TForwardValues& values) {
    if (!model_.Apply(act, values)) return;
    EditBabyCall->setText(values.BabyDest);
    EditVTS->setText(values.ExtDest);
    FillCombos();
}

void TFForw::Ok() {
    std::array<int, 4> codes{};
    for (int k = 0; k < 4; ++k) {
        const QComboBox* combo = Combo(TForwardKind(k));
        codes[size_t(k)] =
            combo->currentIndex() < 0 ? combo->itemData(0).toInt() : combo->currentData().toInt();
    }
    if (const auto request = model_.OkRequest(handle_, codes, EditBabyCall->text(), EditVTS->text()))
        emit Send(*request);
    accept();
}
