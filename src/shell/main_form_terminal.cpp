// The main form's side of the terminal: the model on the face, the terminal
// elements of the dispatch and sending terminal requests.
#include "shell/main_form_terminal.h"

#include "face/face_controller.h"
#include "face/skin_set.h"
#include "link/session.h"
#include "nls/nls.h"
#include "phonebook/phone_book.h"
#include "platform/ini_file.h"
#include "shell/main_form.h"
#include "shell/main_form_directory.h"
#include "terminal/pbx.h"
#include "terminal/request.h"
#include "terminal/request_writer.h"
#include "terminal/terminal_session.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

TMainFace::TMainFace(TSkinSet& skins, TSkinFace& face, TSkinLampSink& lamps)
    : skins_(skins), face_(face), lamps_(lamps) {
    for (int& f : frames_)
        f = -1;
}

void TMainFace::SetStateIcon(int index) {
    stateIcon_ = index;
    face_.SetStateIcon(index);
}

void TMainFace::DrawKeyLamp(int key, int frame) {
    if (key >= 0 && key < kKeys) frames_[key] = frame;
    lamps_.DrawKeyLamp(key, frame);
}

void TMainFace::SetKeyLabel(int key, const QString& text) {
    skins_.SetLabelTextByCode(600 + key, text, 1001);
}

TMainTerminal::TMainTerminal(TFMain* form) : QObject(form), form_(form), iniFile_(form->IniFileName()) {
    setObjectName(QStringLiteral("Terminal"));
    TFaceController& faceCtl = form->Face();
    Face = new TMainFace(faceCtl.Skins(), faceCtl.Face(), faceCtl.Lamps());
    Session = new TTerminalSession(*Face, *Face, *this, this);
    faceCtl.Attach(Session->View, Session->Pbx.Line);
    connect(&faceCtl.Skins(), &TSkinSet::SkinsChanged, this, [this] { FaceRebuilt(); });
    connect(Session, &TTerminalSession::elementApplied, this, &TMainTerminal::ElementApplied);
    connect(Session, &TTerminalSession::callStateChanged, form, &TFMain::CallStateChanged);
    Session->ApplySettings(form->Settings().TerminalSettings());
    {
        const TIniFile ini(iniFile_);
        Session->Pbx.LoadTerminalIni(ini);
    }
    Session->Pbx.SetDefaultName(form->Settings().Lang);
    Face->SetSecondIconList(Session->Pbx.Line.Terminal == 4);
    connect(&form->Nls(), &TNLS::LanguageApplied, this, [this] {
        Session->Pbx.SetDefaultName(form_->Settings().Lang);
        Session->RedrawKeyLabels();
        // The status line speaks the new language at once, not at the next event.
        if (Session->Commands.SessionOpen) Session->View.ShowStatus(Session->View.StatusMode, QString());
    });
    // The terminal elements of the dispatch, and the model part of PBXINFO.
    TLink& link = form->Session().Link();
    for (const char* type : TTerminalSession::kTypes) {
        const QString name = QString::fromLatin1(type);
        link.Handlers.SetHandler(type, [this, name](const QByteArray& text, const QByteArray& unit) {
            Session->Dispatch(name, text, unit);
        });
    }
    link.PbxInfoHandler = [this](const QByteArray& text, const QByteArray& unit) {
        Session->Dispatch(QStringLiteral("PBXINFO"), text, unit);
    };
    // The default key layouts of the Buttons menu, sent to the exchange.
    const std::pair<QAction*, void (TPBX::*)()> layouts[] = {
        {form->buttonsDefaultItem_, &TPBX::LoadDefaultKeys},
        {form->buttonsReceptionItem_, &TPBX::LoadDefaultKeys},
        {form->buttonsDirectorItem_, &TPBX::LoadDirectorKeys},
        {form->buttonsOperatorItem_, &TPBX::LoadOperatorKeys}};
    for (const auto& [item, load] : layouts)
        form->Bind(item, [this, load = load] {
            // The layout is built over the line's settings as the exchange gave them.
            if (!Session->CanWriteLineSettings()) return;
            (Session->Pbx.*load)();
            Session->KeyTableChanged();
        });
    form->Bind(form->buttonsMenu_->menuAction(), [] {});
}

