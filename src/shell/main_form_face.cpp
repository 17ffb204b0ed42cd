// The main form's phone face: the skin slots and the face behaviour over them.
#include "shell/main_form.h"

#include "common/message_box.h"
#include "common/texts.h"
#include "face/display_clock.h"
#include "face/face_controller.h"
#include "link/session.h"
#include "nls/form_translator.h"
#include "nls/nls.h"
#include "platform/folders.h"
#include "shell/main_form_terminal.h"
#include "terminal/pbx.h"
#include "terminal/terminal_commands.h"
#include "terminal/terminal_session.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTime>

// The main form as the face sees it.
class TMainFaceHost : public QObject, public TFaceHost {
public:
    explicit TMainFaceHost(TFMain* form) : QObject(form), f_(*form) {}

    TTerminalCommands Commands() const override { return f_.terminal_->Session->Commands; }
    void Send(const TRequests& requests) override { f_.terminal_->Session->SendAll(requests); }
    void OnOffKeyDown(int code) override { f_.session_->OnOffKeyDown(code, f_.settings_.OnOff); }
    void OnOffKeyUp() override { f_.session_->OnOffKeyUp(); }
    void RunLocal(TFaceLocal action, const QPoint& pos) override {
        auto trigger = [](QAction* item) {
            if (item->isEnabled()) item->trigger();
        };
        switch (action) {
        case TFaceLocal::Close:
            f_.close();
            break;
        case TFaceLocal::HideToTray:
            f_.HideToTray();
            break;
        case TFaceLocal::Minimise:
            f_.MinimiseByUser();
            break;
        case TFaceLocal::Menu:
            f_.popupMenu_->popup(pos);
            break;
        case TFaceLocal::Settings:
            trigger(f_.applicationItem_);
            break;
        case TFaceLocal::TogglePersonal: // sends nothing while the window does not exist
            trigger(f_.personalsItem_);
            break;
        case TFaceLocal::ToggleShorts:
            trigger(f_.shortsItem_);
            break;
        case TFaceLocal::None:
            break;
        }
    }
    int KeyFunction(int key) const override {
        const TLine& line = f_.terminal_->Session->Pbx.Line;
        return key >= 0 && key < line.KeyCount ? line.KeyCode(key) : -1;
    }
    void ShowStatus(int mode, const QString& callState) override {
        f_.terminal_->Session->View.ShowStatus(mode, callState);
    }
    QString LanguageText(int n) const override { return Text(n); }
    // The controller redraws its state icon itself; the new controls need their hints.
    void SkinsChanged() override { TranslateHints(*f_.nls_, &f_, true); }
    void DisplayLabelClicked(bool show) override { f_.DisplayClicked(show); }
    void ApplyActivation(const TActivation& a) override {
        if (a.hidePhoneBook) f_.HidePhoneBook();
        if (a.hideTrayPopup) f_.HideTrayPopup();
        if (a.showTrayIcon && !f_.trayIcon_->isVisible()) f_.trayIcon_->show();
        if (a.minimise) f_.showMinimized();
        if (a.restore) {
            f_.showNormal();
            f_.raise();
            f_.activateWindow();
        }
        if (a.showTrayPopup) f_.ShowTrayPopup();
    }

private:
    TFMain& f_;
};

namespace {

// Keys of the face, before the form's own key handling.
class TFaceKeys : public QObject {
public:
    TFaceKeys(TFMain* form, TFaceController& face) : QObject(form), face_(face) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const bool down = face_.FormKeyDown(k);
        const bool press = face_.FormKeyPress(k);
        return down || press;
    }

private:
    TFaceController& face_;
};

} // namespace

