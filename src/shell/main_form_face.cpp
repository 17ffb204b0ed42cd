// The main form's phone face: the skin slots and the face behaviour over them.
#include "shell/main_form.h"

#include "face/display_clock.h"
#include "face/face_controller.h"
#include "nls/form_translator.h"
#include "nls/nls.h"
#include "platform/folders.h"
#include "platform/ini_file.h"
#include "shell/texts.h"
#include "shell/main_form_terminal.h"
#include "terminal/pbx.h"
#include "terminal/terminal_session.h"
#include "terminal/terminal_commands.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTime>

namespace {

// The main form as the face sees it.
class TMainFaceHost : public QObject, public TFaceHost {
public:
    explicit TMainFaceHost(TFMain* form) : QObject(form), f_(*form) {}

    TTerminalCommands Commands() const override {
        TTerminalCommands c;
        c.SessionOpen = f_.SessionOpen;
        c.Handle = f_.SessionHandle;
        c.CommandRight = f_.Session.CMD;
        c.ToPSTN = f_.Settings.ToPSTN;
        c.Conference = f_.Settings.Conference;
        c.Prefixes = f_.Settings.Prefixes;
        if (f_.Terminal && f_.Terminal->Session) c.CallState = f_.Terminal->Session->View.CallState;
        else if (f_.FaceCtl) c.CallState = f_.FaceCtl->State.CallState;
        return c;
    }
    void Send(const TRequests& requests) override {
        for (const TRequest& r : requests)
            f_.SendTerminalRequest(r);
    }
    void OnOffKeyDown(int code) override { f_.OnOffKeyDown(code); }
    void OnOffKeyUp() override { f_.OnOffKeyUp(); }
    void RunLocal(TFaceLocal action, const QPoint& pos) override {
        switch (action) {
        case TFaceLocal::Close:
            f_.close();
            break;
        case TFaceLocal::HideToTray:
            f_.Hidetotray1Click();
            break;
        case TFaceLocal::Minimise:
            f_.Minimalize1Click();
            break;
        case TFaceLocal::Menu:
            f_.PopupMenu1->popup(pos);
            break;
        case TFaceLocal::Settings:
            if (f_.PopupApplication->isEnabled()) f_.PopupApplication->trigger();
            break;
        case TFaceLocal::TogglePersonal:
            if (f_.PopupPersonal->isEnabled()) f_.PopupPersonal->trigger();
            break;
        case TFaceLocal::ToggleShorts:
            if (f_.PopupShorts->isEnabled()) f_.PopupShorts->trigger();
            break;
        case TFaceLocal::None:
            break;
        }
    }
    int KeyFunction(int key) const override { return KeyFunctionOf ? KeyFunctionOf(key) : -1; }
    void ShowStatus(int mode, const QString& callState) override {
        if (ShowStatusText) ShowStatusText(mode, callState);
    }
    QString LanguageText(int n) const override { return Text(n); }
    // The controller redraws its state icon itself; the new controls need their hints.
    void SkinsChanged() override {
        if (f_.Nls) TranslateHints(*f_.Nls, &f_, true);
    }
    void DisplayLabelClicked(bool) override {} // the phone book search belongs to the phone book
    void ApplyActivation(const TActivation& a) override {
        if (a.showTrayIcon && !f_.TrayIcon1->isVisible()) f_.TrayIcon1->show();
        if (a.minimise) f_.showMinimized();
        if (a.restore) {
            f_.showNormal();
            f_.raise();
            f_.activateWindow();
        }
    }

    // Filled by the terminal model: the key table and the status texts.
    std::function<int(int)> KeyFunctionOf;
    std::function<void(int, const QString&)> ShowStatusText;

private:
    TFMain& f_;
};

// Keys of the face, before the form's own key handling.
class TFaceKeys : public QObject {
public:
    explicit TFaceKeys(TFMain* form) : QObject(form), f_(*form) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !f_.FaceCtl) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const bool down = f_.FaceCtl->FormKeyDown(k);
        const bool press = f_.FaceCtl->FormKeyPress(k);
        return down || press;
    }

