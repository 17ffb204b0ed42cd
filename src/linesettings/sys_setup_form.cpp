#include "linesettings/sys_setup_form.h"

#include "linesettings/named_control.h"
#include "nls/form_translator.h"
#include "platform/tag.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

QSlider* TrackBar(QWidget* parent, const char* name) {
    auto* s = Named<QSlider>(parent, name, 0);
    s->setOrientation(Qt::Horizontal);
    s->setRange(0, SysSetup::kLevels - 1);
    s->setPageStep(1);
    s->setTickPosition(QSlider::TicksBelow);
    s->setTickInterval(1);
    s->setMinimumWidth(160);
    return s;
}

constexpr const char* kCallKinds[TLine::kToneCount] = {
    "INTCALL", "EXTCALL", "BUDIK", "DOORCALL", "RETCALL", "VIPCALL", "NEXTCALL", "BACKCALL", "SPECCALL"};

} // namespace

TFSYSSetup::TFSYSSetup(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FSYSSetup"));
    SetTag(this, 9500);
    setWindowTitle(QStringLiteral("SYS Setup"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    CheckBoxKeyClick = Named<QCheckBox>(this, "CheckBoxKeyClick", 9502, QStringLiteral("KeyClick Volume"));
    LabelLCDContrast = Named<QLabel>(this, "LabelLCDContrast", 9503, QStringLiteral("LCD Contrast"));
    TrackBarLCDContrast = TrackBar(this, "TrackBarLCDContrast");
    LabelEarphoneVolume = Named<QLabel>(this, "LabelEarphoneVolume", 9504, QStringLiteral("Earphone volume"));
    TrackBarEarphoneVolume = TrackBar(this, "TrackBarEarphoneVolume");
    LabelHandsfreeVolume =
        Named<QLabel>(this, "LabelHandsfreeVolume", 9505, QStringLiteral("Handsfree volume"));
    TrackBarHandsfreeVolume = TrackBar(this, "TrackBarHandsfreeVolume");
    LabelRingVolume = Named<QLabel>(this, "LabelRingVolume", 9506, QStringLiteral("Ring volume"));
    TrackBarRingVolume = TrackBar(this, "TrackBarRingVolume");
    for (int k = 0; k < TLine::kToneCount; ++k) {
        const QByteArray n = QByteArray::number(k + 1);
        LabelTypZvon[size_t(k)] = Named<QLabel>(this, QByteArray("LabelTypZvon" + n).constData(), 9520 + k,
                                                QString::fromLatin1(kCallKinds[k]));
        ComboBoxTypZvon[size_t(k)] = Named<QComboBox>(this, QByteArray("ComboBoxTypZvon" + n).constData(), 0);
    }
    LabelStatus = Named<QLabel>(this, "LabelStatus", 0);
    LabelStatus->setWordWrap(true);
    BitBtnOK = Named<QPushButton>(this, "BitBtnOK", 1, QStringLiteral("OK"));
    BitBtnCancel = Named<QPushButton>(this, "BitBtnCancel", 2, QStringLiteral("Cancel"));
    BitBtnOK->setDefault(true);

    auto* volumes = new QFormLayout;
    volumes->addRow(CheckBoxKeyClick);
    volumes->addRow(LabelLCDContrast, TrackBarLCDContrast);
    volumes->addRow(LabelHandsfreeVolume, TrackBarHandsfreeVolume);
    volumes->addRow(LabelRingVolume, TrackBarRingVolume);
    volumes->addRow(LabelEarphoneVolume, TrackBarEarphoneVolume);
    auto* tones = new QFormLayout;
    for (int k = 0; k < TLine::kToneCount; ++k)
        tones->addRow(LabelTypZvon[size_t(k)], ComboBoxTypZvon[size_t(k)]);
    auto* columns = new QHBoxLayout;
    columns->addLayout(volumes, 1);
    columns->addSpacing(16);
    columns->addLayout(tones, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtnOK);
    buttons->addWidget(BitBtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(LabelStatus);
    layout->addLayout(buttons);

    TranslateForm(this, true);
    for (int k = 0; k < TLine::kToneCount; ++k)
        ComboBoxTypZvon[size_t(k)]->addItems(SysSetup::ToneItems(k));

    connect(BitBtnOK, &QPushButton::clicked, this, [this] {
        bool written = false;
        emit Write(Values(), written);
        if (written) accept();
    });
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFSYSSetup::~TFSYSSetup() = default;

void TFSYSSetup::ShowValues(const TLine& line) {
    const TSysSetupValues v = TSysSetup::Shown(line);
    CheckBoxKeyClick->setChecked(v.KeyClick);
    TrackBarLCDContrast->setValue(v.Lcd);
    TrackBarHandsfreeVolume->setValue(v.Speaker);
    TrackBarRingVolume->setValue(v.Ringer);
    TrackBarEarphoneVolume->setValue(v.Handset);
    for (size_t k = 0; k < v.Tones.size(); ++k)
        ComboBoxTypZvon[k]->setCurrentIndex(v.Tones[k]);
}

TSysSetupValues TFSYSSetup::Values() const {
    TSysSetupValues v;
    v.KeyClick = CheckBoxKeyClick->isChecked();
    v.Lcd = TrackBarLCDContrast->value();
    v.Speaker = TrackBarHandsfreeVolume->value();
    v.Ringer = TrackBarRingVolume->value();
    v.Handset = TrackBarEarphoneVolume->value();
    for (size_t k = 0; k < v.Tones.size(); ++k)
        v.Tones[k] = ComboBoxTypZvon[k]->currentIndex();
    return v;
}

void TFSYSSetup::ShowRefusal(const QString& text) {
    LabelStatus->setText(text);
}
