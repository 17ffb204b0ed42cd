#include "link/xml_find_form.h"

#include "nls/form_translator.h"

#include "link/pbx_search.h"
#include "platform/code_page.h"
#include "platform/tag.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

TFXmlFind::TFXmlFind(QWidget* parent, const QHostAddress& target, quint16 port)
    : QDialog(parent, LinkDialogs::BareDialogFlags()), target_(target), port_(port) {
    using namespace LinkDialogs;
    setObjectName(QStringLiteral("FXmlFind"));
    SetTag(this, 9300);
    setWindowTitle(QStringLiteral("Vyhledani VELD"));
    Label1 = Named<QLabel>(this, "Label1", 9301, QStringLiteral("Zvolte stanici s VELD"));
    ListBox1 = Named<QListWidget>(this, "ListBox1");
    Panel1 = Named<QWidget>(this, "Panel1");
    LabelPbxType = Named<QLabel>(Panel1, "LabelPbxType");
    LabelVELDVer = Named<QLabel>(Panel1, "LabelVELDVer");
    auto* panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(LabelPbxType);
    panel->addWidget(LabelVELDVer);
    Panel1->hide();
    LabelIP = Named<QLabel>(this, "LabelIP", 7021, QStringLiteral("IP adresa:"));
    MaskEditIP = AddressEdit(this, "MaskEditIP");
    LabelUser = Named<QLabel>(this, "LabelUser", 2001, QStringLiteral("User"));
    LabelPass = Named<QLabel>(this, "LabelPass", 2002, QStringLiteral("Password:"));
    LabelLine = Named<QLabel>(this, "LabelLine", 2003, QStringLiteral("Line"));
    EditUser = Named<QLineEdit>(this, "EditUser");
    EditPass = Named<QLineEdit>(this, "EditPass");
    EditPass->setEchoMode(QLineEdit::Password);
    EditLine = Named<QLineEdit>(this, "EditLine");
    CheckBoxPBX = Named<QCheckBox>(this, "CheckBoxPBX", 2005, QStringLiteral("PBX User"));
    ButtonOpen = Button(this, "ButtonOpen", 7, QStringLiteral("Otevrit"));
    ButtonFind = Button(this, "ButtonFind", 6, QStringLiteral("Znova hledat"));
    ButtonCancel = Button(this, "ButtonCancel", 2, QStringLiteral("Zrusit"));
    ButtonOpen->setDefault(true);
    ButtonOpen->setEnabled(false);

    grid_ = new QGridLayout;
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonOpen);
    buttons->addWidget(ButtonFind);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ListBox1);
    layout->addWidget(Panel1);
    layout->addLayout(grid_);
    layout->addWidget(CheckBoxPBX);
    layout->addLayout(buttons);
    ArrangeFields();

    Search = new TPbxSearch(this);
    Timer1 = new QTimer(this);
    Timer1->setInterval(200);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TFXmlFind::ButtonFindClick);
    Timer1->start();
    connect(Search, &TPbxSearch::replyAdded, this, [this](int index) {
        ListBox1->addItem(Search->Addresses.at(index));
        if (ListBox1->currentRow() < 0) {
            ListBox1->setCurrentRow(index);
            ListBox1Click();
        }
    });
    connect(ListBox1, &QListWidget::itemClicked, this, &TFXmlFind::ListBox1Click);
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TFXmlFind::ListBox1Click);
    connect(MaskEditIP, &QLineEdit::textEdited, this, [this] { ButtonOpen->setEnabled(true); });
    connect(EditLine, &QLineEdit::textEdited, this,
            [this] { ButtonOpen->setEnabled(ListBox1->currentRow() >= 0); });
    connect(CheckBoxPBX, &QCheckBox::toggled, this, &TFXmlFind::ArrangeFields);
    connect(ButtonFind, &QPushButton::clicked, this, &TFXmlFind::ButtonFindClick);
    connect(ButtonOpen, &QPushButton::clicked, this, [this] {
        Search->Stop();
        done(mrRetry);
    });
    connect(ButtonCancel, &QPushButton::clicked, this, &TFXmlFind::reject);
    TranslateForm(this, true);
}

TFXmlFind::~TFXmlFind() {
    Search->Stop();
}

void TFXmlFind::reject() {
    Search->Stop();
    done(mrCancel);
}

void TFXmlFind::SetLogin(const QString& user, const QString& pass, const QString& line, bool pbxUser) {
    EditUser->setText(user);
    EditPass->setText(pass);
    EditLine->setText(line);
    CheckBoxPBX->setChecked(pbxUser);
    ArrangeFields();
}

void TFXmlFind::ArrangeFields() {
    const bool pbx = CheckBoxPBX->isChecked();
    grid_->addWidget(LabelIP, 0, 0);
    grid_->addWidget(MaskEditIP, 0, 1);
    QLabel* labels[3] = {pbx ? LabelLine : LabelUser, LabelPass, pbx ? LabelUser : LabelLine};
    QLineEdit* edits[3] = {pbx ? EditLine : EditUser, EditPass, pbx ? EditUser : EditLine};
    for (int i = 0; i < 3; ++i) {
        grid_->addWidget(labels[i], i + 1, 0);
        grid_->addWidget(edits[i], i + 1, 1);
    }
    setTabOrder(MaskEditIP, edits[0]);
    setTabOrder(edits[0], edits[1]);
    setTabOrder(edits[1], edits[2]);
}

void TFXmlFind::ButtonFindClick() {
    Timer1->stop();
    ListBox1->clear();
    Panel1->hide();
    ButtonOpen->setEnabled(false);
    Search->Start(target_, port_);
}

void TFXmlFind::ListBox1Click() {
    const int row = ListBox1->currentRow();
    if (row < 0 || row >= Search->Replies.size()) {
        Panel1->hide();
        return;
    }
    const QByteArray& reply = Search->Replies.at(row);
    auto attr = [&reply](const char* name) {
        return Ansi::ToUnicode(TPbxSearch::ReplyAttribute(reply, name));
    };
    LabelPbxType->setText(QStringLiteral("Pbx: ") + attr("Pbx") + QStringLiteral(" Ver: ") + attr("Ver") +
                          QStringLiteral(" Rev: ") + attr("Rev"));
    LabelVELDVer->setText(QStringLiteral("VELD: ") + attr("VELD"));
    MaskEditIP->setText(Search->Addresses.at(row));
    ButtonOpen->setEnabled(true);
    Panel1->show();
}
