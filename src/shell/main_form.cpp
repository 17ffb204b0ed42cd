#include "shell/main_form.h"

#include "platform/folders.h"
#include "platform/ini_file.h"
#include "platform/registry_store.h"
#include "platform/tag.h"
#include "platform/virtual_keys.h"
#include "shell/about_form.h"
#include "shell/help_window.h"
#include "shell/main_form_terminal.h"
#include "shell/tool_icons.h"
#include "shell/window_helpers.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TFMain* FMain = nullptr;

TFMain::TFMain(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint | Qt::Window) {
    FMain = this;
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("K7 PBX Lindar"));
    setWindowIcon(LindarIcon());
    // 1. The form from its resources.
    BuildMenus();
    BuildToolBar();
    BuildFace();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(Face);
    layout->addWidget(StatusBar);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // 2. The task bar: what the screen keeps for itself.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect all = screen->geometry(), free = screen->availableGeometry();
        if (free.bottom() < all.bottom())
            TaskbarRect = QRect(all.left(), free.bottom() + 1, all.width(), all.bottom() - free.bottom());
        else if (free.top() > all.top())
            TaskbarRect = QRect(all.left(), all.top(), all.width(), free.top() - all.top());
        else if (free.right() < all.right())
            TaskbarRect = QRect(free.right() + 1, all.top(), all.right() - free.right(), all.height());
        else if (free.left() > all.left())
            TaskbarRect = QRect(all.left(), all.top(), free.left() - all.left(), all.height());
        TaskbarHeight = TaskbarRect.height();
        TaskbarWidth = TaskbarRect.width();
    }

    // 3. The data folder of this installation.
    TRegistry registry;
    InstanceName = FindInstanceName(registry, Folders::ExecutableFolder());
    DataFolder = Folders::DataFolderOf(InstanceName);
    Folders::MakePrivateFolder(DataFolder);
    IniFileName = DataFolder + Folders::ExecutableBaseName() + QStringLiteral(".ini");
    CreateSkins(); // skin face: the five slots read their section

    // 4-6. Owned objects and initial state.
    sound_ = new TSoundPlayer(this);
    CreateLanguage();

    // 7. Settings.
    ReadSettings();
    trace_.Configure(DataFolder + QStringLiteral("Lindar.trc"), Settings.Trace, Settings.TraceErase);
    SessionSetup(); // session commands and timers
    Terminal = new TMainTerminal(this); // terminal model, face and keyboard

    // 8. Follow the active window.
    connect(qApp, &QApplication::focusChanged, this, [this] { UpdateControls(); });
    // 9-10.
    PlaySound(Settings.SoundStart, false);
    QCoreApplication::postEvent(this, new QEvent(WM_FORMINIT));
    UpdateControls();
}

TFMain::~TFMain() {
    WriteTrace(QStringLiteral("------------Destructor"));
    SessionTeardown(); // local end of an open session
    delete std::exchange(Terminal, nullptr); // saves the terminal type
    PlaySound(Settings.SoundEnd, true);
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    WriteSettings();
    if (FMain == this) FMain = nullptr;
}

void TFMain::ReadSettings() {
    const bool existed = QFileInfo::exists(IniFileName);
    QString templateLang = QStringLiteral("eng");
    if (!existed) {
        // The template beside the executable, else the one installed with the data.
        const QString name = Folders::ExecutableBaseName() + QStringLiteral(".inx");
        QString inx = Folders::ExecutableFolder() + name;
        if (!QFileInfo::exists(inx)) inx = Folders::InstallFolder() + name;
        TIniFile tpl(inx);
        templateLang = tpl.ReadString(QStringLiteral("Main"), QStringLiteral("Lang"), QStringLiteral("eng"));
    }
    TIniFile ini(IniFileName);
    Settings.Read(ini, existed, templateLang);
    QAction* items[TMainSettings::kMenuCount] = {PopupLanguage,   PopupPassword, PopupButtons->menuAction(),
                                                 PopupForwarding, PopupME,       PopupVolume};
    for (int i = 0; i < TMainSettings::kMenuCount; ++i) items[i]->setProperty("MenuEnabled", Settings.MenuEnabled[i]);
}

void TFMain::WriteSettings() {
    QAction* items[TMainSettings::kMenuCount] = {PopupLanguage,   PopupPassword, PopupButtons->menuAction(),
                                                 PopupForwarding, PopupME,       PopupVolume};
    for (int i = 0; i < TMainSettings::kMenuCount; ++i)
        Settings.MenuEnabled[i] = items[i]->property("MenuEnabled").toBool();
    TIniFile ini(IniFileName);
    ini.SetPrivate(true);
    Settings.Write(ini);
    if (!ini.UpdateFile()) qWarning("Lindar: the settings could not be saved to %s", qPrintable(IniFileName));
}

