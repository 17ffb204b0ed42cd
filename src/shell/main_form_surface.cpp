// The command surface of the main form: pop-up menu, hidden main menu, tool
// bar, and the face's container.
#include "shell/main_form.h"

#include "platform/tag.h"
#include "shell/tool_icons.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>

QAction* TFMain::Item(QMenu* menu, const char* name, int tag, const char* caption, const QKeySequence& key) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    SetTag(a, tag);
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a); // the shortcut works while the menu is closed
    }
    return a;
}

void TFMain::BuildMenus() {
    popupMenu_ = new QMenu(this);
    popupMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    QMenu* m = popupMenu_;
    openItem_ = Item(m, "PopupOpen", 101, "Open");
    closeItem_ = Item(m, "PopupClose", 102, "Close");
    m->addSeparator();
    minimiseItem_ = Item(m, "Minimalize1", 105, "Minimalize");
    hideToTrayItem_ = Item(m, "Hidetotray1", 104, "Hide to tray");
    loadSkinItem_ = Item(m, "PopupSkin", 210, "Load Skin", QKeySequence(Qt::ALT | Qt::Key_S));
    loadSkinItem_->setVisible(false);
    loadDesktopItem_ = Item(m, "PopupDesktop", 220, "Load Desktop", QKeySequence(Qt::ALT | Qt::Key_D));
    saveDesktopItem_ = Item(m, "SaveDesktop1", 221, "Save Desktop", QKeySequence(Qt::CTRL | Qt::Key_D));
    printButtonsItem_ = Item(m, "Printbuttons1", 225, "Print buttons", QKeySequence(Qt::CTRL | Qt::Key_T));
    exitItem_ = Item(m, "Exit1", 103, "Exit", QKeySequence(Qt::ALT | Qt::Key_X));
    m->addSeparator();

    setMenu_ = m->addMenu(QStringLiteral("Set"));
    setMenu_->menuAction()->setObjectName(QStringLiteral("PopupSet"));
    SetTag(setMenu_->menuAction(), 200);
    applicationItem_ = Item(setMenu_, "PopupApplication", 202, "Application");
    languageItem_ = Item(setMenu_, "PopupLanguage", 201, "Language");
    languageMenu_ = new QMenu(this);
    languageItem_->setMenu(languageMenu_);
    passwordItem_ = Item(setMenu_, "PopupPassword", 204, "Password");
    buttonsMenu_ = setMenu_->addMenu(QStringLiteral("Buttons"));
    buttonsMenu_->menuAction()->setObjectName(QStringLiteral("PopupButtons"));
    SetTag(buttonsMenu_->menuAction(), 203);
    buttonsDefaultItem_ = Item(buttonsMenu_, "Default1", 230, "Default");
    buttonsDirectorItem_ = Item(buttonsMenu_, "Director1", 231, "Director");
    buttonsOperatorItem_ = Item(buttonsMenu_, "Operator1", 232, "Operator");
    buttonsReceptionItem_ = Item(buttonsMenu_, "Reception1", 233, "Reception");
    forwardingItem_ = Item(setMenu_, "PopupForwarding", 414, "Forwarding");
    meItem_ = Item(setMenu_, "PopupME", 415, "ME");
    volumeItem_ = Item(setMenu_, "PopupVolume", 416, "Volumes and tones");

    showMenu_ = m->addMenu(QStringLiteral("Show"));
    showMenu_->menuAction()->setObjectName(QStringLiteral("Show2"));
    SetTag(showMenu_->menuAction(), 400);
    historyItem_ = Item(showMenu_, "PopupHist", 403, "History", QKeySequence(Qt::CTRL | Qt::Key_H));
    accountsItem_ = Item(showMenu_, "PopupAcc", 404, "Accounts");
    accountsItem_->setVisible(false);
    logItem_ = Item(showMenu_, "PopupLog", 405, "Log");
    logItem_->setVisible(false);
    frontsItem_ = Item(showMenu_, "PopupFront", 406, "Fronts");
    heldsItem_ = Item(showMenu_, "PopupHold", 407, "Helds");
    parksItem_ = Item(showMenu_, "PopupPark", 408, "Parks");
    personalsItem_ = Item(showMenu_, "PopupPersonal", 410, "Personals");
    shortsItem_ = Item(showMenu_, "PopupShorts", 413, "Shorts");
    phoneBookItem_ = Item(showMenu_, "PopupDbf", 411, "Dbf", QKeySequence(Qt::CTRL | Qt::Key_B));
    automatItem_ = Item(showMenu_, "PopupAuto", 0, "Automat", QKeySequence(Qt::CTRL | Qt::Key_A));
    automatItem_->setVisible(false);
    linkItem_ = Item(showMenu_, "PopupXML", 402, "XML");
    porterItem_ = Item(showMenu_, "Porter1", 412, "Porter");
    porterItem_->setVisible(false);

    helpMenu_ = m->addMenu(QStringLiteral("Help"));
    helpMenu_->menuAction()->setObjectName(QStringLiteral("Help2"));
    SetTag(helpMenu_->menuAction(), 300);
    helpContentsItem_ = Item(helpMenu_, "Obsah1", 310, "Obsah", QKeySequence(Qt::Key_F1));
    helpSearchItem_ = Item(helpMenu_, "Vyhledn2", 311, "Vyhledání");
    helpOnHelpItem_ = Item(helpMenu_, "Pouitnpovdy2", 312, "Použití nápovědy");
    aboutItem_ = Item(helpMenu_, "Oaplikaci1", 301, "O aplikaci");
    // The help commands are hidden in the menu; F1 still works.
    helpContentsItem_->setVisible(false);
    helpSearchItem_->setVisible(false);
    helpOnHelpItem_->setVisible(false);

    // The main menu, not attached to the form.
    mainMenu_ = new QMenu(this);
    mainMenu_->setObjectName(QStringLiteral("MainMenu"));
    QMenu* file = mainMenu_->addMenu(QStringLiteral("File"));
    SetTag(file->menuAction(), 100);
    auto plain = [](QMenu* menu, const char* name, int tag, const char* caption) {
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        SetTag(a, tag);
        return a;
    };
    mainOpen_ = plain(file, "MenuOpen", 101, "Open");
    mainClose_ = plain(file, "MenuClose", 102, "Close");
    mainExit_ = plain(file, "MenuExit", 103, "Exit");
    QMenu* set = mainMenu_->addMenu(QStringLiteral("Set"));
    SetTag(set->menuAction(), 200);
    mainLanguage_ = plain(set, "MenuLanguage", 201, "Language");
    mainApplication_ = plain(set, "MenuApplication", 202, "Application");
    QMenu* show = mainMenu_->addMenu(QStringLiteral("Show"));
    SetTag(show->menuAction(), 400);
    mainToolBar_ = plain(show, "MenuSpeeds", 401, "Speeds");
    mainLink_ = plain(show, "MenuXML", 402, "XML");
    mainHistory_ = plain(show, "MenuHist", 403, "History");
    mainAccounts_ = plain(show, "MenuAcc", 404, "Accounts");
    mainLog_ = plain(show, "MenuLog", 405, "Log");
    mainFronts_ = plain(show, "MenuFront", 406, "Fronts");
    mainHelds_ = plain(show, "MenuHold", 407, "Helds");
    mainParks_ = plain(show, "MenuPark", 408, "Parks");
    mainPersonals_ = plain(show, "MenuPersonal", 410, "Personals");
    mainPhoneBook_ = plain(show, "MenuDbf", 411, "Dbf");
    mainShorts_ = plain(show, "MenuShorts", 413, "Shorts");
    QMenu* help = mainMenu_->addMenu(QStringLiteral("Help"));
    SetTag(help->menuAction(), 300);
    mainAbout_ = plain(help, "About1", 301, "About ...");
    mainHelpContents_ = plain(help, "Content1", 310, "Obsah");
    // The pop-up's help items are hidden, so the main menu carries F1.
    mainHelpContents_->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(mainHelpContents_);
    mainHelpSearch_ = plain(help, "Vyhledn1", 311, "Vyhledání");
    mainHelpOnHelp_ = plain(help, "Pouitnpovdy1", 312, "Použití nápovědy");

    // Commands owned here.
    Bind(exitItem_, [this] { close(); });
    Bind(mainExit_, [this] { close(); });
    Bind(mainToolBar_, [this] { ToggleToolBar(); });
    Bind(minimiseItem_, [this] { MinimiseByUser(); });
    Bind(hideToTrayItem_, [this] { HideToTray(); });
    Bind(loadSkinItem_, [] {});
    Bind(aboutItem_, [this] { ShowAbout(); });
    Bind(mainAbout_, [this] { ShowAbout(); });
    Bind(helpContentsItem_, [this] { ShowHelpContents(); });
    Bind(mainHelpContents_, [this] { ShowHelpContents(); });
    Bind(helpSearchItem_, [this] { ShowHelpSearch(); });
    Bind(mainHelpSearch_, [this] { ShowHelpSearch(); });
    Bind(helpOnHelpItem_, [this] { ShowHelpOnHelp(); });
    Bind(mainHelpOnHelp_, [this] { ShowHelpOnHelp(); });
    // Until the Parts that own them exist, the other commands stay disabled.
    for (QAction* a : {openItem_,
                       closeItem_,
                       loadDesktopItem_,
                       saveDesktopItem_,
                       printButtonsItem_,
                       historyItem_,
                       accountsItem_,
                       logItem_,
                       frontsItem_,
                       heldsItem_,
                       parksItem_,
                       personalsItem_,
                       shortsItem_,
                       phoneBookItem_,
                       linkItem_,
                       porterItem_,
                       applicationItem_,
                       languageItem_,
                       passwordItem_,
                       forwardingItem_,
                       meItem_,
                       volumeItem_,
                       buttonsDefaultItem_,
                       buttonsDirectorItem_,
                       buttonsOperatorItem_,
                       buttonsReceptionItem_})
        a->setEnabled(false);

    trayIcon_ = new QSystemTrayIcon(LindarIcon(), this);
    trayIcon_->setObjectName(QStringLiteral("TrayIcon1"));
    trayIcon_->setToolTip(QStringLiteral("K7 PBX Lindar"));
    connect(trayIcon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Context) return;
        BringUp();
    });
}

