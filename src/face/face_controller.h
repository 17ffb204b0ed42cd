#pragma once

#include "face/face_actions.h"
#include "face/face_blink.h"
#include "face/forwarding_cycle.h"
#include "face/key_assignment.h"
#include "face/skin_face.h"
#include "face/skin_set.h"
#include "face/window_activation.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <array>
#include <memory>

class QKeyEvent;
class QMenu;
class QTimer;
class TCallView;
class TLine;
class TTerminalCommands;
class TSkinImage;
class TSkinLabel;

// What the phone face needs of the main window.
class TFaceHost {
public:
    virtual ~TFaceHost() = default;
    virtual TTerminalCommands Commands() const = 0;
    virtual void Send(const TRequests& requests) = 0;
    virtual void OnOffKeyDown(int code) = 0;
    virtual void OnOffKeyUp() = 0;
    virtual void RunLocal(TFaceLocal action, const QPoint& globalPos) = 0;
    // Function of terminal key `key` in the key table, -1 unknown.
    virtual int KeyFunction(int key) const = 0;
    // The normal status text of the idle state.
    virtual void ShowStatus(int mode, const QString& callState) = 0;
    virtual QString LanguageText(int n) const = 0;
    virtual void SkinsChanged() = 0;                 // the face is shown again: redraw display, keys, lamps
    virtual void DisplayLabelClicked(bool show) = 0; // LabelDISP: phone book search (shown on double click)
    virtual void ApplyActivation(const TActivation& a) = 0;
};

// The phone face's behaviour over the skin slots: keys, keyboard, blinking,
// status line cycle, clock and window activation. Its timers read the
// terminal's call view and line (Attach), the one call state of the program.
class TFaceController : public QObject {
    Q_OBJECT
public:
    TFaceController(QWidget* window, QWidget* face, TFaceHost& host, const QString& iniFile,
                    const QString& installFolder, const QString& dataFolder);
    ~TFaceController() override;

    TSkinSet& Skins() { return *skins_; }
    TSkinFace& Face() { return *faceView_; }
    TSkinLampSink& Lamps() { return *lamps_; }
    // The terminal's call view and line, read by the timers; until then the face is idle.
    void Attach(const TCallView& view, const TLine& line);
    bool DblClick = false;
    std::array<int, 12> KeyPad{};
    QMenu* MainMenu = nullptr; // searched for the shortcuts of keys the face gets

    QTimer *TimerKlik, *TimerForw;
    QMenu* PopupMenuLab;
    // The key assignment records: read when the face is made, written when it goes.
    TKeyAssignments Records;

    // The session timers follow the session.
    void SessionChanged(bool open);
    // keyName: the key image clicked (a dial key dials the number it keeps).
    void RunAction(int code, const QPoint& globalPos, const QString& keyName = QString());
    // Gives a key that is not a terminal key another function: its code, its
    // linked label's text and its record follow. A dial key (150) keeps the
    // number in its record.
    void SetKeyFunction(TSkinImage* image, int code, const QString& number = QString());
    // The slot showing that image, nullptr when none does.
    TSkin* SlotOf(const QWidget* control) const;
    // The number a dial key keeps, "" when none.
    QString DialNumber(const QString& keyName) const;
    // Keyboard: true when the key did something.
    bool FormKeyDown(QKeyEvent* e);
    bool FormKeyPress(QKeyEvent* e);
    // Timer handlers, callable by tests.
    void TimerKlikTimer();
    void TimerForwTimer();
    // WM_REDISPLAY: the state icon drawn again.
    void Redisplay();
    // A STATE arrived: the window follows the new state (the view's) as configured.
    void ActivateOnState(const QString& previousState, const TActivationSettings& s);
    // The forwarding texts of the line, as the status line cycles them.
    TForwardingTexts Forwarding() const;

signals:
    // A right click on a key image that has a function menu.
    void KeyMenuRequested(TSkinImage* image, const QPoint& globalPos);
    // A key was given another function: the hints of the face follow.
    void KeyFunctionChanged();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void KeyDown(int code);
    void KeyUp(int code);
    void KeyDoubleClick(int code);
    void LabelClick(const QString& name);
    void LabelDoubleClick(const QString& name);
    void ShowLabelMenu(TSkinLabel* label, const QPoint& pos);
    QString iniFile_;

    QString CallState() const;
    int CallStatus() const;
    QWidget* window_;
    TFaceHost& host_;
    const TCallView* view_ = nullptr;
    const TLine* line_ = nullptr;
    std::unique_ptr<TSkinSet> skins_;
    std::unique_ptr<TSkinFace> faceView_;
    std::unique_ptr<TSkinLampSink> lamps_;
    TFaceBlink blink_;
    TForwardingCycle forwarding_;
    QPoint dragFrom_;
    QPoint lastPress_;
    QPointer<TSkinLabel> menuLabel_; // the label may go with a skin change while the menu is open
};

// Clicks every item of menu (and its sub-menus, depth first) whose shortcut is key.
int TriggerMenuShortcut(QMenu* menu, const QKeySequence& key);
