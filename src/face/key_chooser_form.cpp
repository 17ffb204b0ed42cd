#include "face/key_chooser_form.h"

#include "common/texts.h"
#include "nls/form_translator.h"
#include "platform/tag.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

TFGetButton::TFGetButton(QWidget* parent, const TCodeList& catalogue, int initialCode)
    : QDialog(parent), chooser_(std::make_unique<TKeyChooser>(catalogue, initialCode, Text)) {
    setObjectName(QStringLiteral("FGetButton"));
    setWindowTitle(QStringLiteral("Select key"));
    SetTag(this, 9600);
    setAttribute(Qt::WA_DeleteOnClose);
    LabelType = new QLabel(QStringLiteral("Type"), this);
    LabelType->setObjectName(QStringLiteral("LabelType"));
    SetTag(LabelType, 1005);
    LabelId = new QLabel(QStringLiteral("Id"), this);
    LabelId->setObjectName(QStringLiteral("LabelId"));
    ComboBoxType = new QComboBox(this);
    ComboBoxType->setObjectName(QStringLiteral("ComboBoxType"));
    ComboBoxId = new QComboBox(this);
    ComboBoxId->setObjectName(QStringLiteral("ComboBoxId"));
    ComboBoxId->setMinimumContentsLength(24);
    ComboBoxId->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    SetTag(ButtonOK, 1);
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    SetTag(ButtonCancel, 2);

    auto* fields = new QFormLayout;
    fields->addRow(LabelType, ComboBoxType);
    fields->addRow(LabelId, ComboBoxId);
    // The buttons stay children of the form, where its translation finds them.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    for (const TKeyChooser::TType& t : chooser_->Types())
        ComboBoxType->addItem(t.text);
    ComboBoxType->setCurrentIndex(chooser_->TypeIndex());
    ShowIds();
    connect(ComboBoxType, &QComboBox::currentIndexChanged, this, [this](int index) {
        chooser_->SelectType(index);
        ShowIds();
    });
    connect(ComboBoxId, &QComboBox::currentIndexChanged, this,
            [this](int index) { chooser_->SelectId(index); });
    connect(ButtonOK, &QPushButton::clicked, this, [this] {
        if (const std::optional<int> code = chooser_->Result()) emit Chosen(*code);
        accept();
    });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    TranslateForm(this, true);
}

TFGetButton::~TFGetButton() = default;

void TFGetButton::ShowIds() {
    const QSignalBlocker quiet(ComboBoxId); // the list shows the chooser's selection
    ComboBoxId->clear();
    for (const TNamedCode& entry : chooser_->Ids())
        ComboBoxId->addItem(entry.Text);
    ComboBoxId->setCurrentIndex(chooser_->IdIndex());
    LabelId->setVisible(chooser_->IdsShown());
    ComboBoxId->setVisible(chooser_->IdsShown());
}
