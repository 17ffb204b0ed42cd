#include "link/xml_form.h"

#include "common/helpers.h"
#include "common/window_helpers.h"
#include "link/login_form.h"
#include "link/session.h"
#include "link/trace_view.h"
#include "link/xml_find_form.h"
#include "link/xml_open_form.h"
#include "link/xml_set_form.h"
#include "nls/form_translator.h"
#include "nls/nls.h"
#include "platform/ini_file.h"
#include "platform/tag.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TFXML* FXML = nullptr;

TFXML::TFXML(TSession& session, const QString& iniFile, const QString& traceFile, QWidget* owner)
    : QWidget(owner, Qt::Window), session_(session), owner_(owner), iniFile_(iniFile) {
    FXML = this;
    setObjectName(QStringLiteral("FXML"));
    setWindowTitle(QStringLiteral("XML"));
    auto* toolBar = new QWidget(this);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    auto* bar = new QHBoxLayout(toolBar);
    bar->setContentsMargins(2, 2, 2, 2);
    settingsButton_ = new QToolButton(toolBar);
    settingsButton_->setObjectName(QStringLiteral("SpeedButtonSet"));
    settingsButton_->setText(QStringLiteral("Set"));
    settingsButton_->setToolTip(QStringLiteral("Set"));
    settingsButton_->setAutoRaise(true);
    SetTag(settingsButton_, 7000);
    bar->addWidget(settingsButton_);
    bar->addStretch();
    TLink& link = session_.Link();
    list_ = new TTraceView(link.Trace, this);
    list_->setObjectName(QStringLiteral("ListBox1"));
    list_->installEventFilter(this);
    installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(list_);
    resize(520, 360);
    connect(settingsButton_, &QToolButton::clicked, this, [this] { ShowLinkSettings(); });

    connect(&link, &TLink::connectFailed, this, [this](bool noLine) {
        if (noLine)
            ShowPbxSearch(true);
        else
            ShowOpenFailed();
    });
    connect(&session_, &TSession::searchNeeded, this, &TFXML::ShowPbxSearch);
    connect(&session_, &TSession::loginNeeded, this, &TFXML::ShowLogin);

    if (!iniFile_.isEmpty()) {
        const TIniFile ini(iniFile_);
        link.Settings.Read(ini);
    }
    link.Trace.FilePath = traceFile;
    link.ApplySettings();
    link.OpenLink(true);
    TranslateForm(this, true);
    // The link window lives for the whole run: follow language changes.
    if (TNLS* nls = TNLS::Instance())
        connect(nls, &TNLS::LanguageApplied, this, [this] { TranslateForm(this, true); });
}

TFXML::~TFXML() {
    session_.Link().CloseLink();
    SaveLinkSettings();
    session_.Link().Trace.CloseFile();
    if (FXML == this) FXML = nullptr;
}

void TFXML::SaveLinkSettings() {
    if (iniFile_.isEmpty()) return;
    TIniFile ini(iniFile_);
    ini.SetPrivate(true);
    session_.Link().Settings.Write(ini);
    ini.UpdateFile();
}

QHostAddress TFXML::SearchTarget() const {
    const QHostAddress a(session_.Link().Settings.Broadcast.trimmed());
    return a.isNull() ? QHostAddress(QHostAddress::Broadcast) : a;
}

bool TFXML::OpenLinkDialog(QDialog* d, std::function<void(int)> done) {
    if (dialog_ || session_.ShuttingDown()) {
        delete d;
        return false;
    }
    TLink& link = session_.Link();
    link.PauseTimers();
    dialog_ = d;
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowModality(Qt::WindowModal);
    connect(d, &QDialog::finished, this, [this, &link, done = std::move(done)](int result) {
        dialog_ = nullptr;
        link.ResumeTimers();
        if (!session_.ShuttingDown() && done) done(result);
    });
    CenterForm(owner_ ? owner_ : this, d);
    d->open();
    return true;
}

void TFXML::ShowOpenFailed() {
    TLink& link = session_.Link();
    link.Connected = false;
    auto* dialog = new TFXmlOpen(owner_ ? owner_ : this);
    dialog->Label2->setText(link.Settings.IP);
    OpenLinkDialog(dialog, [this](int result) {
        TLink& link = session_.Link();
        if (result == TFXmlOpen::mrRetry) {
            link.CloseLink();
            link.OpenLink(true);
        } else if (result == TFXmlOpen::mrYes) {
            ShowPbxSearch(false);
        }
    });
}

