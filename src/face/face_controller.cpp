#include "face/face_controller.h"

#include "common/texts.h"
#include "face/key_menu.h"
#include "face/skin_widgets.h"
#include "platform/ini_file.h"
#include "platform/tag.h"
#include "platform/virtual_keys.h"
#include "terminal/call_view.h"
#include "terminal/line.h"
#include "terminal/terminal_commands.h"

#include <QAction>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

int TriggerMenuShortcut(QMenu* menu, const QKeySequence& key) {
    if (!menu || key.isEmpty()) return 0;
    int n = 0;
    for (QAction* a : menu->actions()) {
        if (a->menu())
            n += TriggerMenuShortcut(a->menu(), key);
        else if (!a->shortcut().isEmpty() && a->shortcut() == key && a->isEnabled()) {
            a->trigger();
            ++n;
        }
    }
    return n;
}

TFaceController::TFaceController(QWidget* window, QWidget* face, TFaceHost& host, const QString& iniFile,
                                 const QString& installFolder, const QString& dataFolder)
    : QObject(window), iniFile_(iniFile), window_(window), host_(host) {
    skins_ = std::make_unique<TSkinSet>(window, face, iniFile, installFolder, dataFolder);
    Records.Load(TIniFile(iniFile));
    faceView_ = std::make_unique<TSkinFace>(*skins_);
    lamps_ = std::make_unique<TSkinLampSink>(*skins_);
    auto timer = [this](const char* name, int ms, void (TFaceController::*slot)()) {
        auto* t = new QTimer(this);
        t->setObjectName(QLatin1String(name));
        t->setInterval(ms);
        connect(t, &QTimer::timeout, this, slot);
        return t;
    };
    TimerKlik = timer("TimerKlik", 200, &TFaceController::TimerKlikTimer);
    TimerForw = timer("TimerForw", 3000, &TFaceController::TimerForwTimer);

    PopupMenuLab = new QMenu(window);
    PopupMenuLab->setObjectName(QStringLiteral("PopupMenuLab"));
    QAction* setFont = PopupMenuLab->addAction(QStringLiteral("Set font"));
    setFont->setObjectName(QStringLiteral("MenuItemSetFont"));
    SetTag(setFont, 1000);
    connect(setFont, &QAction::triggered, this, [this] {
        if (!menuLabel_ || !TSkin::Flags.modifyFont) return;
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, menuLabel_->font(), window_);
        if (!ok || !menuLabel_) return;
        TFont f = menuLabel_->SkinFont;
        f.name = chosen.family();
        if (chosen.pointSize() > 0) {
            f.size = chosen.pointSize();
            f.height = TFont::HeightOfSize(f.size);
        }
        f.style = (chosen.bold() ? TFont::Bold : 0) | (chosen.italic() ? TFont::Italic : 0) |
                  (chosen.underline() ? TFont::Underline : 0) | (chosen.strikeOut() ? TFont::StrikeOut : 0);
        menuLabel_->SetSkinFont(f);
    });

    for (int i = 0; i < TSkin::SlotCount; ++i) {
        TSkin* s = skins_->Slot(i);
        s->LabelMenu = PopupMenuLab;
        connect(s, &TSkin::KeyDown, this, &TFaceController::KeyDown);
        connect(s, &TSkin::KeyUp, this, &TFaceController::KeyUp);
        connect(s, &TSkin::KeyClick, this,
                [this](int code, const QString& name) { RunAction(code, lastPress_, name); });
        connect(s, &TSkin::KeyMenuRequested, this, &TFaceController::KeyMenuRequested);
        connect(s, &TSkin::KeyDoubleClick, this, [this](int code, const QString&) { KeyDoubleClick(code); });
        connect(s, &TSkin::LabelClick, this, &TFaceController::LabelClick);
        connect(s, &TSkin::LabelDoubleClick, this, &TFaceController::LabelDoubleClick);
        connect(s, &TSkin::LabelMenuRequested, this, &TFaceController::ShowLabelMenu);
        skins_->ImageBg(i)->installEventFilter(this);
    }
    connect(skins_.get(), &TSkinSet::SkinsChanged, this, [this] {
        host_.SkinsChanged();
        Redisplay();
    });
}

TFaceController::~TFaceController() {
    TIniFile ini(iniFile_);
    Records.Save(ini);
    ini.UpdateFile();
}

void TFaceController::Attach(const TCallView& view, const TLine& line) {
    view_ = &view;
    line_ = &line;
}

QString TFaceController::CallState() const {
    return view_ && !view_->CallState.isEmpty() ? view_->CallState : QStringLiteral("REL");
}

int TFaceController::CallStatus() const {
    return view_ && !view_->CallState.isEmpty() ? view_->CallStatus : 0;
}

TForwardingTexts TFaceController::Forwarding() const {
    if (!line_) return {};
    return {line_->ForwardingText(3), line_->ForwardingText(0), line_->ForwardingText(1),
            line_->ForwardingText(2), line_->ForwardingText(4)};
}

void TFaceController::SessionChanged(bool open) {
    for (QTimer* t : {TimerKlik, TimerForw})
        open ? t->start() : t->stop();
}

void TFaceController::RunAction(int code, const QPoint& globalPos, const QString& keyName) {
    const TTerminalCommands commands = host_.Commands();
    const int key = code - 600;
    const TFaceAction a =
        FaceActionOfCode(code, commands, DblClick, key >= 0 && key <= 111 ? host_.KeyFunction(key) : -1,
                         code == kDialKeyCode ? DialNumber(keyName) : QString());
    if (!a.requests.isEmpty()) host_.Send(a.requests);
    if (a.local != TFaceLocal::None) host_.RunLocal(a.local, globalPos);
}