private:
    TFMain& f_;
};

// The texts of the display labels survive a skin change.
struct TDisplayTexts {
    QString disp, stat, clock;
};
TDisplayTexts savedTexts;

} // namespace

void TFMain::CreateSkins() {
    auto* host = new TMainFaceHost(this);
    FaceCtl = new TFaceController(this, Face, *host, IniFileName, Folders::InstallFolder(), DataFolder);
    FaceCtl->MainMenu = PopupMenu1; // the key pad comes with the skins (ChooseSkins)
    ImageBg = FaceCtl->Skins().ImageBg(0);
    installEventFilter(new TFaceKeys(this));
    TSkinSet& skins = FaceCtl->Skins();
    connect(skins.Slot(0), &TSkin::Unloading, this, [this] { LabelDISP = LabelSTAT = LabelCLOCK = nullptr; });
    connect(skins.Slot(0), &TSkin::Loaded, this, [this] {
        auto named = [this](const char* name) {
            return qobject_cast<QLabel*>(FaceCtl->Skins().Slot(0)->Control(QLatin1String(name)));
        };
        LabelDISP = named("LabelDISP");
        LabelSTAT = named("LabelSTAT");
        LabelCLOCK = named("LabelCLOCK");
        if (LabelDISP) LabelDISP->setText(savedTexts.disp);
        if (LabelSTAT) LabelSTAT->setText(savedTexts.stat);
        if (LabelCLOCK) LabelCLOCK->setText(savedTexts.clock);
    });
    for (int i = 0; i < TSkin::SlotCount; ++i)
        connect(skins.Slot(i), &TSkin::PictureError, this, [this](const QString& error) {
            WriteTrace(QStringLiteral("Skin: ") + error);
            qWarning("Lindar: %s", qPrintable(error));
        });
    connect(&skins, &TSkinSet::DisplayOnly, this, [this] {
        if (Session.LineType.contains("ILL")) return;
        savedTexts.disp = Text(282);
        ClockTag = 50;
    });
}

void TFMain::ChooseSkins(bool force, int terminal, const std::array<int, 4>& modules) {
    if (!FaceCtl) return;
    if (LabelDISP) LabelDISP->clear();
    savedTexts = {QString(), LabelSTAT ? LabelSTAT->text() : QString(),
                  LabelCLOCK ? LabelCLOCK->text() : QString()};
    TSkinSet& skins = FaceCtl->Skins();
    skins.LoadingText = Text(292);
    for (int i = 0; i < 12; ++i)
        FaceCtl->KeyPad[size_t(i)] = Settings.KeyPad[i];
    FaceCtl->DblClick = Settings.DblClick;
    skins.ChooseSkins(terminal, modules, Settings.Option(OptOnlyDisplay), force);
}

void TFMain::ChooseSkins(bool force) {
    // The terminal model read the line's section of the INI file when it started.
    const TLine& line = Terminal->Session->Pbx.Line;
    ChooseSkins(force, line.Terminal, {line.Ext[0], line.Ext[1], line.Ext[2], line.Ext[3]});
}

void TFMain::FaceRedisplay() {
    if (!FaceCtl) return;
    if (Nls) TranslateHints(*Nls, this, true);
    FaceCtl->Redisplay();
}

void TFMain::ShowPhoneBookMessage() {
    // The phone book window shows itself for the ringing number once it exists.
}

void TFMain::FaceClockTimer() {
    const TClockTick t = ClockTick(ClockTag, SessionOpen, QTime::currentTime());
    if (t.clearDisplay && LabelDISP) LabelDISP->clear();
    if (t.showClock && LabelCLOCK) LabelCLOCK->setText(t.clock);
}

void TFMain::FaceSessionChanged() {
    if (FaceCtl) FaceCtl->SessionChanged(SessionOpen);
}

void TFMain::SaveSkins() {
    if (FaceCtl) FaceCtl->Skins().SaveAll();
}
