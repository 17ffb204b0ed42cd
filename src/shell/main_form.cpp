#include "shell/main_form.h"

#include "common/message_box.h"
#include "common/texts.h"
#include "face/face_controller.h"
#include "linesettings/short_entry.h"
#include "link/session.h"
#include "link/xml_form.h"
#include "nls/nls.h"
#include "platform/folders.h"
#include "platform/ini_file.h"
#include "platform/instance_name.h"
#include "platform/registry_store.h"
#include "platform/sound_player.h"
#include "records/record_list.h"
#include "shell/about_form.h"
#include "shell/help_window.h"
#include "shell/main_form_desktop.h"
#include "shell/main_form_directory.h"
#include "shell/main_form_events.h"
#include "shell/main_form_forwarding.h"
#include "shell/main_form_keys.h"
#include "shell/main_form_mobility.h"
#include "shell/main_form_phonebook.h"
#include "shell/main_form_queues.h"
#include "shell/main_form_records.h"
#include "shell/main_form_selection.h"
#include "shell/main_form_shorts.h"
#include "shell/main_form_terminal.h"
#include "shell/outside_control.h"
#include "shell/tool_icons.h"
#include "terminal/terminal_session.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TFMain* FMain = nullptr;

QString TFMain::FindInstance() {
    TRegistry registry;
    return FindInstanceName(registry, Folders::ExecutableFolder());
}

TFMain::TFMain(const QString& instanceName, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Window), instanceName_(instanceName) {
    FMain = this;
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("K7 PBX Lindar"));
    setWindowIcon(LindarIcon());
    // The form and its command surface.
    BuildMenus();
    BuildToolBar();
    BuildFace();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addWidget(face_);
    layout->addWidget(statusBar_);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The task bar: what the screen keeps for itself.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect all = screen->geometry(), free = screen->availableGeometry();
        if (free.bottom() < all.bottom())
            taskbarRect_ = QRect(all.left(), free.bottom() + 1, all.width(), all.bottom() - free.bottom());
        else if (free.top() > all.top())
            taskbarRect_ = QRect(all.left(), all.top(), all.width(), free.top() - all.top());
        else if (free.right() < all.right())
            taskbarRect_ = QRect(free.right() + 1, all.top(), all.right() - free.right(), all.height());
        else if (free.left() > all.left())
            taskbarRect_ = QRect(all.left(), all.top(), free.left() - all.left(), all.height());
    }

    // The data folder of this installation.
    dataFolder_ = Folders::DataFolderOf(instanceName_);
    Folders::MakePrivateFolder(dataFolder_);
    iniFileName_ = dataFolder_ + Folders::ExecutableBaseName() + QStringLiteral(".ini");
    CreateSkins(); // the five slots read their section

    sound_ = new TSoundPlayer(this);
    CreateLanguage();

    ReadSettings();
    trace_.Configure(dataFolder_ + QStringLiteral("Lindar.trc"), settings_.Trace, settings_.TraceErase);
    session_ = new TSession(settings_.Login, iniFileName_, instanceName_ + QStringLiteral("/USR/Pass"), this);
    session_->setObjectName(QStringLiteral("Session"));
    ConnectSession();
    terminal_ = new TMainTerminal(this); // the terminal model on the face
    new TMainKeys(this);                 // the key menus of the face
    shorts_ = new TMainShorts(this);
    queues_ = new TMainQueues(this);
    records_ = new TMainRecords(this);
    forwarding_ = new TMainForwarding(this);
    mobility_ = new TMainMobility(this);
    CreateOutsideControl();
    CreateTrayPopup();
    new TMainEvents(this); // hooks and missed calls
    directory_ = new TMainDirectory(this);
    selection_ = new TMainSelection(this);
    BindSettings();
    BindPassword();
    BindSysSetup();
    CreatePrintCommand();
    CreatePhoneBook();
    desktop_ = new TMainDesktop(this);

    // Follow the active window.
    connect(qApp, &QApplication::focusChanged, this, [this] { UpdateControls(); });
    sound_->PlaySound(settings_.SoundStart);
    QCoreApplication::postEvent(this, new QEvent(WM_FORMINIT));
    UpdateControls();
}

