#pragma once

#include "link/session_state.h"
#include "platform/sound_player.h"
#include "shell/settings.h"
#include "shell/trace_file.h"

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QWidget>

#include <array>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QSystemTrayIcon;
class QTimer;
class QToolButton;
class TFHelp;
class TMainTerminal;
struct TRequest;
class TNLS;

// Private messages of the main form.
inline constexpr QEvent::Type WM_FORMINIT = QEvent::Type(0x8190);
inline constexpr QEvent::Type WM_SHOWPHONEBOOK = QEvent::Type(0x8191);
inline constexpr QEvent::Type WM_REDISPLAY = QEvent::Type(0x8192);

// The main window: the phone face with its command surface. Owns the
// settings, the model objects of the run and the session windows.
class TFMain : public QWidget {
    Q_OBJECT
public:
    explicit TFMain(QWidget* parent = nullptr);
    ~TFMain() override;

    // State of the run
    QString InstanceName;
    QString DataFolder;
    QString IniFileName;
    QRect TaskbarRect;
    int TaskbarHeight = 0;
    int TaskbarWidth = 0;
    TMainSettings Settings;
    bool SessionOpen = false;
    int SessionHandle = -1;
    bool ConnectSeen = false;
    bool InitDone = false;
    bool AutoOpen = false;
    bool SessionWindows = false;
    bool UserMinimized = false;
    QString TerminalState = QStringLiteral("---");
    QString HelpFile;

    // Shared services
    void WriteTrace(const QString& text);
    void PlaySound(const QString& file, bool wait);
    void ShowDisplayText(const QString& text, int ticks);
    void SetStatusText(int panel, const QString& text);
    void UpdateControls();
    void CreateSessionWindows();
    void DestroySessionWindows();
    // The rectangle of the face's background picture, in form coordinates.
    QRect BackgroundRect() const;

    void ReadSettings();
    void WriteSettings();

    // Writes a terminal command to the exchange; false without a session or
    // when the link refused it.
    bool SendTerminalRequest(const TRequest& request);
    TMainTerminal* Terminal = nullptr; // the terminal model on the face (main_form_terminal.cpp)

    // Language (main_form_language.cpp)
    TNLS* Nls = nullptr;
    void BuildLanguageMenu();
    void ApplyLanguage(const QString& code, bool startup);
    void ChooseHelpFile();

    // Commands of the main form
    void MenuExitClick();
    void MenuSpeedsClick();
    void SpeedButtonXMLClick();
    void About1Click();
    void Content1Click();
    void Vyhledn1Click();
    void Pouitnpovdy1Click();
    void Minimalize1Click();
    void Hidetotray1Click();
    void PopupSkinClick() {}

    // A command whose handler exists; the others stay disabled.
    void Bind(QAction* action, std::function<void()> handler);
    bool Available(QAction* action) const { return available_.contains(action); }

    // Key presses of the face, as virtual-key codes with modifier bits;
    // the face behaviour connects to it.
    std::function<void(int vk)> OnFaceKey;
    int ClockTag = 0;

    // The command surface (names as the language files and desktops know them)
    QMenu* PopupMenu1 = nullptr;
    QAction *PopupOpen, *PopupClose, *Minimalize1, *Hidetotray1, *PopupSkin, *PopupDesktop, *SaveDesktop1,
        *Printbuttons1, *Exit1;
    QMenu *PopupSet, *PopupButtons, *Show2, *Help2;
    QAction *PopupApplication, *PopupLanguage, *PopupPassword, *PopupButtonsDefault, *PopupButtonsDirector,
        *PopupButtonsOperator, *PopupButtonsReception, *PopupForwarding, *PopupME, *PopupVolume;
    QAction *PopupHist, *PopupAcc, *PopupLog, *PopupFront, *PopupHold, *PopupPark, *PopupPersonal, *PopupShorts,
        *PopupDbf, *PopupAuto, *PopupXML, *Porter1;
    QAction *Obsah1, *Vyhledn2, *Pouitnpovdy2, *Oaplikaci1;
    QMenu* PopupLanguageMenu = nullptr; // filled by the language support
    QMenu* LanguageSel = nullptr;       // the main menu's language submenu