TMainTerminal::~TMainTerminal() {
    TLink& link = form_->Session().Link();
    for (const char* type : TTerminalSession::kTypes)
        link.Handlers.SetHandler(type, nullptr);
    link.PbxInfoHandler = nullptr;
    TIniFile ini(iniFile_);
    Session->Pbx.SaveTerminalIni(ini);
    ini.UpdateFile();
    delete Session;
    Session = nullptr;
    delete Face;
}

bool TMainTerminal::SendRequest(const TRequest& request) {
    TSession& session = form_->Session();
    if (!session.IsOpen()) return false;
    TLink& link = session.Link();
    WriteRequest(link, request);
    return link.SendRequest();
}

void TMainTerminal::SetKeyLabel(int key, const QString& text) {
    Face->SetKeyLabel(key, text);
}

void TMainTerminal::SessionOpened() {
    const TSession& session = form_->Session();
    const TSessionState& state = session.State();
    Session->ApplySettings(form_->Settings().TerminalSettings());
    Session->Opened(session.Handle(), state.Pos, state.ILL, state.CMD, QString::fromLatin1(state.LineType));
    // Opening the line detects its terminal: show that telephone now, not only
    // after a later change (nothing happens when the face already shows it).
    ChooseDetectedSkins();
}

void TMainTerminal::ChooseDetectedSkins() {
    const TLine& line = Session->Pbx.Line;
    form_->ChooseSkins(false, line.Terminal, {line.Ext[0], line.Ext[1], line.Ext[2], line.Ext[3]});
}

void TMainTerminal::SessionClosed() {
    Session->Closed();
    // The face keeps nothing of the closed session's keys.
    Face->SetLabelText(QStringLiteral("LabelKEYS"), QString());
    for (int key = 0; key < TMainFace::kKeys; ++key)
        Face->SetKeyLabel(key, QString());
}

void TMainTerminal::FaceRebuilt() {
    Face->SetSecondIconList(Session->Pbx.Line.Terminal == 4);
    Session->FaceRebuilt();
}

void TMainTerminal::ElementApplied(const TEventOutcome& out) {
    if (out.Call.ShowPhoneBook) QCoreApplication::postEvent(form_, new QEvent(WM_SHOWPHONEBOOK));
    if (out.NewSkin) ChooseDetectedSkins(); // the face is redrawn when the change is complete
    if (out.RedrawKeyLabels) form_->UpdateControls();
}

TPhoneBook& TMainTerminal::PhoneBook() {
    if (!phoneBook_) {
        // Opened and indexed off the GUI thread; a caller named before that
        // gets the name once the index is ready.
        const TIniFile ini(iniFile_);
        const QString folder = TPhoneBook::ResolveFolder(
            form_->DataFolder(),
            ini.ReadString(QStringLiteral("Dbf"), QStringLiteral("Home"), QStringLiteral("Dbf")));
        phoneBook_ = std::make_unique<TPhoneBook>();
        connect(phoneBook_.get(), &TPhoneBook::Opened, this, [this](bool ok) {
            if (ok)
                Session->View.NameShownParty();
            else
                form_->WriteTrace(QStringLiteral("Phone book: ") + phoneBook_->OpenError());
        });
        connect(phoneBook_.get(), &TPhoneBook::IndexReady, this, [this] { Session->View.NameShownParty(); });
        phoneBook_->OpenTablesInBackground(folder);
    }
    return *phoneBook_;
}

QString TMainTerminal::PhoneBookName(const QString& number, const QString& def, const QString& separator) {
    TPhoneBook& book = PhoneBook();
    const QString name = book.TablesOpen() ? book.LookupName(number, def, separator) : def;
    // A caller neither the phone book nor the exchange names: the company directory's name, once it answered.
    if (name == def && form_->directory_ && (Session->Pbx.IsUnnamed(def) || TPBX::IsDefaultName(def)))
        if (const std::optional<QString> found = form_->directory_->Name(number); found && !found->isEmpty())
            return *found;
    return name;
}