bool TFMain::event(QEvent* e) {
    if (e->type() == WM_FORMINIT) {
        FormInit();
        return true;
    }
    if (e->type() == WM_REDISPLAY) { // skin face
        FaceRedisplay();
        return true;
    }
    if (e->type() == WM_SHOWPHONEBOOK) { // skin face
        ShowPhoneBookMessage();
        return true;
    }
    return QWidget::event(e);
}

void TFMain::FormInit() {
    WriteTrace(QStringLiteral("FormInit"));
    ChooseHelpFile();
    BuildLanguageMenu();
    ApplyLanguage(Settings.Lang, true);
    ChooseSkins(true); // skin face
    Delay(100);
    SessionFormInit(); // open the session when CONNECT came already
    InitDone = true;
    UpdateControls();
}

void TFMain::closeEvent(QCloseEvent* e) {
    if (!formCloseDone_) {
        formCloseDone_ = true;
        FormClose();
    }
    if (TrayIcon1) TrayIcon1->hide();
    e->accept();
    QCoreApplication::quit();
}

void TFMain::FormClose() {
    WriteTrace(QStringLiteral("FormClose"));
    SessionFormClose(); // sends CLOSE
    DestroySessionWindows();
    SaveSkins(); // skin face
    Delay(500);
}

void TFMain::WriteTrace(const QString& text) { trace_.WriteTrace(text); }

void TFMain::PlaySound(const QString& file, bool wait) { sound_->PlaySound(file, wait); }

void TFMain::ShowDisplayText(const QString& text, int ticks) {
    if (LabelDISP) LabelDISP->setText(text);
    ClockTag = ticks;
}

void TFMain::SetStatusText(int panel, const QString& text) {
    if (panel >= 0 && panel < 4 && StatusPanels[panel]) StatusPanels[panel]->setText(text);
}

QRect TFMain::BackgroundRect() const {
    if (!ImageBg) return rect();
    return QRect(ImageBg->mapTo(this, QPoint(0, 0)), ImageBg->size());
}

void TFMain::Bind(QAction* action, std::function<void()> handler) {
    available_.insert(action);
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    UpdateControls();
}

bool TFMain::WindowShown(QToolButton* button) const {
    const QPointer<QWidget> w = ButtonWindows.value(button);
    return w && w->isVisible();
}

void TFMain::UpdateControls() {
    if (!ToolBar1) return;
    const bool linkShown = LinkWindow && LinkWindow->isVisible();
    SpeedButtonXML->setChecked(linkShown);
    SpeedButtonXML->setEnabled(Available(MenuXML));
    SpeedButtonOpen->setEnabled(!SessionOpen && Available(MenuOpen));
    SpeedButtonClose->setEnabled(SessionOpen && Available(MenuClose));
    const std::pair<QToolButton*, QAction*> windows[] = {
        {SpeedButtonHist, MenuHist},   {SpeedButtonAcc, MenuAcc},         {SpeedButtonLog, MenuLog},
        {SpeedButtonFront, MenuFront}, {SpeedButtonHold, MenuHold},       {SpeedButtonPark, MenuPark},
        {SpeedButtonShorts, MenuShorts}, {SpeedButtonPersonal, MenuPersonal}};
    for (const auto& [button, menu] : windows) {
        bool on = SessionOpen && Available(menu);
        if (button == SpeedButtonPersonal) on = on && !property("LineILL").toBool();
        button->setEnabled(on);
        button->setChecked(WindowShown(button));
    }
    const bool localDbf = Settings.Option(OptLocalDBF);
    SpeedButtonDbf->setVisible(localDbf);
    SpeedButtonDbf->setEnabled(Available(MenuDbf) && property("DbfOpened").toBool());
    SpeedButtonDbf->setChecked(WindowShown(SpeedButtonDbf));

    // Main menu items follow their buttons, pop-up items follow the main menu.
    auto follow = [](QAction* item, QToolButton* button, bool checkable) {
        item->setEnabled(button->isEnabled());
        if (checkable) {
            item->setCheckable(true);
            item->setChecked(button->isChecked());
        }
    };
    follow(MenuOpen, SpeedButtonOpen, false);
    follow(MenuClose, SpeedButtonClose, false);
    MenuSpeeds->setCheckable(true);
    MenuSpeeds->setChecked(ToolBar1->isVisible() || !ToolBar1->isHidden());
    follow(MenuXML, SpeedButtonXML, true);
    follow(MenuDbf, SpeedButtonDbf, true);
    MenuDbf->setVisible(localDbf);
    for (const auto& [button, menu] : windows) follow(menu, button, true);

    const std::pair<QAction*, QAction*> popups[] = {
        {PopupOpen, MenuOpen},   {PopupClose, MenuClose},   {PopupXML, MenuXML},       {PopupHist, MenuHist},
        {PopupAcc, MenuAcc},     {PopupLog, MenuLog},       {PopupFront, MenuFront},   {PopupHold, MenuHold},
        {PopupDbf, MenuDbf},     {PopupPark, MenuPark},     {PopupPersonal, MenuPersonal}, {PopupShorts, MenuShorts}};
    for (const auto& [popup, menu] : popups) {
        popup->setEnabled(menu->isEnabled());
        if (menu->isCheckable()) {
            popup->setCheckable(true);
            popup->setChecked(menu->isChecked());
        }
    }
    PopupDbf->setVisible(localDbf);

    // The Set submenu: stored enabled state, then the session for the line's settings.
    auto setItem = [this](QAction* item) {
        item->setEnabled(item->property("MenuEnabled").toBool() && Available(item));
    };
    for (QAction* item : {PopupLanguage, PopupPassword, PopupButtons->menuAction()}) setItem(item);
    for (QAction* item : {PopupForwarding, PopupVolume, PopupME}) {
        item->setProperty("MenuEnabled", SessionOpen);
        setItem(item);
    }
    const int terminal = property("TerminalType").isValid() ? property("TerminalType").toInt() : -1;
    PopupVolume->setVisible(terminal >= 4 && terminal <= 8);
    PopupApplication->setEnabled(Available(PopupApplication));
    for (QAction* item : {PopupButtonsDefault, PopupButtonsDirector, PopupButtonsOperator, PopupButtonsReception,
                          PopupDesktop, SaveDesktop1})
        item->setEnabled(Available(item));
}

