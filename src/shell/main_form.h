#pragma once

#include "common/trace_file.h"
#include "common/turn_steps.h"
#include "common/window_helpers.h"
#include "shell/settings.h"

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QStringList>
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
class TFaceController;
class TDesktopNotifier;
class TFHelp;
class TFTrayInfo;
class TFSet;
class TFXML;
class TFDbf;
class TMainEvents;
class TMainFaceHost;
class TMainDesktop;
class TMainForwarding;
class TMainMobility;
class TMainPhoneBook;
class TMainShorts;
class TMainQueues;
class TMainRecords;
class TMainTerminal;
class TNLS;
class TOutsideControl;
class TSingleInstance;
class QDBusConnection;
class TSession;
class TSoundPlayer;
struct TReservedKey;
struct TSettingsEdit;

// Private messages of the main form.
inline constexpr QEvent::Type WM_FORMINIT = QEvent::Type(0x8190);
inline constexpr QEvent::Type WM_SHOWPHONEBOOK = QEvent::Type(0x8191);

// The main window: the phone face with its command surface. Owns the
// settings, the session, the terminal on the face and the session windows; it
// observes the session and the terminal and never reaches into the link
// window's fields.
class TFMain : public QWidget, public TCenteringOwner {
    Q_OBJECT
public:
    // instanceName: this installation's (FindInstance), found once by the caller.
    explicit TFMain(const QString& instanceName, QWidget* parent = nullptr);
    explicit TFMain(QWidget* parent = nullptr) : TFMain(FindInstance(), parent) {}
    // The name of this installation's data folder, from the registry store.
    static QString FindInstance();
    ~TFMain() override;

    // State of the run
    const QString& InstanceName() const { return instanceName_; }
    const QString& DataFolder() const { return dataFolder_; }
    const QString& IniFileName() const { return iniFileName_; }
    const QString& HelpFile() const { return helpFile_; }
    QRect TaskbarRect() const { return taskbarRect_; }
    bool InitDone() const { return initDone_; }
    bool SessionWindows() const { return sessionWindows_; }
    // Every window of the session is made and placed.
    bool SessionWindowsMade() const { return sessionWindowsMade_; }
    TMainSettings& Settings() { return settings_; }
    const TMainSettings& Settings() const { return settings_; }
    TSession& Session() { return *session_; }
    const TSession& Session() const { return *session_; }
    TMainTerminal& Terminal() { return *terminal_; }
    TMainQueues& Queues() { return *queues_; }
    TMainRecords& Records() { return *records_; }
    TMainShorts& Shorts() { return *shorts_; }
    TMainDesktop& Desktops() { return *desktop_; }
    TFaceController& Face() { return *faceCtl_; }
    TNLS& Nls() { return *nls_; }
    QString StatusText(int panel) const;
    // The link window over this form's session: it starts connecting. The
    // form owns it and frees it first.
    TFXML* CreateLinkWindow();
    TFXML* LinkWindow() const;

    // Shows the window normal and on top (the tray icon, another start).
    void BringUp();
    // Other programs: a second start's requests, the D-Bus interface and a
    // number from the command line (main_form_dbus.cpp).
    void AttachInstance(TSingleInstance& instance);
    bool ExportOnBus(const QDBusConnection& bus);
    TOutsideControl& Outside() { return *outside_; }

    // The call popup (main_form_tray.cpp)
    TFTrayInfo* TrayInfo() const;
    void ShowTrayPopup();
    void HideTrayPopup();
    void UpdateTrayButtons();
    void SetTrayCaption(const QString& model);

    // Shared services
    void WriteTrace(const QString& text);
    void ShowDisplayText(const QString& text, int ticks);
    void SetStatusText(int panel, const QString& text);
    void UpdateControls();
    void CreateSessionWindows();
    void DestroySessionWindows();
    // The rectangle of the face's background picture, in form coordinates.
    QRect CenteringRect() const override;

    void ReadSettings();
    void WriteSettings();

    // Language (main_form_language.cpp)
    void ApplyLanguage(const QString& code, bool startup);

    // Phone book (main_form_phonebook.cpp): shown at number with the ActInDbf page.
    void ShowPhoneBook(const QString& number);
    void HidePhoneBook();
    // A click (show false) or double click on the display's number.
    void DisplayClicked(bool show);
    TFDbf* PhoneBookWindow() const;

