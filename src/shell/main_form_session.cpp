// The main form's side of the session with the exchange: the Open and Close
// commands, login and re-login, the answers' effects and the hold-to-toggle key.
#include "link/login_form.h"
#include "link/secret_store.h"
#include "link/xml_form.h"
#include "platform/code_page.h"
#include "platform/ini_file.h"
#include "shell/about_form.h"
#include "shell/main_form.h"
#include "shell/main_form_terminal.h"
#include "shell/message_box.h"
#include "shell/texts.h"
#include "shell/window_helpers.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QTimer>

namespace {
const QString kDisplayTail = QStringLiteral("       K7 - VELD");

TSecretStore* Secrets(TFMain* form) { return form->findChild<TSecretStore*>(QStringLiteral("Secrets")); }
QString SecretKey(const TFMain* form) { return form->InstanceName + QStringLiteral("/USR/Pass"); }
} // namespace

void TFMain::SessionSetup() {
    TimerReopen = new QTimer(this);
    TimerReopen->setObjectName(QStringLiteral("TimerReopen"));
    TimerReopen->setInterval(2000);
    connect(TimerReopen, &QTimer::timeout, this, &TFMain::RequestPbxInfo);
    TimerOnOff = new QTimer(this);
    TimerOnOff->setObjectName(QStringLiteral("TimerOnOff"));
    TimerOnOff->setInterval(100);
    connect(TimerOnOff, &QTimer::timeout, this, &TFMain::TimerOnOffTimer);
    for (QAction* a : {PopupOpen, MenuOpen}) Bind(a, [this] { SpeedButtonOpenClick(); });
    for (QAction* a : {PopupClose, MenuClose}) Bind(a, [this] { SpeedButtonCloseClick(); });
    for (QAction* a : {PopupXML, MenuXML}) Bind(a, [this] { SpeedButtonXMLClick(); });

    // The password lives in the secret store when there is one; a plain one
    // found in the INI moves there.
    auto* secrets = new TSecretStore(QStringLiteral("Torva Lindar"), this);
    secrets->setObjectName(QStringLiteral("Secrets"));
    ++secretJobs_;
    if (!Settings.Pass.isEmpty()) {
        secrets->Write(SecretKey(this), Settings.Pass, [this](bool ok) {
            passInStore_ = ok;
            if (ok) {
                TIniFile ini(IniFileName);
                ini.DeleteKey(QStringLiteral("USR"), QStringLiteral("Pass"));
                ini.UpdateFile();
            }
            --secretJobs_;
        });
    } else {
        secrets->Read(SecretKey(this), [this](bool ok, const QString& value) {
            if (ok && !value.isEmpty()) {
                Settings.Pass = value;
                passInStore_ = true;
            }
            --secretJobs_;
            if (openWaiting_ >= 0) {
                const bool flag = openWaiting_ == 1;
                openWaiting_ = -1;
                RequestOpen(flag);
            }
        });
    }
}

void TFMain::SetLoginPassword(const QString& pass) {
    Settings.Pass = pass;
    if (!TSecretStore::Built()) return;
    Secrets(this)->Write(SecretKey(this), pass, [this](bool ok) { passInStore_ = ok; });
}

void TFMain::SessionFormInit() {
    if (!ConnectSeen) return;
    if (AutoOpen || (FXML && FXML->Link->Settings.AutoLogin))
        RequestOpen(true);
    else
        SpeedButtonOpenClick();
}

void TFMain::SessionFormClose() {
    if (SessionOpen) SpeedButtonCloseClick();
}

void TFMain::SessionTeardown() {
    if (SessionOpen) SessionClosed(QByteArray(), true);
    // What the secret store holds is not written to the INI.
    if (passInStore_) Settings.Pass.clear();
}

void TFMain::SpeedButtonOpenClick() {
    if (!FXML) return;
    if (!FXML->Link->Connected) {
        FXML->ShowPbxSearch(true);
        return;
    }
    TFLogin dialog(this);
    dialog.SetLogin(Settings.User, Settings.Pass, Settings.Line, Settings.PbxUser, Settings.Attr,
                    FXML->Link->Settings.AutoLogin, FXML->Link->Settings.IP);
    dialog.OnServer = [&dialog] {
        FXML->ShowLinkSettings(dialog.ButtonServer);
        return FXML->Link->Settings.IP;
    };
    CenterForm(this, &dialog);
    if (dialog.exec() != LinkDialogs::mrOk || !FXML) return;
    Settings.Line = dialog.EditLine->text();
    Settings.User = dialog.EditUser->text();
    Settings.Attr = dialog.EditAttr->text();
    Settings.PbxUser = dialog.CheckBoxPBX->isChecked();
    FXML->Link->Settings.AutoLogin = dialog.CheckBoxAutoLogin->isChecked();
    SetLoginPassword(dialog.EditPass->text());
    RequestOpen(true);
}

void TFMain::SpeedButtonCloseClick() {
    if (!FXML) return;
    FXML->BeginRequest("<req");
    FXML->AddAttribute("Type", "CLOSE");
    FXML->AddIntAttribute("Handle", SessionHandle);
    FXML->EndRequest("/>");
    FXML->SendRequest();
}