TFMain::~TFMain() {
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    DestroyTrayPopup();
    delete std::exchange(linkWindow_, nullptr).data(); // closes the link, saves its settings
    WriteTrace(QStringLiteral("------------Destructor"));
    // A session the exchange did not close ends here.
    session_->TearDown();
    delete std::exchange(forwarding_, nullptr); // its dialog reads the terminal
    delete std::exchange(mobility_, nullptr);
    delete std::exchange(shorts_, nullptr);
    delete std::exchange(queues_, nullptr);      // its lists read the terminal
    delete std::exchange(records_, nullptr);     // writes the windows' settings
    delete std::exchange(phoneBookUi_, nullptr); // before the phone book it shows
    delete std::exchange(outside_, nullptr);     // reads the session and the terminal
    delete std::exchange(terminal_, nullptr);    // saves the terminal type
    session_->ForgetStoredPassword();
    WriteSettings();
    if (FMain == this) FMain = nullptr;
}

TFXML* TFMain::LinkWindow() const {
    return linkWindow_;
}

TFXML* TFMain::CreateLinkWindow() {
    if (!linkWindow_) {
        linkWindow_ = new TFXML(*session_, iniFileName_, dataFolder_ + QStringLiteral("XML.trc"), this);
        connect(linkWindow_, &TFXML::visibilityChanged, this, [this] { UpdateControls(); });
        UpdateControls();
    }
    return linkWindow_;
}

std::array<QAction*, TMainSettings::kMenuCount> TFMain::SetMenuItems() const {
    return {languageItem_, passwordItem_, buttonsMenu_->menuAction(), forwardingItem_, meItem_, volumeItem_};
}

void TFMain::ReadSettings() {
    const bool existed = QFileInfo::exists(iniFileName_);
    QString templateLang = QStringLiteral("eng");
    if (!existed) {
        // The template beside the executable, else the one installed with the data.
        const QString name = Folders::ExecutableBaseName() + QStringLiteral(".inx");
        QString inx = Folders::ExecutableFolder() + name;
        if (!QFileInfo::exists(inx)) inx = Folders::InstallFolder() + name;
        TIniFile tpl(inx);
        templateLang = tpl.ReadString(QStringLiteral("Main"), QStringLiteral("Lang"), QStringLiteral("eng"));
    }
    TIniFile ini(iniFileName_);
    settings_.Read(ini, existed, templateLang);
    settingsError_ = ini.ReadError();
}

void TFMain::WriteSettings() {
    TIniFile ini(iniFileName_);
    ini.SetPrivate(true);
    settings_.Write(ini);
    if (!ini.UpdateFile())
        qWarning("Lindar: the settings could not be saved to %s", qPrintable(iniFileName_));
}

bool TFMain::event(QEvent* e) {
    if (e->type() == WM_FORMINIT) {
        FormInit();
        return true;
    }
    if (e->type() == WM_SHOWPHONEBOOK) {
        ShowPhoneBook(terminal_->Session->View.RingNumber);
        return true;
    }
    return QWidget::event(e);
}

void TFMain::FormInit() {
    WriteTrace(QStringLiteral("FormInit"));
    ChooseHelpFile();
    BuildLanguageMenu();
    ApplyLanguage(settings_.Lang, true);
    desktop_->Start();
    ChooseSkins(true);
    // The other windows settle first; then the session takes its first step.
    QTimer::singleShot(100, this, &TFMain::FormInitDone);
}

void TFMain::FormInitDone() {
    if (close_ != TClose::Running) return;
    if (!settingsError_.isEmpty())
        OpenMessage(this, TBoxKind::Warning,
                    Text(294) + QStringLiteral("\n\n") + iniFileName_ + u'\n' + settingsError_);
    session_->SetReady();
    ShowLinkState();
    initDone_ = true;
    UpdateControls();
    emit initialised();
}

void TFMain::closeEvent(QCloseEvent* e) {
    if (close_ == TClose::Done) {
        e->accept();
        return;
    }
    // The window stays until the wait is over.
    e->ignore();
    if (close_ == TClose::Running) FormClose();
}

void TFMain::FormClose() {
    WriteTrace(QStringLiteral("FormClose"));
    close_ = TClose::Waiting;
    hadSession_ = session_->IsOpen();
    session_->BeginShutdown();
    if (hadSession_) session_->Close();
    DestroySessionWindows();
    HideTrayPopup();
    SaveSkins();
    desktop_->Close();
    // The exchange's answer to CLOSE, or half a second, whichever comes first.
    connect(session_, &TSession::closed, this, &TFMain::FinishClose, Qt::QueuedConnection);
    QTimer::singleShot(500, this, &TFMain::FinishClose);
}

