// The main form's side of the call popup: its texts and buttons follow the
// terminal's call view and the session, the window activation shows and
// hides it, and its buttons become terminal commands. Where the window system
// does not let a program place its windows, a desktop notification stands in.
#include "face/desktop_notifier.h"
#include "face/face_controller.h"
#include "link/session.h"
#include "nls/nls.h"
#include "platform/code_page.h"
#include "shell/main_form.h"
#include "shell/main_form_terminal.h"
#include "shell/tray_info_form.h"
#include "terminal/terminal_session.h"

#include <QDBusConnection>
#include <QGuiApplication>

void TFMain::CreateTrayPopup() {
    trayInfo_ = new TFTrayInfo(); // a window of its own: a minimised main form leaves it shown
    if (PopupAsNotification(QGuiApplication::platformName())) {
        notifier_ = new TDesktopNotifier(QDBusConnection::sessionBus(), this);
        connect(notifier_, &TDesktopNotifier::actionInvoked, this, [this](const QString& key) {
            using A = TFTrayInfo::TAction;
            if (!trayInfo_) return;
            if (key == kTrayActionAnswer) trayInfo_->Act(A::Answer);
            if (key == kTrayActionRefuse) trayInfo_->Act(A::Refuse);
            if (key == kTrayActionEnd) trayInfo_->Act(A::End);
            if (key == kTrayActionRestore) trayInfo_->Act(A::Restore);
            if (key == kTrayActionPhoneBook) trayInfo_->Act(A::PhoneBook);
        });
    }
    auto send = [this](auto build) {
        TTerminalSession& term = *terminal_->Session;
        term.SendAll(build(term.Commands));
    };
    connect(trayInfo_, &TFTrayInfo::answerRequested, this, [send] {
        send([](const TTerminalCommands& c) { return c.SendSpeakerText(QStringLiteral("1")); });
    });
    connect(trayInfo_, &TFTrayInfo::refuseRequested, this,
            [send] { send([](const TTerminalCommands& c) { return c.SendCancel(); }); });
    connect(trayInfo_, &TFTrayInfo::endRequested, this, [send] {
        send([](const TTerminalCommands& c) { return c.SendSpeakerText(QStringLiteral("0")); });
    });
    connect(trayInfo_, &TFTrayInfo::restoreRequested, this, [this] {
        BringUp();
        HideTrayPopup();
    });
    // The phone book window joins phoneBookRequested and displayDoubleClicked
    // (main_form_phonebook.cpp); without it the button is off.

    faceCtl_->Face().TrayLabelText = [this](const QString& name, const QString& text) {
        if (trayInfo_) trayInfo_->SetLabelText(name, text);
        if (notifier_ && notifier_->Shown()) ShowTrayNotification();
    };
    connect(session_, &TSession::pbxModel, this,
            [this](const QByteArray& pbx) { SetTrayCaption(Ansi::ToUnicode(pbx)); });
    connect(session_, &TSession::opened, this, &TFMain::UpdateTrayButtons);
    connect(session_, &TSession::closed, this, [this] {
        UpdateTrayButtons();
        HideTrayPopup(); // no call to answer or end any more
    });
    connect(terminal_->Session, &TTerminalSession::callStateChanged, this, &TFMain::UpdateTrayButtons);
    connect(nls_, &TNLS::LanguageApplied, trayInfo_, [this] {
        trayInfo_->Retranslate();
        UpdateTrayButtons();
    });
    UpdateTrayButtons();
}

void TFMain::DestroyTrayPopup() {
    if (notifier_) notifier_->Close();
    delete trayInfo_.data();
}

TFTrayInfo* TFMain::TrayInfo() const {
    return trayInfo_;
}

void TFMain::SetTrayCaption(const QString& model) {
    if (trayInfo_) trayInfo_->SetTrayCaption(model);
}

void TFMain::UpdateTrayButtons() {
    if (!trayInfo_) return;
    const TSessionState& state = session_->State();
    const TTerminalSession& term = *terminal_->Session;
    TTrayButtonInput in;
    in.lineAllowed = session_->IsOpen() && !state.ILL;
    in.inCall = term.View.CallState == u"CAL";
    in.localDbf = settings_.Option(OptLocalDBF);
    in.commandsAllowed = term.Commands.Allowed();
    in.phoneBookHandler = trayInfo_->PhoneBookConnected();
    trayInfo_->UpdateTrayButtons(TrayButtons(in));
    if (notifier_ && notifier_->Shown()) ShowTrayNotification();
}

void TFMain::ShowTrayNotification() {
    notifier_->Show(TrayNotification(trayInfo_->Texts(), trayInfo_->Buttons(), trayInfo_->ActionLabels()));
}

void TFMain::ShowTrayPopup() {
    if (!trayInfo_) return;
    UpdateTrayButtons();
    if (notifier_) {
        ShowTrayNotification();
        return;
    }
    // On the screen that holds the phone face, without taking the keyboard.
    trayInfo_->SlideIn(screen());
}

void TFMain::HideTrayPopup() {
    if (notifier_) notifier_->Close();
    if (trayInfo_) trayInfo_->SlideOut();
}