    // A command whose handler exists; the others stay disabled.
    void Bind(QAction* action, std::function<void()> handler);
    bool Available(QAction* action) const { return available_.contains(action); }

signals:
    // FormInit has run (the language, the skins, the session's first step).
    void initialised();
    // Exit has finished its wait; the program ends its loop.
    void closeFinished();
    void sessionWindowsMade();

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    friend class TMainFaceHost;
    friend class TMainPhoneBook;
    friend class TMainEvents;
    friend class TMainDirectory;
    friend class TMainSelection;
    friend class TMainTerminal;
    friend class TMainShorts;
    friend class TMainQueues;
    friend class TMainRecords;
    friend class TMainForwarding;
    friend class TMainMobility;
    friend class TMainDesktop;
    void CreatePhoneBook();
    void SetPhoneBookOpened(bool open);
    TMainPhoneBook* phoneBookUi_ = nullptr;

    // Life cycle (main_form.cpp)
    void FormInit();
    void FormInitDone();
    void FormClose();
    void FinishClose();
    void QuitNow();
    // Commands of the main form
    void ToggleToolBar();
    void ToggleLinkWindow();
    void ShowAbout();
    void ShowHelpContents();
    void ShowHelpSearch();
    void ShowHelpOnHelp();
    void MinimiseByUser();
    void HideToTray();
    int TerminalType() const;

    // Command surface (main_form_surface.cpp)
    void BuildMenus();
    void BuildToolBar();
    void BuildFace();
    QAction* Item(QMenu* menu, const char* name, int tag, const char* caption, const QKeySequence& key = {});
    QToolButton* ToolButton(const char* name, const char* hint, QAction* mirror);
    bool WindowShown(QToolButton* button) const;
    std::array<QAction*, TMainSettings::kMenuCount> SetMenuItems() const;

    // Session (main_form_session.cpp)
    void ConnectSession();
    void SessionOpened();
    void SessionClosed(const QByteArray& reason, bool wait);
    void OpenRefused(const QString& message);
    // Without a session the status line tells the link's state in words.
    void ShowLinkState();
    // A box about an answer: the next units wait until it is answered.
    void ShowSessionBox(int kind, const QString& text, int buttons, std::function<void(int)> answered);

    // Face (main_form_face.cpp)
    void CreateSkins();
    void ChooseSkins(bool force, int terminal, const std::array<int, 4>& modules);
    void ChooseSkins(bool force);
    void ClockTick();
    void SaveSkins();
    void CallStateChanged(const QString& previousState);

    // Call popup (main_form_tray.cpp)
    void CreateTrayPopup();
    void DestroyTrayPopup();
    void ShowTrayNotification();
    // Application settings (main_form_settings.cpp)
    void BindSettings();
    void OpenSettings();
    void ApplySettings(const TSettingsEdit& values);
    QList<TReservedKey> ReservedKeys() const;
    // The line's password (main_form_password.cpp)
    void BindPassword();
    // The telephone's volumes and tones (main_form_sys_setup.cpp)
    void BindSysSetup();

    // Key label printing (main_form_print.cpp)
    void CreateOutsideControl();
    void CreatePrintCommand();
    void UpdatePrintCommand();
    void ShowPrintDialog();

    // Language (main_form_language.cpp)
    void CreateLanguage();
    void BuildLanguageMenu();
    void ChooseHelpFile();

    // State of the run
    QString instanceName_;
    QString dataFolder_;
    QString iniFileName_;
    QString helpFile_;
    QRect taskbarRect_;
    TMainSettings settings_;
    QString settingsError_;         // why the settings file could not be read
    QString refusal_;               // why the last login was refused
    bool skinErrorShown_ = false;   // a skin picture that could not be read was told
    QStringList toldLanguageFiles_; // language files that could not be read, told once
    bool initDone_ = false;
    bool sessionWindows_ = false;
    bool sessionWindowsMade_ = false;
    TTurnSteps windowSteps_;
    bool userMinimised_ = false;
    enum class TClose { Running, Waiting, Ending, Done } close_ = TClose::Running;
    bool hadSession_ = false; // a session was open when closing began
    int clockTicks_ = 0;      // clock ticks the display text stays

