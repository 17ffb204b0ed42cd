#include "link/login_form.h"

#include "nls/form_translator.h"

#include "link/session_state.h"
#include "platform/tag.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFLogin::TFLogin(QWidget* parent) : QDialog(parent) {
    using namespace LinkDialogs;
    setObjectName(QStringLiteral("FLogin"));
    SetTag(this, 2000);
    setWindowTitle(QStringLiteral("Login"));
    setProperty("HelpContext", 100);
    LabelUser = Named<QLabel>(this, "LabelUser", 2001, QStringLiteral("User:"));
    LabelPass = Named<QLabel>(this, "LabelPass", 2002, QStringLiteral("Password:"));
    LabelLine = Named<QLabel>(this, "LabelLine", 2003, QStringLiteral("Linka:"));
    LabelAttr = Named<QLabel>(this, "LabelAttr", 2004, QStringLiteral("Atributy:"));
    LabelServer = Named<QLabel>(this, "LabelServer", 2007, QStringLiteral("Server"));
    EditUser = Named<QLineEdit>(this, "EditUser");
    EditPass = Named<QLineEdit>(this, "EditPass");
    EditPass->setEchoMode(QLineEdit::Password);
    EditLine = Named<QLineEdit>(this, "EditLine");
    EditAttr = Named<QLineEdit>(this, "EditAttr");
    EditServer = Named<QLineEdit>(this, "EditServer");
    EditServer->setReadOnly(true);
    ButtonAttr = Button(this, "ButtonAttr", 550, QStringLiteral("..."));
    ButtonServer = Button(this, "ButtonServer", 551, QStringLiteral("..."));
    for (QPushButton* b : {ButtonAttr, ButtonServer})
        b->setFixedWidth(28);
    CheckBoxPBX = Named<QCheckBox>(this, "CheckBoxPBX", 2005, QStringLiteral("PBX User"));
    CheckBoxAutoLogin =
        Named<QCheckBox>(this, "CheckBoxAutoLogin", 2008, QStringLiteral("Log in automatically"));
    BitBtnOk = Button(this, "BitBtnOk", 1, QStringLiteral("OK"));
    BitBtnCanc = Button(this, "BitBtnCanc", 2, QStringLiteral("Cancel"));
    BitBtnOk->setDefault(true);
    // The attribute field stays hidden: the configured list is sent unchanged.
    LabelAttr->hide();
    EditAttr->hide();
    ButtonAttr->hide();

    grid_ = new QGridLayout;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtnOk);
    buttons->addWidget(BitBtnCanc);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid_);
    layout->addWidget(CheckBoxPBX);
    layout->addWidget(CheckBoxAutoLogin);
    layout->addLayout(buttons);
    ArrangeFields();

    connect(EditUser, &QLineEdit::textChanged, this,
            [this](const QString& t) { BitBtnOk->setEnabled(!t.isEmpty()); });
    connect(CheckBoxPBX, &QCheckBox::toggled, this, &TFLogin::ArrangeFields);
    connect(BitBtnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BitBtnCanc, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(ButtonAttr, &QPushButton::clicked, this, &TFLogin::ButtonAttrClick);
    connect(ButtonServer, &QPushButton::clicked, this, [this] {
        ServerChosen = true;
        done(mrCancel);
    });
    BitBtnOk->setEnabled(false);
    TranslateForm(this, true);
}

void TFLogin::ArrangeFields() {
    struct Row {
        QLabel* label;
        QLineEdit* edit;
    };
    const Row user{LabelUser, EditUser}, pass{LabelPass, EditPass}, line{LabelLine, EditLine};
    const bool pbx = CheckBoxPBX->isChecked();
    const Row order[3] = {pbx ? line : user, pass, pbx ? user : line};
    for (int i = 0; i < 3; ++i) {
        grid_->addWidget(order[i].label, i, 0);
        grid_->addWidget(order[i].edit, i, 1, 1, 2);
    }
    grid_->addWidget(LabelAttr, 3, 0);
    grid_->addWidget(EditAttr, 3, 1);
    grid_->addWidget(ButtonAttr, 3, 2);
    grid_->addWidget(LabelServer, 4, 0);
    grid_->addWidget(EditServer, 4, 1);
    grid_->addWidget(ButtonServer, 4, 2);
    setTabOrder(order[0].edit, order[1].edit);
    setTabOrder(order[1].edit, order[2].edit);
    setTabOrder(order[2].edit, CheckBoxPBX);
}

void TFLogin::SetLogin(const QString& user, const QString& pass, const QString& line, bool pbxUser,
                       const QString& attr, bool autoLogin, const QString& server) {
    EditUser->setText(user);
    EditPass->setText(pass);
    EditLine->setText(line);
    EditAttr->setText(attr);
    EditServer->setText(server);
    CheckBoxPBX->setChecked(pbxUser);
    CheckBoxAutoLogin->setChecked(autoLogin);
    ArrangeFields();
    BitBtnOk->setEnabled(!user.isEmpty());
    (user.isEmpty() ? EditUser : EditPass)->setFocus();
}

void TFLogin::ButtonAttrClick() {
    auto* dialog = new TFLogAtt(EditAttr->text(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::accepted, this, [this, dialog] { EditAttr->setText(dialog->List()); });
    dialog->open();
}

TFLogAtt::TFLogAtt(const QString& list, QWidget* parent) : QDialog(parent) {
    using namespace LinkDialogs;
    setObjectName(QStringLiteral("FLogAtt"));
    SetTag(this, 2100);
    setWindowTitle(QStringLiteral("Sestava atribut\u016F"));
    auto* group = Named<QGroupBox>(this, "GroupBox1", 2110);
    group->setTitle(QStringLiteral("Typy"));
    auto* box = new QVBoxLayout(group);
    auto check = [&](const char* name, const char* word) {
        auto* c = Named<QCheckBox>(group, name, 0, QLatin1String(word));
        c->setChecked(list.contains(QLatin1String(word)));
        box->addWidget(c);
        return c;
    };
    CheckBoxSTS = check("CheckBoxSTS", "STS");
    CheckBoxCTI = check("CheckBoxCTI", "CTI");
    CheckBoxCMD = check("CheckBoxCMD", "CMD");
    auto* ok = Button(this, "BitBtnOk", 1, QStringLiteral("OK"));
    auto* cancel = Button(this, "BitBtnCanc", 2, QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFLogAtt::List() const {
    return AttributeList(CheckBoxSTS->isChecked(), CheckBoxCTI->isChecked(), CheckBoxCMD->isChecked());
}