    // The main menu: not shown, kept for translation
    QMenu* MainMenu = nullptr;
    QAction *MenuOpen, *MenuClose, *MenuExit, *MenuSpeeds, *MenuXML, *MenuDbf, *MenuHist, *MenuAcc, *MenuLog,
        *MenuFront, *MenuHold, *MenuPark, *MenuPersonal, *MenuShorts, *MenuApplication, *MenuLanguage,
        *Content1, *Vyhledn1, *Pouitnpovdy1, *About1;

    QWidget* ToolBar1 = nullptr;
    QToolButton *SpeedButtonOpen, *SpeedButtonClose, *SpeedButtonHist, *SpeedButtonAcc, *SpeedButtonLog,
        *SpeedButtonFront, *SpeedButtonHold, *SpeedButtonPark, *SpeedButtonPersonal, *SpeedButtonShorts,
        *SpeedButtonDbf, *SpeedButtonXML, *SpeedButtonPorter;

    // The face: the skins' parent; the named display labels of the loaded skin
    QWidget* Face = nullptr;
    QLabel* ImageBg = nullptr;
    QLabel* LabelDISP = nullptr;
    QLabel* LabelSTAT = nullptr;
    QLabel* LabelCLOCK = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* StatusPanels[4] = {};
    QTimer* TimerClock = nullptr;
    QSystemTrayIcon* TrayIcon1 = nullptr;
    // Windows of other parts register here so the tool bar can follow them.
    QHash<QToolButton*, QPointer<QWidget>> ButtonWindows;
    QPointer<QWidget> LinkWindow;

    // --- Session with the exchange (main_form_session.cpp) ---
    TSessionState Session;
    QTimer* TimerReopen = nullptr;
    QTimer* TimerOnOff = nullptr;
    void SpeedButtonOpenClick();
    void SpeedButtonCloseClick();
    void RequestPbxInfo();
    void RequestOpen(bool withPbxInfo);
    void LinkConnected(const QByteArray& version);
    void PbxInfoAnswered(const QByteArray& pbx, const QByteArray& ret);
    void SessionOpened(int handle, const QByteArray& attr, int pos, const QByteArray& lineType, const QByteArray& ret);
    void SessionClosed(const QByteArray& reason, bool wait);
    // Hold-to-toggle keys: function 200, 201 or 202 pressed / released.
    void OnOffKeyDown(int function);
    void OnOffKeyUp();
    void TimerOnOffTimer();
    // A new login password: kept in the secret store when there is one.
    void SetLoginPassword(const QString& pass);
    // --- end of session ---

    // --- Skin face (main_form_face.cpp) ---
    class TFaceController* FaceCtl = nullptr;
    void CreateSkins();
    // Chooses the skins from the line's terminal and module types.
    void ChooseSkins(bool force, int terminal, const std::array<int, 4>& modules);
    // The types as the INI file's section PBX keeps them.
    void ChooseSkins(bool force);
    void FaceRedisplay();
    void ShowPhoneBookMessage();
    void FaceClockTimer();
    void FaceSessionChanged();
    void SaveSkins();
    // --- end of skin face ---

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void FormInit();
    void CreateLanguage();
    void FormClose();
    void SessionSetup();    // constructor (main_form_session.cpp)
    void SessionFormInit(); // FormInit step 6
    void SessionFormClose();
    void SessionTeardown(); // destructor
    bool passInStore_ = false;
    int secretJobs_ = 0;
    int openWaiting_ = -1; // RequestOpen deferred until the password is read: its flag
    void TimerClockTimer();
    void BuildMenus();
    void BuildToolBar();
    void BuildFace();
    QAction* Item(QMenu* menu, const char* name, int tag, const char* caption, const QKeySequence& key = {});
    QToolButton* ToolButton(const char* name, const char* hint, QAction* mirror);
    bool WindowShown(QToolButton* button) const;

    TTraceFile trace_;
    TSoundPlayer* sound_ = nullptr;
    TFHelp* help_ = nullptr;
    QSet<QAction*> available_;
    QPoint dragOffset_;
    bool formCloseDone_ = false;
};

extern TFMain* FMain;