QString TFaceController::DialNumber(const QString& keyName) const {
    const std::optional<TKeyRecord> r = keyName.isEmpty() ? std::nullopt : Records.Record(keyName);
    return r ? DialKeyNumber(r->extra) : QString();
}

TSkin* TFaceController::SlotOf(const QWidget* control) const {
    if (!control) return nullptr;
    for (int i = 0; i < TSkin::SlotCount; ++i)
        if (skins_->Slot(i)->Control(control->objectName()) == control) return skins_->Slot(i);
    return nullptr;
}

void TFaceController::SetKeyFunction(TSkinImage* image, int code, const QString& number) {
    TSkin* slot = SlotOf(image);
    if (!slot) return; // the key went with a skin change
    SetTag(image, code);
    image->setToolTip(TSkin::KeyHint(code)); // not the old function's
    const QString name = image->objectName();
    // The label linked to the key, in the key's own slot, shows the new function.
    std::optional<QString> caption;
    if (slot->Elements().FindLinkedLabel(name)) {
        caption = KeyLabelText(code, Text);
        slot->SetKeyLinkedLabelText(name, *caption);
    }
    const bool dial = code == kDialKeyCode;
    Records.Update(name, code, caption, dial ? std::optional<QString>(number) : std::nullopt, dial);
    emit KeyFunctionChanged();
}

void TFaceController::KeyDown(int code) {
    lastPress_ = QCursor::pos();
    if (code >= 200 && code <= 202) host_.OnOffKeyDown(code);
}

void TFaceController::KeyUp(int code) {
    if (code >= 200 && code <= 202) host_.OnOffKeyUp();
}

void TFaceController::KeyDoubleClick(int) {
    if (DblClick) host_.Send(host_.Commands().SendSpeaker(-1));
}

void TFaceController::LabelClick(const QString& name) {
    if (name == u"LabelDISP") host_.DisplayLabelClicked(false);
    auto* label = qobject_cast<QLabel*>(skins_->Control(name));
    const int code = label ? Tag(label) : 0;
    if (code == 900 || code == 901) RunAction(code, QCursor::pos());
}

void TFaceController::LabelDoubleClick(const QString& name) {
    if (name == u"LabelDISP") host_.DisplayLabelClicked(true);
    if (DblClick) host_.Send(host_.Commands().SendSpeaker(-1));
}

void TFaceController::ShowLabelMenu(TSkinLabel* label, const QPoint& pos) {
    menuLabel_ = label;
    PopupMenuLab->actions().first()->setEnabled(TSkin::Flags.modifyFont);
    PopupMenuLab->popup(pos);
}

bool TFaceController::FormKeyDown(QKeyEvent* e) {
    const int code = VirtualKeys::FromKeyEvent(e->key(), e->modifiers());
    const TKeyPadAction action = KeyPadActionOf(code, KeyPad);
    if (action != TKeyPadAction::None) {
        host_.Send(KeyPadRequests(action, host_.Commands()));
        return true;
    }
    const QKeySequence seq(e->keyCombination());
    return TriggerMenuShortcut(MainMenu, seq) > 0;
}

bool TFaceController::FormKeyPress(QKeyEvent* e) {
    const QString text = e->text();
    if (text.size() != 1 || !QStringLiteral("0123456789*#").contains(text)) return false;
    const TTerminalCommands commands = host_.Commands();
    if (!commands.SessionOpen) return false;
    host_.Send(commands.KeyboardDial(text.front()));
    return true;
}

void TFaceController::TimerKlikTimer() {
    const TFaceBlink::TTick t = blink_.Tick(CallState(), CallStatus(), view_ && view_->FrontsWaiting);
    if (t.icon >= 0) faceView_->SetStateIcon(t.icon);
    if (t.frontFrame >= 0) faceView_->SetImageFrame(QStringLiteral("ImageFRONT"), t.frontFrame);
}

void TFaceController::TimerForwTimer() {
    const QString state = CallState();
    const TForwardingCycle::TTick t = forwarding_.Tick(view_ ? view_->StatusMode : -1, state, Forwarding(),
                                                       [this](int n) { return host_.LanguageText(n); });
    if (t.showNormal)
        host_.ShowStatus(-1, state);
    else if (!t.text.isEmpty())
        faceView_->SetLabelText(QStringLiteral("LabelSTAT"), t.text);
}

void TFaceController::Redisplay() {
    blink_.ForgetIcon();
    const int icon = StateIconOf(CallState(), CallStatus());
    blink_.Take(icon);
    faceView_->SetStateIcon(icon);
}

void TFaceController::ActivateOnState(const QString& previousState, const TActivationSettings& s) {
    const TActivation a = ActivationOnState(CallState(), previousState, s);
    if (!(a == TActivation())) host_.ApplyActivation(a);
}

bool TFaceController::eventFilter(QObject* o, QEvent* e) {
    // ImageBgMouseDown / ImageBgMouseMove: the face is dragged by its backgrounds.
    if (e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        dragFrom_ = m->globalPosition().toPoint() - window_->pos();
        return true;
    }
    if (e->type() == QEvent::MouseMove) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->buttons() & Qt::LeftButton) window_->move(m->globalPosition().toPoint() - dragFrom_);
        return true;
    }
    return QObject::eventFilter(o, e);
}