QToolButton* TFMain::ToolButton(const char* name, const char* hint, QAction* mirror) {
    auto* b = new QToolButton(toolBar_);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromUtf8(hint));
    b->setIcon(ToolIcon(QString::fromLatin1(name)));
    b->setIconSize(QSize(20, 20));
    b->setAutoRaise(true);
    b->setCheckable(mirror != nullptr && mirror != mainOpen_ && mirror != mainClose_);
    SetTag(b, Tag(mirror));
    toolBar_->layout()->addWidget(b);
    if (mirror)
        connect(b, &QToolButton::clicked, mirror, [mirror, b] {
            // A checkable button flips itself on click; the window it mirrors decides.
            if (b->isCheckable()) b->setChecked(!b->isChecked());
            mirror->trigger();
        });
    return b;
}

void TFMain::BuildToolBar() {
    toolBar_ = new QWidget(this);
    toolBar_->setObjectName(QStringLiteral("ToolBar1"));
    toolBar_->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(toolBar_);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(1);
    openButton_ = ToolButton("SpeedButtonOpen", "Open the session", mainOpen_);
    closeButton_ = ToolButton("SpeedButtonClose", "Close the session", mainClose_);
    historyButton_ = ToolButton("SpeedButtonHist", "History", mainHistory_);
    accountsButton_ = ToolButton("SpeedButtonAcc", "Accounts", mainAccounts_);
    logButton_ = ToolButton("SpeedButtonLog", "Log", mainLog_);
    frontsButton_ = ToolButton("SpeedButtonFront", "Fronts", mainFronts_);
    heldsButton_ = ToolButton("SpeedButtonHold", "Helds", mainHelds_);
    parksButton_ = ToolButton("SpeedButtonPark", "Parks", mainParks_);
    personalsButton_ = ToolButton("SpeedButtonPersonal", "Personals", mainPersonals_);
    shortsButton_ = ToolButton("SpeedButtonShorts", "Shorts", mainShorts_);
    phoneBookButton_ = ToolButton("SpeedButtonDbf", "Phone book", mainPhoneBook_);
    linkButton_ = ToolButton("SpeedButtonXML", "Link window", mainLink_);
    porterButton_ = ToolButton("SpeedButtonPorter", "Porter", nullptr);
    porterButton_->setVisible(false);
    row->addStretch(1);
}

void TFMain::BuildFace() {
    face_ = new QWidget(this);
    face_->setObjectName(QStringLiteral("Face"));
    face_->setFixedSize(340, 132); // the skins size it (main_form_face.cpp)

    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName(QStringLiteral("StatusBar"));
    statusBar_->setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i) {
        statusPanels_[i] = new QLabel(statusBar_);
        statusBar_->addWidget(statusPanels_[i], i < 2 ? 0 : 1);
    }
    statusPanels_[0]->setText(QStringLiteral("Line"));
    statusPanels_[1]->setText(QStringLiteral("State"));
    statusBar_->hide();

    timerClock_ = new QTimer(this);
    timerClock_->setObjectName(QStringLiteral("TimerClock"));
    timerClock_->setInterval(1000);
    connect(timerClock_, &QTimer::timeout, this, &TFMain::ClockTick);
    timerClock_->start();
    ClockTick();
}