    // Owned objects (children of the form)
    TTraceFile trace_;
    TSoundPlayer* sound_ = nullptr;
    TNLS* nls_ = nullptr;
    TSession* session_ = nullptr;
    TFaceController* faceCtl_ = nullptr;
    TMainFaceHost* faceHost_ = nullptr;
    TMainTerminal* terminal_ = nullptr;
    TMainShorts* shorts_ = nullptr;         // the short numbers (main_form_shorts.cpp)
    TMainQueues* queues_ = nullptr;         // the queue windows (main_form_queues.cpp)
    TMainRecords* records_ = nullptr;       // the record windows (main_form_records.cpp)
    TMainForwarding* forwarding_ = nullptr; // the forwarding dialog (main_form_forwarding.cpp)
    TMainMobility* mobility_ = nullptr;     // the mobility extension dialog (main_form_mobility.cpp)
    TMainDesktop* desktop_ = nullptr;       // the desktops (main_form_desktop.cpp)
    TOutsideControl* outside_ = nullptr;
    class TMainDirectory* directory_ = nullptr; // the company directory (main_form_directory.cpp)
    class TMainSelection* selection_ = nullptr; // dialling the selected text (main_form_selection.cpp)
    TFHelp* help_ = nullptr;
    QPointer<TFXML> linkWindow_;
    QPointer<TFSet> settingsForm_;
    QSet<QAction*> available_;
    QPoint dragOffset_;

    // The command surface (object names as the language files and desktops know them)
    QMenu* popupMenu_ = nullptr;
    QAction *openItem_, *closeItem_, *minimiseItem_, *hideToTrayItem_, *loadSkinItem_, *loadDesktopItem_,
        *saveDesktopItem_, *printButtonsItem_, *exitItem_;
    QMenu *setMenu_, *buttonsMenu_, *showMenu_, *helpMenu_;
    QAction *applicationItem_, *languageItem_, *passwordItem_, *buttonsDefaultItem_, *buttonsDirectorItem_,
        *buttonsOperatorItem_, *buttonsReceptionItem_, *forwardingItem_, *meItem_, *volumeItem_;
    QAction *historyItem_, *accountsItem_, *logItem_, *frontsItem_, *heldsItem_, *parksItem_, *personalsItem_,
        *shortsItem_, *phoneBookItem_, *automatItem_, *linkItem_, *porterItem_;
    QAction *helpContentsItem_, *helpSearchItem_, *helpOnHelpItem_, *aboutItem_;
    QMenu* languageMenu_ = nullptr; // the pop-up's language submenu
    QMenu* mainLanguageMenu_ = nullptr;

    // The main menu: not shown, kept for translation and shortcuts
    QMenu* mainMenu_ = nullptr;
    QAction *mainOpen_, *mainClose_, *mainExit_, *mainToolBar_, *mainLink_, *mainPhoneBook_, *mainHistory_,
        *mainAccounts_, *mainLog_, *mainFronts_, *mainHelds_, *mainParks_, *mainPersonals_, *mainShorts_,
        *mainApplication_, *mainLanguage_, *mainHelpContents_, *mainHelpSearch_, *mainHelpOnHelp_,
        *mainAbout_;

    QWidget* toolBar_ = nullptr;
    QToolButton *openButton_, *closeButton_, *historyButton_, *accountsButton_, *logButton_, *frontsButton_,
        *heldsButton_, *parksButton_, *personalsButton_, *shortsButton_, *phoneBookButton_, *linkButton_,
        *porterButton_;
    // Windows of other parts register here so the tool bar can follow them.
    QHash<QToolButton*, QPointer<QWidget>> buttonWindows_;
    bool phoneBookOpened_ = false; // the phone book window's tables are open

    // The face: the skins' parent; the named display labels of the loaded skin
    QWidget* face_ = nullptr;
    QLabel* imageBg_ = nullptr;
    QLabel* labelDisp_ = nullptr;
    QLabel* labelStat_ = nullptr;
    QLabel* labelClock_ = nullptr;
    struct {
        QString disp, stat, clock;
    } savedTexts_; // the display labels' texts over a skin change
    QStatusBar* statusBar_ = nullptr;
    QLabel* statusPanels_[4] = {};
    QTimer* timerClock_ = nullptr;
    QSystemTrayIcon* trayIcon_ = nullptr;
    QPointer<TFTrayInfo> trayInfo_;
    TDesktopNotifier* notifier_ = nullptr; // the popup as a notification, where windows cannot be placed
};

extern TFMain* FMain;