void TFXML::ShowPbxSearch(bool first) {
    auto* dialog = new TFXmlFind(owner_ ? owner_ : this, SearchTarget());
    const TLoginSettings& login = session_.Login();
    dialog->SetLogin(login.User, login.Pass, login.Line, login.PbxUser);
    OpenLinkDialog(dialog, [this, dialog, first](int result) {
        TLink& link = session_.Link();
        if (result == TFXmlFind::mrRetry) {
            const QString ip = RemoveSpaces(dialog->MaskEditIP->text());
            session_.SetLogin(dialog->EditUser->text(), dialog->EditPass->text(), dialog->EditLine->text(),
                              dialog->CheckBoxPBX->isChecked());
            session_.SetAutoOpen();
            link.CloseLink();
            // The exchange gets a moment before the new connection.
            QTimer::singleShot(1000, this, [this, ip] {
                if (session_.ShuttingDown()) return;
                session_.Link().Settings.IP = ip;
                session_.Link().OpenLink(true);
            });
        } else if (!first) {
            link.CloseLink();
            link.OpenLink(true);
        }
    });
}

void TFXML::ShowLogin() {
    auto* dialog = new TFLogin(owner_ ? owner_ : this);
    const TLoginSettings& login = session_.Login();
    TLink& link = session_.Link();
    dialog->SetLogin(login.User, login.Pass, login.Line, login.PbxUser, login.Attr, link.Settings.AutoLogin,
                     link.Settings.IP);
    OpenLinkDialog(dialog, [this, dialog](int result) {
        if (dialog->ServerChosen) {
            // The link settings; a new address reconnects, and its CONNECT brings the login back.
            ShowLinkSettings();
            return;
        }
        if (result != LinkDialogs::mrOk) return;
        session_.SetLogin(dialog->EditUser->text(), dialog->EditPass->text(), dialog->EditLine->text(),
                          dialog->CheckBoxPBX->isChecked());
        session_.SetAutoLogin(dialog->CheckBoxAutoLogin->isChecked());
        session_.RequestOpen(true);
    });
}

void TFXML::ShowLinkSettings(std::function<void()> then) {
    TLinkSettings& s = session_.Link().Settings;
    auto* dialog = new TFXmlSet(owner_ ? owner_ : this);
    dialog->CheckBoxTrace->setChecked(s.Trace);
    dialog->CheckBoxTraceErase->setChecked(s.TraceErase);
    dialog->CheckBoxTerminal->setChecked(s.Terminal);
    dialog->CheckBoxLIVE->setChecked(s.ShowLive);
    dialog->MaskEditIP->setText(s.IP);
    const bool locked = session_.IsOpen();
    dialog->SetAddressLocked(locked);
    OpenLinkDialog(dialog, [this, dialog, locked, then = std::move(then)](int result) {
        TLink& link = session_.Link();
        TLinkSettings& s = link.Settings;
        if (result == QDialog::Accepted) {
            s.Trace = dialog->CheckBoxTrace->isChecked();
            s.TraceErase = dialog->CheckBoxTraceErase->isChecked();
            s.Terminal = dialog->CheckBoxTerminal->isChecked();
            s.ShowLive = dialog->CheckBoxLIVE->isChecked();
            link.ApplySettings();
            // With a session open the address stays.
            const QString host = RemoveSpaces(dialog->MaskEditIP->text());
            if (!locked && !host.isEmpty() && host != s.IP) {
                link.CloseLink();
                s.IP = host;
                link.OpenLink(true);
            }
        }
        if (then) then();
    });
}

void TFXML::closeEvent(QCloseEvent* e) {
    e->ignore();
    hide();
}

void TFXML::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    emit visibilityChanged(false);
}

void TFXML::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    emit visibilityChanged(true);
}

bool TFXML::eventFilter(QObject* o, QEvent* e) {
    // Keys of the window, the trace list's among them, go to the phone face.
    if (e->type() == QEvent::KeyPress && owner_) {
        auto* k = static_cast<QKeyEvent*>(e);
        QKeyEvent copy(k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), ushort(k->count()));
        QCoreApplication::sendEvent(owner_, &copy);
        return true;
    }
    return QWidget::eventFilter(o, e);
}
