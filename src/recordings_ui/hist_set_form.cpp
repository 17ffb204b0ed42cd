#include "recordings_ui/hist_set_form.h"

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
#include <QVBoxLayout>

TFHistSet::TFHistSet(QWidget* parent, const TRecordingSettings& settings)
    : QDialog(parent), settings_(settings) {
    setObjectName(QStringLiteral("FHistSet"));
    setWindowModality(Qt::WindowModal);
    SetTag(this, 6000);
    setWindowTitle(QStringLiteral("Recordings"));
    CheckBoxUseWav = Named<QCheckBox>(this, "CheckBoxUseWav", 6010, QStringLiteral("Use recordings"));
    Label3 = Named<QLabel>(this, "Label3", 6021, QStringLiteral("Folder of the index files:"));
    EditTxtPath = Named<QLineEdit>(this, "EditTxtPath", 0);
    Label1 = Named<QLabel>(this, "Label1", 6011, QStringLiteral("Folder of the WAV files:"));
    EditWavPath = Named<QLineEdit>(this, "EditWavPath", 0);
    CheckBoxDir = Named<QCheckBox>(this, "CheckBoxDir", 6022, QStringLiteral("Saved in date subfolders"));
    ComboBoxDir = Named<QComboBox>(this, "ComboBoxDir", 6030);
    ComboBoxDir->addItems(
        {QStringLiteral("By months"), QStringLiteral("By weeks"), QStringLiteral("By days")});
    BitBtnOk = Named<QPushButton>(this, "BitBtnOk", 1, QStringLiteral("OK"));
    BitBtnOk->setDefault(true);
    BitBtnCanc = Named<QPushButton>(this, "BitBtnCanc", 2, QStringLiteral("Cancel"));
    setMinimumWidth(420);

    auto* fields = new QFormLayout;
    fields->addRow(CheckBoxUseWav);
    fields->addRow(Label3, EditTxtPath);
    fields->addRow(Label1, EditWavPath);
    fields->addRow(CheckBoxDir, ComboBoxDir);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtnOk);
    buttons->addWidget(BitBtnCanc);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    CheckBoxUseWav->setChecked(settings.Wav);
    EditTxtPath->setText(settings.TxtPath);
    EditWavPath->setText(settings.WavPath);
    CheckBoxDir->setChecked(settings.RecYear);
    ComboBoxDir->setCurrentIndex(settings.RecDay ? 2 : settings.RecWeek ? 1 : 0);

    TranslateForm(this, true);
    connect(CheckBoxUseWav, &QCheckBox::toggled, this, &TFHistSet::UseWavChanged);
    connect(CheckBoxDir, &QCheckBox::toggled, this, &TFHistSet::UseWavChanged);
    connect(BitBtnOk, &QPushButton::clicked, this, &TFHistSet::Confirm);
    connect(BitBtnCanc, &QPushButton::clicked, this, &QDialog::reject);
    UseWavChanged();
}

void TFHistSet::UseWavChanged() {
    const bool on = CheckBoxUseWav->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label3, EditTxtPath, Label1, EditWavPath, CheckBoxDir, ComboBoxDir})
        w->setEnabled(on);
    ComboBoxDir->setVisible(CheckBoxDir->isChecked());
}

void TFHistSet::Confirm() {
    settings_.Confirm(CheckBoxUseWav->isChecked(), EditWavPath->text().trimmed(),
                      EditTxtPath->text().trimmed(), CheckBoxDir->isChecked(), ComboBoxDir->currentIndex());
    accept();
}
