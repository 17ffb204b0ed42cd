#include "link/xml_open_form.h"

#include "nls/form_translator.h"

#include "platform/tag.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFXmlOpen::TFXmlOpen(QWidget* parent) : QDialog(parent, LinkDialogs::BareDialogFlags()) {
    using namespace LinkDialogs;
    setObjectName(QStringLiteral("FXmlOpen"));
    SetTag(this, 9400);
    setWindowTitle(QStringLiteral("Otevirani spojeni s VELD"));
    Label1 = Named<QLabel>(this, "Label1", 9401,
                           QStringLiteral("Nohu otevrit spojeni VELD. Spatna adresa nebo server nebezi."));
    Label1->setWordWrap(true);
    Label2 = Named<QLabel>(this, "Label2");
    ButtonRetry = Button(this, "ButtonRetry", 8, QStringLiteral("Znova otevrit"));
    ButtonFind = Button(this, "ButtonFind", 5, QStringLiteral("Hledat"));
    ButtonCancel = Button(this, "ButtonCancel", 2, QStringLiteral("Zrusit"));
    ButtonRetry->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonRetry);
    buttons->addWidget(ButtonFind);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addLayout(buttons);
    connect(ButtonRetry, &QPushButton::clicked, this, [this] { done(mrRetry); });
    connect(ButtonFind, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    TranslateForm(this, true);
}
