#include "shell/help_window.h"

#include "nls/form_translator.h"
#include "nls/nls.h"
#include "platform/tag.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

TFHelp::TFHelp(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("FHelp"));
    SetTag(this, 9700);
    setWindowTitle(QStringLiteral("Help"));
    resize(640, 560);
    auto* v = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    ButtonContents = new QPushButton(QStringLiteral("Contents"), this);
    ButtonContents->setObjectName(QStringLiteral("ButtonContents"));
    SetTag(ButtonContents, 9701);
    auto* label = new QLabel(QStringLiteral("Find:"), this);
    label->setObjectName(QStringLiteral("LabelFind"));
    SetTag(label, 9702);
    EditFind = new QLineEdit(this);
    EditFind->setObjectName(QStringLiteral("EditFind"));
    ButtonFind = new QPushButton(QStringLiteral("Find next"), this);
    ButtonFind->setObjectName(QStringLiteral("ButtonFind"));
    SetTag(ButtonFind, 9703);
    row->addWidget(ButtonContents);
    row->addSpacing(12);
    row->addWidget(label);
    row->addWidget(EditFind, 1);
    row->addWidget(ButtonFind);
    v->addLayout(row);
    Browser = new QTextBrowser(this);
    Browser->setObjectName(QStringLiteral("Browser"));
    Browser->setOpenExternalLinks(false);
    v->addWidget(Browser, 1);
    connect(ButtonContents, &QPushButton::clicked, this,
            [this] { Browser->scrollToAnchor(QStringLiteral("contents")); });
    connect(ButtonFind, &QPushButton::clicked, this, &TFHelp::FindNext);
    connect(EditFind, &QLineEdit::returnPressed, this, &TFHelp::FindNext);
    TranslateForm(this, true);
    if (TNLS* nls = TNLS::Instance())
        connect(nls, &TNLS::LanguageApplied, this, [this] { TranslateForm(this, true); });
}

bool TFHelp::Load(const QString& file) {
    if (file == file_ && !Browser->document()->isEmpty()) return true;
    if (!QFileInfo(file).isFile()) {
        Browser->setHtml(QStringLiteral("<p>The help file %1 was not found.</p>").arg(file.toHtmlEscaped()));
        file_.clear();
        return false;
    }
    file_ = file;
    Browser->setSource(QUrl::fromLocalFile(file));
    return true;
}

void TFHelp::Present(const QString& file, const QString& anchor) {
    Load(file);
    if (!anchor.isEmpty()) Browser->scrollToAnchor(anchor);
    show();
    raise();
    activateWindow();
}

void TFHelp::ShowContents(const QString& file) {
    Present(file, QStringLiteral("contents"));
}

void TFHelp::ShowSearch(const QString& file, const QString& key) {
    Present(file, QString());
    EditFind->setText(key);
    EditFind->setFocus();
}

void TFHelp::ShowHelpOnHelp(const QString& file) {
    Present(file, QStringLiteral("using-help"));
}

void TFHelp::SetFile(const QString& file) {
    if (isVisible() && file != file_) Load(file);
}

bool TFHelp::FindNext() {
    const QString text = EditFind->text();
    if (text.isEmpty()) return false;
    if (Browser->find(text)) return true;
    // Wrap round once from the top.
    QTextCursor c = Browser->textCursor();
    c.movePosition(QTextCursor::Start);
    Browser->setTextCursor(c);
    return Browser->find(text);
}
