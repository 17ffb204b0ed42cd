// The main form's side of the record windows.
#include "shell/main_form_records.h"

#include "face/face_controller.h"
#include "link/dispatch_table.h"
#include "link/link.h"
#include "link/session.h"
#include "nls/nls.h"
#include "phonebook/phone_book.h"
#include "phonebook_ui/dbf_form.h"
#include "platform/ini_file.h"
#include "records/list_filter.h"
#include "records/record_list.h"
#include "records/record_window.h"
#include "records_ui/record_forms.h"
#include "shell/main_form.h"
#include "shell/main_form_phonebook.h"
#include "shell/main_form_recordings.h"
#include "shell/main_form_terminal.h"
#include "terminal/terminal_session.h"

#include <QAction>
#include <QEvent>
#include <QTimer>
#include <QToolButton>

// One window with its list, its rules and its subscription.
struct TMainRecords::TPart {
    std::unique_ptr<TRecordList> List;
    std::unique_ptr<TRecordWindow> Rules;
    QPointer<TFRecords> Window;
    int Subscription = 0;
};

TMainRecords::TMainRecords(TFMain* form) : QObject(form), form_(form) {
    setObjectName(QStringLiteral("Records"));
    for (QAction* a : {form->historyItem_, form->mainHistory_})
        form->Bind(a, [this] { Toggle(hist_); });
    for (QAction* a : {form->accountsItem_, form->mainAccounts_})
        form->Bind(a, [this] { Toggle(acc_); });
    for (QAction* a : {form->logItem_, form->mainLog_})
        form->Bind(a, [this] { Toggle(log_); });
    connect(&form->Nls(), &TNLS::LanguageApplied, this, [this] {
        for (TPart* p : std::as_const(parts_))
            if (p->Window) p->Window->Translate();
    });
}

TMainRecordings* TMainRecords::Recordings() const {
    return recordings_.data();
}

TMainRecords::~TMainRecords() {
    DestroyWindows();
}

TMainRecords::TPart* TMainRecords::Make(int kind) {
    auto* part = new TPart;
    TSession& session = form_->Session();
    TLink* link = &session.Link();
    part->List = std::make_unique<TRecordList>(TRecordList::TKind(kind), [link](const TListRequest& r) {
        WriteListRequest(*link, r);
        link->SendRequest();
    });
    part->List->SetHandle(session.Handle());
    part->List->SetLastTop(form_->Settings().LastTop);
    const TSessionState& state = session.State();
    part->Rules = std::make_unique<TRecordWindow>(*part->List, state.OpenedLine, state.CMD, state.Version);
    TRecordWindow& rules = *part->Rules;
    if (form_->Settings().Option(OptLocalDBF)) {
        TPhoneBook* book = &form_->Terminal().PhoneBook();
        rules.LookupName = [book](const QString& n) {
            return book->LookupName(n, QString(), QStringLiteral("("));
        };
    }
    const TPBX* pbx = &form_->Terminal().Session->Pbx;
    rules.IsInternalNumber = [pbx](const QString& n) {
        for (int i = 0; i < pbx->PortCount; ++i)
            if (pbx->Ports[size_t(i)].Port.startsWith(QStringLiteral("IL")) && pbx->Ports[size_t(i)].Num == n)
                return true;
        return false;
    };
    rules.ReadSettings(TIniFile(form_->IniFileName()));
    TRecordList* list = part->List.get();
    part->Subscription = session.Link().Handlers.Subscribe(
        TRecordList::TypeOf(TRecordList::TKind(kind)),
        [list](const QByteArray& text, const QByteArray&) { list->ProcessListAnswer(text); });
    parts_ << part;
    return part;
}

void TMainRecords::Connect(TFRecords* window) {
    TTerminalSession* term = form_->Terminal().Session;
    connect(window, &TFRecords::dialRequested, this,
            [term](const QString& n, QChar kind) { term->SendAll(term->Commands.Dial(n, kind)); });
    connect(window, &TFRecords::speakerRequested, this,
            [term] { term->SendAll(term->Commands.SendSpeakerText(QString())); });
    connect(window, &TFRecords::phoneBookRequested, this, [this](const QString& number, bool show) {
        TMainPhoneBook* book = form_->phoneBookUi_;
        if (!book || !form_->Settings().Option(OptLocalDBF)) return;
        // A click finds the number; a double click shows the phone book there,
        // or asks whom a number it lacks belongs to.
        if (show) book->Show();
        book->Window->LocateNumber(number, show);
    });
    TFaceController* face = &form_->Face();
    window->FaceKeys = [face](QKeyEvent* k) {
        const bool down = face->FormKeyDown(k);
        const bool press = face->FormKeyPress(k);
        return down || press;
    };
    window->installEventFilter(this);
}

void TMainRecords::CreateWindows() {
    for (int kind : {TRecordList::Hist, TRecordList::Acc, TRecordList::Log})
        CreateWindow(kind);
}

void TMainRecords::CreateWindow(int kind) {
    TFRecords* window = nullptr;
    QToolButton* button = nullptr;
    TPart* p = nullptr;
    switch (TRecordList::TKind(kind)) {
    case TRecordList::Hist:
        if (hist_) return;
        p = Make(kind);
        window = hist_ = new TFHist(*p->Rules, form_);
        recordings_ = new TMainRecordings(*hist_, *p->List, form_->IniFileName(), form_->DataFolder(),
                                          TListFilter::IsVersionTwo(form_->Session().State().Version));
        button = form_->historyButton_;
        break;
    case TRecordList::Acc:
        if (acc_) return;
        p = Make(kind);
        window = acc_ = new TFAcc(*p->Rules, form_);
        button = form_->accountsButton_;
        break;
    case TRecordList::Log:
        if (log_) return;
        p = Make(kind);
        window = log_ = new TFLog(*p->Rules, form_);
        button = form_->logButton_;
        break;
    }
    p->Window = window;
    form_->buttonWindows_[button] = window;
    Connect(window);
    QTimer::singleShot(0, window, [rules = p->Rules.get()] { rules->RequestSelection(); });
    form_->UpdateControls();
}

void TMainRecords::DestroyWindows() {
    if (parts_.isEmpty()) return;
    {
        // A settings file that could not be read is never written over.
        TIniFile ini(form_->IniFileName());
        const bool readable = ini.ReadError().isEmpty();
        for (TPart* p : std::as_const(parts_))
            if (p->Window && readable) p->Window->WriteSettings(ini);
        if (readable) ini.UpdateFile();
    }
    TDispatchTable& dispatch = form_->Session().Link().Handlers;
    for (TPart* p : std::as_const(parts_)) {
        dispatch.Unsubscribe(p->Subscription);
        delete p->Window.data();
        delete p;
    }
    parts_.clear();
    form_->UpdateControls();
}

void TMainRecords::Toggle(QWidget* window) {
    if (!window) return;
    window->setVisible(!window->isVisible());
    if (window->isVisible()) window->raise();
    form_->UpdateControls();
}

bool TMainRecords::eventFilter(QObject* watched, QEvent* event) {
    // The buttons and menu items follow the windows however they are shown or closed.
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) form_->UpdateControls();
    return QObject::eventFilter(watched, event);
}