void TFMain::RequestPbxInfo() {
    if (!FXML) return;
    FXML->BeginRequest("<req");
    FXML->AddAttribute("Type", "PBXINFO");
    FXML->EndRequest("/>");
    FXML->SendRequest();
}

void TFMain::RequestOpen(bool withPbxInfo) {
    if (!FXML) return;
    if (secretJobs_ > 0) { // the password is still being read
        openWaiting_ = std::max(openWaiting_, int(withPbxInfo));
        return;
    }
    if (withPbxInfo) {
        const TIniFile ini(IniFileName);
        Settings.ReadLineSettings(ini);
        RequestPbxInfo();
    }
    FXML->BeginRequest("<req");
    FXML->AddAttribute("Type", "OPEN");
    FXML->AddAttribute("User", Ansi::FromUnicode(Settings.User));
    FXML->AddAttribute("Pass", Ansi::FromUnicode(Settings.Pass));
    FXML->AddAttribute("Line", Ansi::FromUnicode(Settings.Line));
    FXML->AddAttribute("Attr", Ansi::FromUnicode(Settings.Attr));
    FXML->AddAttribute("Set", SetText(Settings.TariffEnabled, Settings.PbxUser));
    FXML->AddAttribute("Desc", "CTI-K7");
    FXML->EndRequest("/>");
    FXML->SendRequest();
}

void TFMain::LinkConnected(const QByteArray& version) {
    Session.Version = version;
    ConnectSeen = true;
    if (Terminal && FXML) Terminal->InstallHandlers(FXML->Link); // terminal elements
    if (!InitDone) return;
    if (AutoOpen || (FXML && FXML->Link->Settings.AutoLogin))
        RequestOpen(true);
    else if (FXML && FXML->Link->ReconnectMode)
        TimerReopen->start();
    else
        SpeedButtonOpenClick();
}

void TFMain::PbxInfoAnswered(const QByteArray& pbx, const QByteArray& ret) {
    if (ret != "OK") return;
    if (FAbout) FAbout->SetModel(Ansi::ToUnicode(pbx), Text(269));
    // Only a pending re-login logs in here: an automatic login has sent its
    // OPEN together with the PBXINFO already.
    if (FXML && FXML->Link->ReconnectMode && TimerReopen->isActive()) {
        TimerReopen->stop();
        RequestOpen(false);
    }
}

void TFMain::SessionOpened(int handle, const QByteArray& attr, int pos, const QByteArray& lineType,
                           const QByteArray& ret) {
    if (ret != "OK") {
        const int n = OpenRetText(ret);
        ShowMessage(this, TBoxKind::Error, n > 0 ? Text(n) : Ansi::ToUnicode(ret));
        return;
    }
    SessionOpen = true;
    FaceSessionChanged(); // skin face: session timers
    PlaySound(Settings.SoundOpen, false);
    SessionHandle = handle;
    Session.Opened(Settings.Line, attr, pos, lineType);
    ShowDisplayText(Text(280) + kDisplayTail, 3);
    CreateSessionWindows();
    SetStatusText(0, Settings.Line);
    setProperty("LineILL", Session.ILL);
    UpdateControls();
    if (Terminal) Terminal->SessionOpened(handle, pos, lineType); // start batch, lamps
    const TOpenWarning w = ComposeOpenWarning(Settings.Attr, attr, Session.ILL, Settings.Line, Settings.NotWarnForIL,
                                              Settings.FlagNotWarnForIL, &Text);
    if (!w.Show()) return;
    if (w.AskNotAgain) {
        if (ShowMessage(this, TBoxKind::Warning, w.Text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::No)
            Settings.NotWarnForIL = Settings.Line;
    } else {
        ShowMessage(this, TBoxKind::Warning, w.Text);
    }
}

void TFMain::SessionClosed(const QByteArray& reason, bool wait) {
    WriteTrace(QStringLiteral("Close"));
    SessionOpen = false;
    FaceSessionChanged(); // skin face: session timers
    Session.Closed();
    SessionHandle = -1;
    if (Terminal) Terminal->SessionClosed(); // lamps stop
    SetStatusText(0, QString());
    SetStatusText(1, QString());
    for (QLabel* label : {LabelCLOCK, LabelSTAT})
        if (label) label->clear();
    ShowDisplayText(Text(281) + kDisplayTail, 3);
    DestroySessionWindows();
    PlaySound(Settings.SoundClose, wait);
    UpdateControls();
    const int n = CloseReasonText(reason);
    if (n != 0) ShowMessage(this, TBoxKind::Warning, n > 0 ? Text(n) : Ansi::ToUnicode(reason));
}

void TFMain::OnOffKeyDown(int function) {
    if (function == 200 && !SessionOpen) {
        SpeedButtonOpenClick();
        return;
    }
    if ((function == 201 && SessionOpen) || function == 202) {
        TimerOnOff->setProperty("Tag", 0);
        TimerOnOff->start();
    }
}

void TFMain::OnOffKeyUp() { TimerOnOff->stop(); }

void TFMain::TimerOnOffTimer() {
    const int tag = TimerOnOff->property("Tag").toInt() + 1;
    TimerOnOff->setProperty("Tag", tag);
    if (tag <= Settings.OnOff) return;
    TimerOnOff->stop();
    if (SessionOpen)
        SpeedButtonCloseClick();
    else
        SpeedButtonOpenClick();
}