void TFMain::CreateSkins() {
    faceHost_ = new TMainFaceHost(this);
    faceCtl_ =
        new TFaceController(this, face_, *faceHost_, iniFileName_, Folders::InstallFolder(), dataFolder_);
    faceCtl_->MainMenu = popupMenu_; // the key pad comes with the skins (ChooseSkins)
    imageBg_ = faceCtl_->Skins().ImageBg(0);
    installEventFilter(new TFaceKeys(this, *faceCtl_));
    TSkinSet& skins = faceCtl_->Skins();
    connect(skins.Slot(0), &TSkin::Unloading, this,
            [this] { labelDisp_ = labelStat_ = labelClock_ = nullptr; });
    connect(skins.Slot(0), &TSkin::Loaded, this, [this] {
        auto named = [this](const char* name) {
            return qobject_cast<QLabel*>(faceCtl_->Skins().Slot(0)->Control(QLatin1String(name)));
        };
        labelDisp_ = named("LabelDISP");
        labelStat_ = named("LabelSTAT");
        labelClock_ = named("LabelCLOCK");
        if (labelDisp_) labelDisp_->setText(savedTexts_.disp);
        if (labelStat_) labelStat_->setText(savedTexts_.stat);
        if (labelClock_) labelClock_->setText(savedTexts_.clock);
    });
    for (int i = 0; i < TSkin::SlotCount; ++i)
        connect(skins.Slot(i), &TSkin::PictureError, this, [this](const QString& error) {
            WriteTrace(QStringLiteral("Skin: ") + error);
            qWarning("Lindar: %s", qPrintable(error));
            // The user hears of it once a run, in words: which picture and why.
            if (std::exchange(skinErrorShown_, true) || close_ != TClose::Running) return;
            OpenMessage(this, TBoxKind::Warning, Text(295) + QStringLiteral("\n\n") + error);
        });
    // A face without its telephone picture is an empty strip: say where none was found.
    connect(&skins, &TSkinSet::SkinsChanged, this, [this] {
        if (!imageBg_ || !imageBg_->pixmap().isNull() || std::exchange(skinErrorShown_, true) ||
            close_ != TClose::Running)
            return;
        OpenMessage(this, TBoxKind::Warning,
                    Text(298) + QStringLiteral("\n\n") + Folders::InstallFolder() + QStringLiteral("Skins/"));
    });
    connect(&skins, &TSkinSet::DisplayOnly, this, [this] {
        if (session_ && session_->State().ILL) return;
        savedTexts_.disp = Text(282);
        clockTicks_ = 50;
    });
}

void TFMain::ChooseSkins(bool force, int terminal, const std::array<int, 4>& modules) {
    // The texts of the display labels survive a skin change; the display starts empty.
    if (labelDisp_) labelDisp_->clear();
    savedTexts_ = {QString(), labelStat_ ? labelStat_->text() : QString(),
                   labelClock_ ? labelClock_->text() : QString()};
    TSkinSet& skins = faceCtl_->Skins();
    skins.LoadingText = Text(292);
    for (int i = 0; i < 12; ++i)
        faceCtl_->KeyPad[size_t(i)] = settings_.KeyPad[i];
    faceCtl_->DblClick = settings_.DblClick;
    skins.ChooseSkins(terminal, modules, settings_.Option(OptOnlyDisplay), force);
}

void TFMain::ChooseSkins(bool force) {
    // The terminal model read the line's section of the INI file when it started.
    const TLine& line = terminal_->Session->Pbx.Line;
    ChooseSkins(force, line.Terminal, {line.Ext[0], line.Ext[1], line.Ext[2], line.Ext[3]});
}

void TFMain::ClockTick() {
    const bool open = session_ && session_->IsOpen();
    const TClockTick t = ::ClockTick(clockTicks_, open, QTime::currentTime());
    if (t.clearDisplay && labelDisp_) {
        labelDisp_->clear();
        // Logged in and nothing from the exchange on the display yet: the line.
        const TTerminalSession* term = terminal_ ? terminal_->Session : nullptr;
        const TPortDesc* own = term ? term->Pbx.OwnPortDesc() : nullptr;
        if (open && own && term->View.ShownNumber.isEmpty() &&
            (term->View.CallState.isEmpty() || term->View.CallState == u"REL"))
            labelDisp_->setText(QString(own->Num + u' ' + own->Name).trimmed());
    }
    if (t.showClock && labelClock_) labelClock_->setText(t.clock);
}

void TFMain::CallStateChanged(const QString& previousState) {
    const TCallView& view = terminal_->Session->View;
    SetStatusText(1, view.CallState);
    faceCtl_->ActivateOnState(previousState,
                              {settings_.Option(OptRelaxMinimize), settings_.Option(OptRingActivate),
                               settings_.Option(OptNoRelaxActivate), settings_.Hiding});
}

void TFMain::SaveSkins() {
    faceCtl_->Skins().SaveAll();
}
