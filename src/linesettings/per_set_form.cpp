#include "linesettings/per_set_form.h"

#include "common/texts.h"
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
#include <QVBoxLayout>

TFPerSet::TFPerSet(QWidget* parent, const TShortEditor& editor) : QDialog(parent), editor_(editor) {
    setObjectName(QStringLiteral("FPerSet"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    LabelText = Named<QLabel>(this, "LabelText", 1004, QStringLiteral("Text:"));
    EditText = Named<QLineEdit>(this, "EditText", 1004);
    LabelNum = Named<QLabel>(this, "LabelNum", 1003, QStringLiteral("Number"));
    EditNum = Named<QLineEdit>(this, "EditNum", 1003);
    LabelCT = Named<QLabel>(this, "LabelCT", 3210, QStringLiteral("Call type"));
    ComboBoxCT = Named<QComboBox>(this, "ComboBoxCT", 3210);
    CheckBoxBC0 = Named<QCheckBox>(this, "CheckBoxBC0", 3201, QStringLiteral("Block common short 0"));
    CheckBoxBC1 = Named<QCheckBox>(this, "CheckBoxBC1", 3202, QStringLiteral("Block common short 1"));
    CheckBoxFSH = Named<QCheckBox>(this, "CheckBoxFSH", 3203, QStringLiteral("Free short"));
    CheckBoxLSH = Named<QCheckBox>(this, "CheckBoxLSH", 3204, QStringLiteral("Cannot erase"));
    BitBtnOK = Named<QPushButton>(this, "BitBtnOK", 1, QStringLiteral("OK"));
    BitBtn2 = Named<QPushButton>(this, "BitBtn2", 2, QStringLiteral("Cancel"));
    BitBtnOK->setDefault(true);

    auto* fields = new QFormLayout;
    fields->addRow(LabelText, EditText);
    fields->addRow(LabelNum, EditNum);
    fields->addRow(LabelCT, ComboBoxCT);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtnOK);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    const TShortEntry& e = editor_.Entry();
    const std::pair<QCheckBox*, uint32_t> flags[] = {{CheckBoxBC0, TShortEntry::kBC0},
                                                     {CheckBoxBC1, TShortEntry::kBC1},
                                                     {CheckBoxFSH, TShortEntry::kFSH},
                                                     {CheckBoxLSH, TShortEntry::kLSH}};
    for (const auto& [box, bit] : flags) {
        box->setChecked(e.Flags & bit);
        box->hide();
    }
    EditText->setMaxLength(TShortEditor::kMaxText);
    EditNum->setMaxLength(TShortEditor::kMaxNumber);
    EditNum->setValidator(DialValidator(EditNum));
    EditText->setText(e.Text);
    EditNum->setText(e.Number);

    TranslateForm(this, true);
    // The caption and the choices come from the numbered texts.
    setWindowTitle(Text(editor_.CaptionText()));
    for (const TNamedCode& c : editor_.Choices())
        ComboBoxCT->addItem(c.Text);
    ComboBoxCT->setCurrentIndex(editor_.ChoiceIndex());
    const bool editable = !editor_.ReadOnly();
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBoxCT, EditText, EditNum, LabelText, LabelNum,
                                                      LabelCT, BitBtnOK})
        w->setEnabled(editable);

    connect(BitBtnOK, &QPushButton::clicked, this, [this, flags] {
        TShortEntry result = editor_.Result(EditText->text(), EditNum->text(), ComboBoxCT->currentIndex());
        result.Flags &= ~(TShortEntry::kBC0 | TShortEntry::kBC1 | TShortEntry::kFSH | TShortEntry::kLSH);
        for (const auto& [box, bit] : flags)
            if (box->isChecked()) result.Flags |= bit;
        emit Stored(result);
        accept();
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TFPerSet::~TFPerSet() = default;