void TFMain::FinishClose() {
    if (close_ != TClose::Waiting) return;
    close_ = TClose::Ending;
    // A session the exchange did not close ends here; its close sound plays
    // to the end, then the end sound.
    session_->TearDown();
    auto end = [this] { sound_->PlaySound(settings_.SoundEnd, [this] { QuitNow(); }); };
    if (hadSession_)
        sound_->PlaySound(settings_.SoundClose, end);
    else
        end();
}

void TFMain::QuitNow() {
    close_ = TClose::Done;
    if (trayIcon_) trayIcon_->hide();
    close();
    emit closeFinished();
    // Not quit(): it closes the windows in turn, stops at the first that
    // refuses (the link window only hides) and is cancelled by any left open.
    QCoreApplication::exit(0);
}

void TFMain::WriteTrace(const QString& text) {
    trace_.WriteTrace(text);
}

void TFMain::ShowDisplayText(const QString& text, int ticks) {
    if (labelDisp_) labelDisp_->setText(text);
    clockTicks_ = ticks;
}

void TFMain::SetStatusText(int panel, const QString& text) {
    if (panel >= 0 && panel < 4 && statusPanels_[panel]) statusPanels_[panel]->setText(text);
}

QString TFMain::StatusText(int panel) const {
    return panel >= 0 && panel < 4 && statusPanels_[panel] ? statusPanels_[panel]->text() : QString();
}

QRect TFMain::CenteringRect() const {
    if (!imageBg_) return rect();
    return QRect(imageBg_->mapTo(this, QPoint(0, 0)), imageBg_->size());
}

void TFMain::Bind(QAction* action, std::function<void()> handler) {
    available_.insert(action);
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    UpdateControls();
}

bool TFMain::WindowShown(QToolButton* button) const {
    const QPointer<QWidget> w = buttonWindows_.value(button);
    return w && w->isVisible();
}

int TFMain::TerminalType() const {
    return terminal_ ? int(terminal_->Session->Pbx.Line.Terminal) : -1;
}

void TFMain::UpdateControls() {
    if (!toolBar_ || !session_) return;
    const bool open = session_->IsOpen();
    linkButton_->setChecked(linkWindow_ && linkWindow_->isVisible());
    linkButton_->setEnabled(Available(mainLink_) && linkWindow_);
    openButton_->setEnabled(!open && Available(mainOpen_));
    closeButton_->setEnabled(open && Available(mainClose_));
    const std::pair<QToolButton*, QAction*> windows[] = {
        {historyButton_, mainHistory_}, {accountsButton_, mainAccounts_},  {logButton_, mainLog_},
        {frontsButton_, mainFronts_},   {heldsButton_, mainHelds_},        {parksButton_, mainParks_},
        {shortsButton_, mainShorts_},   {personalsButton_, mainPersonals_}};
    for (const auto& [button, menu] : windows) {
        bool on = open && Available(menu);
        if (button == personalsButton_) on = on && !session_->State().ILL;
        button->setEnabled(on);
        button->setChecked(WindowShown(button));
    }
    const bool localDbf = settings_.Option(OptLocalDBF);
    phoneBookButton_->setVisible(localDbf);
    phoneBookButton_->setEnabled(Available(mainPhoneBook_) && phoneBookOpened_);
    phoneBookButton_->setChecked(WindowShown(phoneBookButton_));

    // Main menu items follow their buttons, pop-up items follow the main menu.
    auto follow = [](QAction* item, QToolButton* button, bool checkable) {
        item->setEnabled(button->isEnabled());
        if (checkable) {
            item->setCheckable(true);
            item->setChecked(button->isChecked());
        }
    };
    follow(mainOpen_, openButton_, false);
    follow(mainClose_, closeButton_, false);
    mainToolBar_->setCheckable(true);
    mainToolBar_->setChecked(!toolBar_->isHidden());
    follow(mainLink_, linkButton_, true);
    follow(mainPhoneBook_, phoneBookButton_, true);
    mainPhoneBook_->setVisible(localDbf);
    for (const auto& [button, menu] : windows)
        follow(menu, button, true);

    const std::pair<QAction*, QAction*> popups[] = {
        {openItem_, mainOpen_},       {closeItem_, mainClose_},         {linkItem_, mainLink_},
        {historyItem_, mainHistory_}, {accountsItem_, mainAccounts_},   {logItem_, mainLog_},
        {frontsItem_, mainFronts_},   {heldsItem_, mainHelds_},         {phoneBookItem_, mainPhoneBook_},
        {parksItem_, mainParks_},     {personalsItem_, mainPersonals_}, {shortsItem_, mainShorts_}};
    for (const auto& [popup, menu] : popups) {
        popup->setEnabled(menu->isEnabled());
        if (menu->isCheckable()) {
            popup->setCheckable(true);
            popup->setChecked(menu->isChecked());
        }
    }
    phoneBookItem_->setVisible(localDbf);

    // The Set submenu: the stored enabled state, and the session for the line's settings.
    const auto items = SetMenuItems();
    for (int i = 0; i < TMainSettings::kMenuCount; ++i) {
        if (TMainSettings::MenuFollowsSession(i)) settings_.MenuEnabled[i] = open;
        items[size_t(i)]->setEnabled(settings_.MenuEnabled[i] && Available(items[size_t(i)]));
    }
    const int terminal = TerminalType();
    volumeItem_->setVisible(terminal >= 4 && terminal <= 8);
    applicationItem_->setEnabled(Available(applicationItem_));
    const bool lineSettings = terminal_ && terminal_->Session->CanWriteLineSettings();
    for (QAction* item :
         {buttonsDefaultItem_, buttonsDirectorItem_, buttonsOperatorItem_, buttonsReceptionItem_})
        item->setEnabled(Available(item) && lineSettings);
    for (QAction* item : {loadDesktopItem_, saveDesktopItem_})
        item->setEnabled(Available(item));
    UpdatePrintCommand();
}