void TFMain::CreateSessionWindows() {
    if (SessionWindows) return;
    SessionWindows = true;
}

void TFMain::DestroySessionWindows() {
    if (!SessionWindows) return;
    SessionWindows = false;
}

void TFMain::MenuExitClick() { close(); }

void TFMain::MenuSpeedsClick() {
    const bool show = ToolBar1->isHidden();
    ToolBar1->setVisible(show);
    adjustSize();
    UpdateControls();
}

void TFMain::SpeedButtonXMLClick() {
    if (LinkWindow) LinkWindow->setVisible(!LinkWindow->isVisible());
    UpdateControls();
}

void TFMain::About1Click() {
    if (!FAbout) return;
    FAbout->adjustSize();
    CenterForm(this, FAbout);
    FAbout->exec();
}

void TFMain::Content1Click() {
    if (!help_) help_ = new TFHelp(this);
    help_->ShowContents(HelpFile);
}

void TFMain::Vyhledn1Click() {
    if (!help_) help_ = new TFHelp(this);
    help_->ShowSearch(HelpFile, QString());
}

void TFMain::Pouitnpovdy1Click() {
    if (!help_) help_ = new TFHelp(this);
    help_->ShowHelpOnHelp(HelpFile);
}

void TFMain::Minimalize1Click() {
    UserMinimized = true;
    showMinimized();
}

void TFMain::Hidetotray1Click() {
    if (!TrayIcon1->isVisible()) TrayIcon1->show();
    UserMinimized = true;
    showMinimized();
    update();
}

void TFMain::TimerClockTimer() { FaceClockTimer(); } // skin face

void TFMain::keyPressEvent(QKeyEvent* e) {
    const int vk = VirtualKeys::FromKeyEvent(e->key(), e->modifiers());
    if (vk && OnFaceKey) {
        OnFaceKey(vk);
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TFMain::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) dragOffset_ = e->globalPosition().toPoint() - frameGeometry().topLeft();
    QWidget::mousePressEvent(e);
}

void TFMain::mouseMoveEvent(QMouseEvent* e) {
    if (e->buttons() & Qt::LeftButton) move(e->globalPosition().toPoint() - dragOffset_);
    QWidget::mouseMoveEvent(e);
}

void TFMain::contextMenuEvent(QContextMenuEvent* e) {
    Printbuttons1->setEnabled(Available(Printbuttons1) && [this] {
        const int t = property("TerminalType").isValid() ? property("TerminalType").toInt() : -1;
        return t == 0 || (t >= 4 && t <= 8);
    }());
    PopupMenu1->popup(e->globalPos());
}
