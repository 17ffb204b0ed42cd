#include "linesettings/pass_form.h"

#include "common/texts.h"
#include "nls/form_translator.h"
#include "platform/tag.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* PasswordEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setEchoMode(QLineEdit::Password);
    return e;
}

QLabel* TaggedLabel(QWidget* parent, const char* name, int tag, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    SetTag(l, tag);
    return l;
}

} // namespace

TFPass::TFPass(QWidget* parent, TSession& session) : QDialog(parent), Change(session) {
    setObjectName(QStringLiteral("FPass"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    SetTag(this, 9100);
    setWindowTitle(QStringLiteral("Password"));
    LabelOldPass = TaggedLabel(this, "LabelOldPass", 9101, QStringLiteral("Old password:"));
    LabelPass = TaggedLabel(this, "LabelPass", 9102, QStringLiteral("Password:"));
    LabelConfirm = TaggedLabel(this, "LabelConfirm", 9103, QStringLiteral("Confirm"));
    EditOldPass = PasswordEdit(this, "EditOldPass");
    EditPass = PasswordEdit(this, "EditPass");
    EditConfirm = PasswordEdit(this, "EditConfirm");
    LabelStatus = new QLabel(this);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    LabelStatus->setWordWrap(true);
    // Room for the answer, so the edits never shrink when it comes.
    LabelStatus->setMinimumHeight(LabelStatus->fontMetrics().lineSpacing() * 3);
    setMinimumWidth(360);
    BitBtnOk = new QPushButton(QStringLiteral("OK"), this);
    BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
    SetTag(BitBtnOk, 1);
    BitBtnOk->setDefault(true);
    BitBtnOk->setEnabled(false);
    BitBtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    SetTag(BitBtnCancel, 2);

    auto* fields = new QFormLayout;
    fields->addRow(LabelOldPass, EditOldPass);
    fields->addRow(LabelPass, EditPass);
    fields->addRow(LabelConfirm, EditConfirm);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtnOk);
    buttons->addWidget(BitBtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(LabelStatus);
    layout->addLayout(buttons);

    TranslateForm(this, true);
    connect(EditPass, &QLineEdit::textChanged, this, &TFPass::EditsChanged);
    connect(EditConfirm, &QLineEdit::textChanged, this, &TFPass::EditsChanged);
    connect(BitBtnOk, &QPushButton::clicked, this, &TFPass::SendChange);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(&Change, &TPasswordChange::finished, this, &TFPass::Finished);
}

TFPass::~TFPass() = default;

void TFPass::EditsChanged() {
    const bool same = TPasswordChange::Acceptable(EditPass->text(), EditConfirm->text());
    BitBtnOk->setEnabled(same && !Change.Waiting());
    const bool differ = !EditConfirm->text().isEmpty() && EditPass->text() != EditConfirm->text();
    LabelStatus->setText(differ ? Text(8684) : QString());
}

void TFPass::SendChange() {
    if (!Change.Send(EditOldPass->text(), EditPass->text(), EditConfirm->text())) {
        LabelStatus->setText(TPasswordChange::Acceptable(EditPass->text(), EditConfirm->text()) ? Text(8685)
                                                                                                : Text(8684));
        return;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{EditOldPass, EditPass, EditConfirm, BitBtnOk})
        w->setEnabled(false);
    LabelStatus->setText(Text(8680));
}

void TFPass::Finished(TPasswordChange::TResult result, const QByteArray& ret) {
    if (result == TPasswordChange::TResult::Taken) {
        for (QLineEdit* e : {EditOldPass, EditPass, EditConfirm})
            e->clear();
        BitBtnCancel->setText(Text(8686));
        BitBtnCancel->setFocus();
        LabelStatus->setText(Text(8681));
        return;
    }
    // Refused or unanswered: the fields stay for another try.
    for (QWidget* w : std::initializer_list<QWidget*>{EditOldPass, EditPass, EditConfirm})
        w->setEnabled(true);
    EditsChanged();
    LabelStatus->setText(
        result == TPasswordChange::TResult::Refused ? Text(8682).arg(QString::fromLatin1(ret)) : Text(8683));
}
