// The main form's side of the session: what it shows when the session opens,
// is refused or closes; the dialogs are the link window's.
#include "common/message_box.h"
#include "common/texts.h"
#include "face/face_controller.h"
#include "link/session.h"
#include "platform/code_page.h"
#include "platform/ini_file.h"
#include "platform/sound_player.h"
#include "shell/about_form.h"
#include "shell/main_form.h"
#include "shell/main_form_terminal.h"

#include <QLabel>

namespace {
const QString kDisplayTail = QStringLiteral("       K7 - VELD");
}

void TFMain::ConnectSession() {
    for (QAction* a : {openItem_, mainOpen_})
        Bind(a, [this] { session_->Open(); });
    for (QAction* a : {closeItem_, mainClose_})
        Bind(a, [this] { session_->Close(); });
    for (QAction* a : {linkItem_, mainLink_})
        Bind(a, [this] { ToggleLinkWindow(); });
    connect(session_, &TSession::loginStarting, this, [this] {
        const TIniFile ini(iniFileName_);
        settings_.ReadLineSettings(ini);
    });
    connect(session_, &TSession::pbxModel, this, [](const QByteArray& pbx) {
        if (FAbout) FAbout->SetModel(Ansi::ToUnicode(pbx), Text(269));
    });
    connect(session_, &TSession::openRefused, this, &TFMain::OpenRefused);
    connect(session_, &TSession::opened, this, &TFMain::SessionOpened);
    connect(session_, &TSession::closed, this, &TFMain::SessionClosed);
    // Without a session the status line says why.
    connect(session_, &TSession::connected, this, [this] {
        refusal_.clear();
        ShowLinkState();
    });
    connect(&session_->Link(), &TLink::connectFailed, this, &TFMain::ShowLinkState);
}

void TFMain::ShowLinkState() {
    if (!labelStat_ || session_->IsOpen() || close_ != TClose::Running) return;
    const TLink& link = session_->Link();
    QString text;
    if (!refusal_.isEmpty())
        text = Text(286) + refusal_;
    else if (link.Connected)
        text = Text(285);
    else if (link.ReconnectMode)
        text = Text(284);
    else
        text = Text(283);
    labelStat_->setText(text);
}

void TFMain::ShowSessionBox(int kind, const QString& text, int buttons, std::function<void(int)> answered) {
    if (close_ != TClose::Running) return; // nothing opens once closing has begun
    session_->HoldUnits();
    OpenMessage(this, TBoxKind(kind), text, QMessageBox::StandardButtons(buttons),
                [this, answered = std::move(answered)](QMessageBox::StandardButton b) {
                    if (answered) answered(int(b));
                    session_->ReleaseUnits();
                });
}

void TFMain::OpenRefused(const QString& message) {
    refusal_ = message;
    ShowLinkState();
    ShowSessionBox(int(TBoxKind::Error), message, QMessageBox::Ok, {});
}

void TFMain::SessionOpened() {
    const TSessionState& state = session_->State();
    const QString line = settings_.Login.Line;
    refusal_.clear();
    faceCtl_->SessionChanged(true);
    sound_->PlaySound(settings_.SoundOpen);
    ShowDisplayText(Text(280) + kDisplayTail, 3);
    CreateSessionWindows();
    SetStatusText(0, line);
    UpdateControls();
    terminal_->SessionOpened(); // start batch, lamps, the line's skin
    const TOpenWarning w = ComposeOpenWarning(settings_.Login.Attr, state.Attr, state.ILL, line,
                                              settings_.NotWarnForIL, settings_.FlagNotWarnForIL, &Text);
    if (!w.Show()) return;
    if (w.AskNotAgain)
        ShowSessionBox(int(TBoxKind::Warning), w.Text, QMessageBox::Yes | QMessageBox::No,
                       [this, line](int b) {
                           if (b == QMessageBox::No) settings_.NotWarnForIL = line;
                       });
    else
        ShowSessionBox(int(TBoxKind::Warning), w.Text, QMessageBox::Ok, {});
}

void TFMain::SessionClosed(const QByteArray& reason, bool wait) {
    WriteTrace(QStringLiteral("Close"));
    faceCtl_->SessionChanged(false);
    terminal_->SessionClosed(); // lamps stop, key labels cleared
    SetStatusText(0, QString());
    SetStatusText(1, QString());
    for (QLabel* label : {labelClock_, labelStat_})
        if (label) label->clear();
    ShowDisplayText(Text(281) + kDisplayTail, 3);
    ShowLinkState();
    DestroySessionWindows();
    // At exit the close sound is played to its end by the closing itself.
    if (!wait && close_ == TClose::Running) sound_->PlaySound(settings_.SoundClose);
    UpdateControls();
    const int n = CloseReasonText(reason);
    if (n != 0)
        ShowSessionBox(int(TBoxKind::Warning), n > 0 ? Text(n) : Ansi::ToUnicode(reason), QMessageBox::Ok,
                       {});
}