void TFMain::CreateSessionWindows() {
    if (sessionWindows_) return;
    sessionWindows_ = true;
    // The lists first: whatever the exchange sends from now on reaches them.
    queues_->Open();
    shorts_->Open();
    // Then the windows, each in its own turn of the event loop, so that a new
    // login never holds the link and the face for all of them; the desktop
    // places them when the last is made.
    for (int kind : {TRecordList::Hist, TRecordList::Acc, TRecordList::Log})
        windowSteps_.Add([this, kind] { records_->CreateWindow(kind); });
    windowSteps_.Add([this] { queues_->CreateWindows(); });
    for (TShortKind kind : {TShortKind::Personal, TShortKind::Common})
        windowSteps_.Add([this, kind] { shorts_->CreateWindow(kind); });
    windowSteps_.Add([this] {
        sessionWindowsMade_ = true;
        desktop_->SessionWindowsMade();
        emit sessionWindowsMade();
    });
}

void TFMain::DestroySessionWindows() {
    if (!sessionWindows_) return;
    windowSteps_.Clear();
    // A desktop is saved only over windows it has placed.
    if (std::exchange(sessionWindowsMade_, false)) desktop_->SessionWindowsEnding();
    sessionWindows_ = false;
    records_->DestroyWindows();
    shorts_->DestroyWindows();
    queues_->DestroyWindows();
}

void TFMain::ToggleToolBar() {
    toolBar_->setVisible(toolBar_->isHidden());
    adjustSize();
    UpdateControls();
}

void TFMain::ToggleLinkWindow() {
    if (linkWindow_) linkWindow_->setVisible(!linkWindow_->isVisible());
    UpdateControls();
}

void TFMain::ShowAbout() {
    if (!FAbout || FAbout->isVisible()) return;
    FAbout->adjustSize();
    CenterForm(this, FAbout);
    FAbout->setWindowModality(Qt::WindowModal);
    FAbout->open();
}

void TFMain::ShowHelpContents() {
    if (!help_) help_ = new TFHelp(this);
    help_->ShowContents(helpFile_);
}

void TFMain::ShowHelpSearch() {
    if (!help_) help_ = new TFHelp(this);
    help_->ShowSearch(helpFile_, QString());
}

void TFMain::ShowHelpOnHelp() {
    if (!help_) help_ = new TFHelp(this);
    help_->ShowHelpOnHelp(helpFile_);
}

void TFMain::MinimiseByUser() {
    userMinimised_ = true;
    showMinimized();
}

void TFMain::HideToTray() {
    if (!trayIcon_->isVisible()) trayIcon_->show();
    userMinimised_ = true;
    showMinimized();
    update();
}

void TFMain::BringUp() {
    userMinimised_ = false;
    showNormal();
    raise();
    activateWindow();
}

void TFMain::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        dragOffset_ = e->globalPosition().toPoint() - frameGeometry().topLeft();
    QWidget::mousePressEvent(e);
}

void TFMain::mouseMoveEvent(QMouseEvent* e) {
    if (e->buttons() & Qt::LeftButton) move(e->globalPosition().toPoint() - dragOffset_);
    QWidget::mouseMoveEvent(e);
}

void TFMain::contextMenuEvent(QContextMenuEvent* e) {
    UpdatePrintCommand();
    popupMenu_->popup(e->globalPos());
}
