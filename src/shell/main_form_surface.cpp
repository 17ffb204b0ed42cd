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
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QMenu* m = PopupMenu1;
    PopupOpen = Item(m, "PopupOpen", 101, "Open");
    PopupClose = Item(m, "PopupClose", 102, "Close");
    m->addSeparator();
    Minimalize1 = Item(m, "Minimalize1", 105, "Minimalize");
    Hidetotray1 = Item(m, "Hidetotray1", 104, "Hide to tray");
    PopupSkin = Item(m, "PopupSkin", 210, "Load Skin", QKeySequence(Qt::ALT | Qt::Key_S));
    PopupSkin->setVisible(false);
    PopupDesktop = Item(m, "PopupDesktop", 220, "Load Desktop", QKeySequence(Qt::ALT | Qt::Key_D));
    SaveDesktop1 = Item(m, "SaveDesktop1", 221, "Save Desktop", QKeySequence(Qt::CTRL | Qt::Key_D));
    Printbuttons1 = Item(m, "Printbuttons1", 225, "Print buttons", QKeySequence(Qt::CTRL | Qt::Key_T));
    Exit1 = Item(m, "Exit1", 103, "Exit", QKeySequence(Qt::ALT | Qt::Key_X));
    m->addSeparator();

    PopupSet = m->addMenu(QStringLiteral("Set"));
    PopupSet->menuAction()->setObjectName(QStringLiteral("PopupSet"));
    SetTag(PopupSet->menuAction(), 200);
    PopupApplication = Item(PopupSet, "PopupApplication", 202, "Application");
    PopupLanguage = Item(PopupSet, "PopupLanguage", 201, "Language");
    PopupLanguageMenu = new QMenu(this);
    PopupLanguage->setMenu(PopupLanguageMenu);
    PopupPassword = Item(PopupSet, "PopupPassword", 204, "Password");
    PopupButtons = PopupSet->addMenu(QStringLiteral("Buttons"));
    PopupButtons->menuAction()->setObjectName(QStringLiteral("PopupButtons"));
    SetTag(PopupButtons->menuAction(), 203);
    PopupButtonsDefault = Item(PopupButtons, "Default1", 230, "Default");
    PopupButtonsDirector = Item(PopupButtons, "Director1", 231, "Director");
    PopupButtonsOperator = Item(PopupButtons, "Operator1", 232, "Operator");
    PopupButtonsReception = Item(PopupButtons, "Reception1", 233, "Reception");
    PopupForwarding = Item(PopupSet, "PopupForwarding", 414, "Forwarding");
    PopupME = Item(PopupSet, "PopupME", 415, "ME");
    PopupVolume = Item(PopupSet, "PopupVolume", 416, "Volumes and tones");

    Show2 = m->addMenu(QStringLiteral("Show"));
    Show2->menuAction()->setObjectName(QStringLiteral("Show2"));
    SetTag(Show2->menuAction(), 400);
    PopupHist = Item(Show2, "PopupHist", 403, "History", QKeySequence(Qt::CTRL | Qt::Key_H));
    PopupAcc = Item(Show2, "PopupAcc", 404, "Accounts");
    PopupAcc->setVisible(false);
    PopupLog = Item(Show2, "PopupLog", 405, "Log");
    PopupLog->setVisible(false);
    PopupFront = Item(Show2, "PopupFront", 406, "Fronts");
    PopupHold = Item(Show2, "PopupHold", 407, "Helds");
    PopupPark = Item(Show2, "PopupPark", 408, "Parks");
    PopupPersonal = Item(Show2, "PopupPersonal", 410, "Personals");
    PopupShorts = Item(Show2, "PopupShorts", 413, "Shorts");
    PopupDbf = Item(Show2, "PopupDbf", 411, "Dbf", QKeySequence(Qt::CTRL | Qt::Key_B));
    PopupAuto = Item(Show2, "PopupAuto", 0, "Automat", QKeySequence(Qt::CTRL | Qt::Key_A));
    PopupAuto->setVisible(false);
    PopupXML = Item(Show2, "PopupXML", 402, "XML");
    Porter1 = Item(Show2, "Porter1", 412, "Porter");
    Porter1->setVisible(false);

    Help2 = m->addMenu(QStringLiteral("Help"));
    Help2->menuAction()->setObjectName(QStringLiteral("Help2"));
    SetTag(Help2->menuAction(), 300);
    Obsah1 = Item(Help2, "Obsah1", 310, "Obsah", QKeySequence(Qt::Key_F1));
    Vyhledn2 = Item(Help2, "Vyhledn2", 311, "Vyhledání");
    Pouitnpovdy2 = Item(Help2, "Pouitnpovdy2", 312, "Použití nápovědy");
    Oaplikaci1 = Item(Help2, "Oaplikaci1", 301, "O aplikaci");
    // The help commands are hidden in the menu; F1 still works.
    Obsah1->setVisible(false);
    Vyhledn2->setVisible(false);
    Pouitnpovdy2->setVisible(false);

    // The main menu, not attached to the form.
    MainMenu = new QMenu(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    QMenu* file = MainMenu->addMenu(QStringLiteral("File"));
    SetTag(file->menuAction(), 100);
    auto plain = [](QMenu* menu, const char* name, int tag, const char* caption) {
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        SetTag(a, tag);
        return a;
    };
    MenuOpen = plain(file, "MenuOpen", 101, "Open");
    MenuClose = plain(file, "MenuClose", 102, "Close");
    MenuExit = plain(file, "MenuExit", 103, "Exit");
    QMenu* set = MainMenu->addMenu(QStringLiteral("Set"));
    SetTag(set->menuAction(), 200);
    MenuLanguage = plain(set, "MenuLanguage", 201, "Language");
    MenuApplication = plain(set, "MenuApplication", 202, "Application");
    QMenu* show = MainMenu->addMenu(QStringLiteral("Show"));
    SetTag(show->menuAction(), 400);
    MenuSpeeds = plain(show, "MenuSpeeds", 401, "Speeds");
    MenuXML = plain(show, "MenuXML", 402, "XML");
    MenuHist = plain(show, "MenuHist", 403, "History");
    MenuAcc = plain(show, "MenuAcc", 404, "Accounts");
    MenuLog = plain(show, "MenuLog", 405, "Log");
    MenuFront = plain(show, "MenuFront", 406, "Fronts");
    MenuHold = plain(show, "MenuHold", 407, "Helds");
    MenuPark = plain(show, "MenuPark", 408, "Parks");
    MenuPersonal = plain(show, "MenuPersonal", 410, "Personals");
    MenuDbf = plain(show, "MenuDbf", 411, "Dbf");
    MenuShorts = plain(show, "MenuShorts", 413, "Shorts");
    QMenu* help = MainMenu->addMenu(QStringLiteral("Help"));
    SetTag(help->menuAction(), 300);
    About1 = plain(help, "About1", 301, "About ...");
    Content1 = plain(help, "Content1", 310, "Obsah");
    // The pop-up's help items are hidden, so the main menu carries F1.
    Content1->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(Content1);
    Vyhledn1 = plain(help, "Vyhledn1", 311, "Vyhledání");
    Pouitnpovdy1 = plain(help, "Pouitnpovdy1", 312, "Použití nápovědy");

    // Commands owned here.
    Bind(Exit1, [this] { MenuExitClick(); });
    Bind(MenuExit, [this] { MenuExitClick(); });
    Bind(MenuSpeeds, [this] { MenuSpeedsClick(); });
    Bind(Minimalize1, [this] { Minimalize1Click(); });
    Bind(Hidetotray1, [this] { Hidetotray1Click(); });
    Bind(PopupSkin, [this] { PopupSkinClick(); });
    Bind(Oaplikaci1, [this] { About1Click(); });
    Bind(About1, [this] { About1Click(); });
    Bind(Obsah1, [this] { Content1Click(); });
    Bind(Content1, [this] { Content1Click(); });
    Bind(Vyhledn2, [this] { Vyhledn1Click(); });
    Bind(Vyhledn1, [this] { Vyhledn1Click(); });
    Bind(Pouitnpovdy2, [this] { Pouitnpovdy1Click(); });
    Bind(Pouitnpovdy1, [this] { Pouitnpovdy1Click(); });
    // Until the Parts that own them exist, the other commands stay disabled.
    for (QAction* a : {PopupOpen, PopupClose, PopupDesktop, SaveDesktop1, Printbuttons1, PopupHist, PopupAcc,
                       PopupLog, PopupFront, PopupHold, PopupPark, PopupPersonal, PopupShorts, PopupDbf, PopupXML,
                       Porter1, PopupApplication, PopupLanguage, PopupPassword, PopupForwarding, PopupME,
                       PopupVolume, PopupButtonsDefault, PopupButtonsDirector, PopupButtonsOperator,
                       PopupButtonsReception})
        a->setEnabled(false);

    TrayIcon1 = new QSystemTrayIcon(LindarIcon(), this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->setToolTip(QStringLiteral("K7 PBX Lindar"));
    connect(TrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Context) return;
        UserMinimized = false;
        showNormal();
        raise();
        activateWindow();
    });
}

