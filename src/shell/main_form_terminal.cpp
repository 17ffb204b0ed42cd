// The main form's side of the terminal: the model on the face, the terminal
// elements of the dispatch, sending terminal commands and the face keyboard.
#include "shell/main_form_terminal.h"

#include "face/face_controller.h"
#include "face/skin_set.h"
#include "link/link.h"
#include "link/xml_form.h"
#include "nls/nls.h"
#include "phonebook/phone_book.h"
#include "platform/ini_file.h"
#include "shell/main_form.h"
#include "terminal/request.h"
#include "terminal/request_writer.h"
#include "terminal/terminal_session.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QKeyEvent>
#include <QTimer>

TMainFace::TMainFace(TSkinSet& skins, TSkinFace& face, TSkinLampSink& lamps)
    : skins_(skins), face_(face), lamps_(lamps) {
    for (int& f : frames_) f = -1;
}

void TMainFace::SetStateIcon(int index) {
    stateIcon_ = index;
    face_.SetStateIcon(index);
}

void TMainFace::DrawKeyLamp(int key, int frame) {
    if (key >= 0 && key < kKeys) frames_[key] = frame;
    lamps_.DrawKeyLamp(key, frame);
}

void TMainFace::SetKeyLabel(int key, const QString& text) { skins_.SetLabelTextByCode(600 + key, text, 1001); }

bool TFMain::SendTerminalRequest(const TRequest& request) {
    if (!FXML || !SessionOpen) return false;
    WriteRequest(*FXML, request);
    return FXML->SendRequest();
}

TMainTerminal::TMainTerminal(TFMain* form) : QObject(form), form_(form), iniFile_(form->IniFileName) {
    setObjectName(QStringLiteral("Terminal"));
    Face = new TMainFace(form->FaceCtl->Skins(), form->FaceCtl->Face(), form->FaceCtl->Lamps());
    Session = new TTerminalSession(*Face, *Face, this);
    connect(&form->FaceCtl->Skins(), &TSkinSet::SkinsChanged, this, [this] { FaceRebuilt(); });
    Session->Send = [this](const TRequest& r) { return form_->SendTerminalRequest(r); };
    Session->SetKeyLabel = [this](int i, const QString& text) { Face->SetKeyLabel(i, text); };
    Session->OnOutcome = [this](const TEventOutcome& out) { Outcome(out); };
    Session->View.PhoneBookName = [this](const QString& n, const QString& d, const QString& s) {
        return PhoneBookName(n, d, s);
    };
    Session->ApplySettings(form->Settings);
    {
        const TIniFile ini(iniFile_);
        Session->Pbx.LoadTerminalIni(ini);
    }
    Session->Pbx.SetDefaultName(form->Settings.Lang);
    Face->SetSecondIconList(Session->Pbx.Line.Terminal == 4);
    form->setProperty("TerminalType", int(Session->Pbx.Line.Terminal));
    if (form->Nls)
        connect(form->Nls, &TNLS::LanguageApplied, this, [this] {
            Session->Pbx.SetDefaultName(form_->Settings.Lang);
            Session->RedrawKeyLabels();
        });
    // The default key layouts of the Buttons menu, sent to the exchange.
    const std::pair<QAction*, void (TPBX::*)()> layouts[] = {{form->PopupButtonsDefault, &TPBX::LoadDefaultKeys},
                                                            {form->PopupButtonsReception, &TPBX::LoadDefaultKeys},
                                                            {form->PopupButtonsDirector, &TPBX::LoadDirectorKeys},
                                                            {form->PopupButtonsOperator, &TPBX::LoadOperatorKeys}};
    for (const auto& [item, load] : layouts)
        form->Bind(item, [this, load = load] {
            (Session->Pbx.*load)();
            Session->KeyTableChanged();
        });
    form->Bind(form->PopupButtons->menuAction(), [] {});
}

TMainTerminal::~TMainTerminal() {
    if (FXML && FXML->Link) {
        for (const char* type : TTerminalSession::kTypes) FXML->Link->Handlers.SetHandler(type, nullptr);
        FXML->Link->PbxInfoHandler = nullptr;
    }
    TIniFile ini(iniFile_);
    Session->Pbx.SaveTerminalIni(ini);
    ini.UpdateFile();
    delete Session;
    Session = nullptr;
    delete Face;
}

void TMainTerminal::InstallHandlers(TLink* link) {
    if (!link) return;
    for (const char* type : TTerminalSession::kTypes) {
        const QString name = QString::fromLatin1(type);
        link->Handlers.SetHandler(type, [this, name](const QByteArray& text, const QByteArray& unit) {
            Session->Dispatch(name, text, unit);
        });
    }
    link->PbxInfoHandler = [this](const QByteArray& text, const QByteArray& unit) {
        Session->Dispatch(QStringLiteral("PBXINFO"), text, unit);
    };
}

void TMainTerminal::SessionOpened(int handle, int pos, const QByteArray& lineType) {
    Session->ApplySettings(form_->Settings);
    Session->Opened(handle, pos, form_->Session.ILL, form_->Session.CMD, QString::fromLatin1(lineType));
    form_->setProperty("TerminalType", int(Session->Pbx.Line.Terminal));
    // Opening the line detects its terminal: show that telephone now, not only
    // after a later change (nothing happens when the face already shows it).
    ChooseDetectedSkins();
}

void TMainTerminal::ChooseDetectedSkins() {
    const TLine& line = Session->Pbx.Line;
    form_->ChooseSkins(false, line.Terminal, {line.Ext[0], line.Ext[1], line.Ext[2], line.Ext[3]});
}

void TMainTerminal::SessionClosed() { Session->Closed(); }

void TMainTerminal::FaceRebuilt() {
    Face->SetSecondIconList(Session->Pbx.Line.Terminal == 4);
    Session->FaceRebuilt();
}

void TMainTerminal::Outcome(const TEventOutcome& out) {
    if (out.Call.StateReported) {
        const TCallView& view = Session->View;
        form_->TerminalState = view.CallState;
        form_->SetStatusText(1, view.CallState);
        // The face's timers (state icon blinking) read the line's state from here.
        if (form_->FaceCtl) {
            TFaceCallState& face = form_->FaceCtl->State;
            face.CallState = view.CallState;
            face.CallStatus = view.CallStatus;
            face.FrontsWaiting = view.FrontsWaiting;
        }
    }
    if (out.Call.ShowPhoneBook) QCoreApplication::postEvent(form_, new QEvent(WM_SHOWPHONEBOOK));
    if (out.NewSkin) ChooseDetectedSkins(); // the face is redrawn when the change is complete
    if (out.RedrawKeyLabels) form_->setProperty("TerminalType", int(Session->Pbx.Line.Terminal));
}

QString TMainTerminal::PhoneBookName(const QString& number, const QString& def, const QString& separator) {
    if (!phoneBookTried_) {
        phoneBookTried_ = true;
        const TIniFile ini(iniFile_);
        const QString folder = TPhoneBook::ResolveFolder(
            form_->DataFolder, ini.ReadString(QStringLiteral("Dbf"), QStringLiteral("Home"), QStringLiteral("Dbf")));
        auto book = std::make_unique<TPhoneBook>();
        if (book->OpenTables(folder)) phoneBook_ = std::move(book);
    }
    return phoneBook_ ? phoneBook_->LookupName(number, def, separator) : def;
}



