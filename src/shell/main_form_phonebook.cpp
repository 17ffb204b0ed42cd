// The main form's side of the phone book: its window over the terminal's one
// phone book, the calls it makes, and the face's ways into it.
#include "shell/main_form_phonebook.h"

#include "common/message_box.h"
#include "common/texts.h"
#include "face/face_controller.h"
#include "link/session.h"
#include "nls/nls.h"
#include "phonebook_ui/dbf_form.h"
#include "phonebook_ui/phone_book_browser.h"
#include "platform/ini_file.h"
#include "shell/main_form.h"
#include "shell/main_form_terminal.h"
#include "shell/tray_info_form.h"
#include "terminal/terminal_session.h"

#include <QAction>
#include <QToolButton>

TMainPhoneBook::TMainPhoneBook(TFMain* form) : QObject(form), form_(*form) {
    setObjectName(QStringLiteral("PhoneBook"));
    TPhoneBook& book = form->Terminal().PhoneBook();
    TNLS* nls = &form->Nls();
    book.SortKey = [nls](const QString& text) { return nls->SortKey(text); };
    Browser = new TPhoneBookBrowser(book, this);
    Window = new TFDbf(*Browser, TPhoneBook::CfgsFolder(form->DataFolder()), form);
    {
        const TIniFile ini(form->IniFileName());
        Window->ReadDbfSettings(ini);
        iniReadable_ = ini.ReadError().isEmpty();
    }
    TPhoneBook::MakeFolders(form->DataFolder(), Window->Home);
    Browser->NotifyCallState(QString());
    if (book.TablesOpen()) TablesOpened(true);
    connect(&book, &TPhoneBook::Opened, this, &TMainPhoneBook::TablesOpened);

    // The calls of the window go out as the face's do.
    TTerminalSession* term = form->Terminal().Session;
    connect(Window, &TFDbf::DialRequested, this,
            [term](const QString& n, QChar kind) { term->SendAll(term->Commands.Dial(n, kind)); });
    connect(Window, &TFDbf::TransferRequested, this,
            [term](const QString& n, QChar kind) { term->SendAll(term->Commands.TransferTo(n, kind)); });
    connect(Window, &TFDbf::ConferenceRequested, this,
            [term](const QString& n) { term->SendAll(term->Commands.ConferenceAdd(n)); });
    connect(Window, &TFDbf::HangUpRequested, this,
            [term] { term->SendAll(term->Commands.SendSpeakerText(QString())); });
    TFaceController* face = &form->Face();
    Window->FaceKeys = [face](QKeyEvent* k) {
        const bool down = face->FormKeyDown(k);
        const bool press = face->FormKeyPress(k);
        return down || press;
    };
    connect(term, &TTerminalSession::callStateChanged, this,
            [this, term] { Browser->NotifyCallState(term->View.CallState); });
    TSession* session = &form->Session();
    connect(session, &TSession::opened, this,
            [this, session] { Browser->SetLineRight(session->Handle(), session->State().CMD); });
    connect(session, &TSession::closed, this, [this] {
        Browser->SetLineRight(-1, false);
        Browser->NotifyCallState(QString());
    });
    connect(nls, &TNLS::LanguageApplied, this, [this, nls](bool startup) {
        // Another language sorts by other keys.
        const bool resort = !startup && !language_.isEmpty() && language_ != nls->Code();
        language_ = nls->Code();
        Window->Retranslate(resort);
    });
    connect(Window, &TFDbf::visibilityChanged, form, &TFMain::UpdateControls);
}

TMainPhoneBook::~TMainPhoneBook() {
    // A settings file that could not be read is never written over.
    TIniFile ini(form_.IniFileName());
    if (iniReadable_ && ini.ReadError().isEmpty()) {
        Window->WriteDbfSettings(ini);
        ini.UpdateFile();
    }
    delete Window;
}

void TMainPhoneBook::TablesOpened(bool ok) {
    TPhoneBook& book = Browser->Book();
    if (!ok) {
        // Told once a run, in words; the phone book button stays disabled.
        if (!std::exchange(told_, true))
            OpenMessage(&form_, TBoxKind::Warning, Text(8202) + QStringLiteral("\n\n") + book.OpenError());
    } else if (!book.Damage().isEmpty() && !std::exchange(told_, true)) {
        OpenMessage(&form_, TBoxKind::Warning, Text(8203) + QStringLiteral("\n\n") + book.Damage());
    }
    Browser->TablesOpened();
    form_.SetPhoneBookOpened(ok);
}

void TMainPhoneBook::Toggle() {
    Window->setVisible(!Window->isVisible());
    if (Window->isVisible()) {
        Window->raise();
        Window->activateWindow();
    }
}

void TMainPhoneBook::Show() {
    Window->show();
    Window->raise();
    Window->activateWindow();
}

void TFMain::CreatePhoneBook() {
    phoneBookUi_ = new TMainPhoneBook(this);
    buttonWindows_.insert(phoneBookButton_, phoneBookUi_->Window);
    for (QAction* a : {mainPhoneBook_, phoneBookItem_})
        Bind(a, [this] { phoneBookUi_->Toggle(); });
    // The call popup's phone book button and display.
    if (TFTrayInfo* popup = TrayInfo()) {
        connect(popup, &TFTrayInfo::phoneBookRequested, this,
                [this] { ShowPhoneBook(terminal_->Session->View.ShownNumber); });
        connect(popup, &TFTrayInfo::displayDoubleClicked, this, [this] { DisplayClicked(true); });
        UpdateTrayButtons();
    }
}

void TFMain::HidePhoneBook() {
    if (phoneBookUi_) phoneBookUi_->Window->hide();
}

void TFMain::SetPhoneBookOpened(bool open) {
    phoneBookOpened_ = open;
    UpdateControls();
}

TFDbf* TFMain::PhoneBookWindow() const {
    return phoneBookUi_ ? phoneBookUi_->Window : nullptr;
}

void TFMain::ShowPhoneBook(const QString& number) {
    if (!phoneBookUi_ || !settings_.Option(OptLocalDBF)) return;
    phoneBookUi_->Show();
    const int page = settings_.ActInDbf;
    phoneBookUi_->Window->LocateNumber(number, false,
                                       [this, page](bool) { phoneBookUi_->Window->ShowPage(page); });
}

void TFMain::DisplayClicked(bool show) {
    if (!phoneBookUi_ || !settings_.Option(OptLocalDBF)) return;
    const QString number = terminal_->Session->View.ShownNumber;
    if (show) phoneBookUi_->Show();
    phoneBookUi_->Window->LocateNumber(number, show);
}