QToolButton* TFMain::ToolButton(const char* name, const char* hint, QAction* mirror) {
    auto* b = new QToolButton(ToolBar1);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromUtf8(hint));
    b->setIcon(ToolIcon(QString::fromLatin1(name)));
    b->setIconSize(QSize(20, 20));
    b->setAutoRaise(true);
    b->setCheckable(mirror != nullptr && mirror != MenuOpen && mirror != MenuClose);
    SetTag(b, Tag(mirror));
    ToolBar1->layout()->addWidget(b);
    if (mirror) connect(b, &QToolButton::clicked, mirror, [mirror, b] {
            // A checkable button flips itself on click; the window it mirrors decides.
            if (b->isCheckable()) b->setChecked(!b->isChecked());
            mirror->trigger();
        });
    return b;
}

void TFMain::BuildToolBar() {
    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(ToolBar1);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(1);
    SpeedButtonOpen = ToolButton("SpeedButtonOpen", "Open the session", MenuOpen);
    SpeedButtonClose = ToolButton("SpeedButtonClose", "Close the session", MenuClose);
    SpeedButtonHist = ToolButton("SpeedButtonHist", "History", MenuHist);
    SpeedButtonAcc = ToolButton("SpeedButtonAcc", "Accounts", MenuAcc);
    SpeedButtonLog = ToolButton("SpeedButtonLog", "Log", MenuLog);
    SpeedButtonFront = ToolButton("SpeedButtonFront", "Fronts", MenuFront);
    SpeedButtonHold = ToolButton("SpeedButtonHold", "Helds", MenuHold);
    SpeedButtonPark = ToolButton("SpeedButtonPark", "Parks", MenuPark);
    SpeedButtonPersonal = ToolButton("SpeedButtonPersonal", "Personals", MenuPersonal);
    SpeedButtonShorts = ToolButton("SpeedButtonShorts", "Shorts", MenuShorts);
    SpeedButtonDbf = ToolButton("SpeedButtonDbf", "Phone book", MenuDbf);
    SpeedButtonXML = ToolButton("SpeedButtonXML", "Link window", MenuXML);
    SpeedButtonPorter = ToolButton("SpeedButtonPorter", "Porter", nullptr);
    SpeedButtonPorter->setVisible(false);
    SpeedButtonAcc->setVisible(false);
    SpeedButtonLog->setVisible(false);
    row->addStretch(1);
}

void TFMain::BuildFace() {
    Face = new QWidget(this);
    Face->setObjectName(QStringLiteral("Face"));
    Face->setFixedSize(340, 132); // the skins size it (main_form_face.cpp)

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i) {
        StatusPanels[i] = new QLabel(StatusBar);
        StatusBar->addWidget(StatusPanels[i], i < 2 ? 0 : 1);
    }
    StatusPanels[0]->setText(QStringLiteral("Line"));
    StatusPanels[1]->setText(QStringLiteral("State"));
    StatusBar->hide();

    TimerClock = new QTimer(this);
    TimerClock->setObjectName(QStringLiteral("TimerClock"));
    TimerClock->setInterval(1000);
    connect(TimerClock, &QTimer::timeout, this, &TFMain::TimerClockTimer);
    TimerClock->start();
    TimerClockTimer();
}
