#include "face/key_function_menus.h"

#include "common/helpers.h"
#include "common/texts.h"
#include "common/window_helpers.h"
#include "face/face_controller.h"
#include "face/key_assignment.h"
#include "face/key_chooser_form.h"
#include "face/key_menu.h"
#include "face/skin.h"
#include "face/skin_widgets.h"
#include "platform/tag.h"

#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// Items a separator goes before, as the groups of functions part.
bool SeparatorBefore(const char* name) {
    static const QByteArrayList names{"Zvedbutzavenlinky1", "Yvithlasitost1", "Park1", "Yavenmenu1",
                                      "dnfunkce1"};
    return names.contains(QByteArray(name));
}

} // namespace

TKeyFunctionMenus::TKeyFunctionMenus(QWidget* window, TFaceController& face, TKeyFunctionHost& host)
    : QObject(window), window_(window), face_(face), host_(host) {
    PopupMenuImgFce = new QMenu(window);
    PopupMenuImgFce->setObjectName(QStringLiteral("PopupMenuImgFce"));
    BuildMenu(PopupMenuImgFce, KeyFunctionMenu());

    PopupMenuImgDss = new QMenu(window);
    PopupMenuImgDss->setObjectName(QStringLiteral("PopupMenuImgDss"));
    MenuItemSetFce = PopupMenuImgDss->addAction(KeyFunctionMenu().caption);
    MenuItemSetFce->setObjectName(QStringLiteral("MenuItemSetFce"));
    SetTag(MenuItemSetFce, TKeyMenuItem::kTagBase);
    connect(MenuItemSetFce, &QAction::triggered, this, &TKeyFunctionMenus::ChooseTerminalFunction);

    connect(&face_, &TFaceController::KeyMenuRequested, this, &TKeyFunctionMenus::ShowKeyMenu);
}

TKeyFunctionMenus::~TKeyFunctionMenus() = default;

QMenu* TKeyFunctionMenus::BuildMenu(QMenu* parent, const TKeyMenuItem& item) {
    QMenu* menu = parent->addMenu(item.caption);
    QAction* holder = menu->menuAction();
    holder->setObjectName(QLatin1String(item.name));
    SetTag(holder, item.tag);
    // The "Assigned function" item itself carries no check mark.
    holder->setCheckable(&item != &KeyFunctionMenu());
    items_.insert(holder, &item);
    for (const TKeyMenuItem& sub : item.items) {
        if (SeparatorBefore(sub.name)) menu->addSeparator();
        if (sub.row >= 0) continue; // the keypad's keys are laid out by AddKeypad
        if (!sub.items.empty()) {
            BuildMenu(menu, sub);
            continue;
        }
        QAction* a = menu->addAction(sub.caption);
        a->setObjectName(QLatin1String(sub.name));
        SetTag(a, sub.tag);
        a->setCheckable(true);
        items_.insert(a, &sub);
        connect(a, &QAction::triggered, this, [this, &sub] { Choose(sub); });
    }
    if (!item.items.empty() && item.items.front().row >= 0) AddKeypad(menu, item);
    return menu;
}

// The keypad: one widget in the menu with the twelve keys in three columns.
void TKeyFunctionMenus::AddKeypad(QMenu* menu, const TKeyMenuItem& pad) {
    auto* grid = new QWidget(menu);
    grid->setObjectName(QStringLiteral("Keypad"));
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    for (const TKeyMenuItem& key : pad.items) {
        auto* a = new QAction(key.caption, menu);
        a->setObjectName(QLatin1String(key.name));
        SetTag(a, key.tag);
        a->setCheckable(true);
        items_.insert(a, &key);
        connect(a, &QAction::triggered, this, [this, &key, menu] {
            // The keys are not items of the menus, so the menus close here.
            for (QWidget* w = menu; w; w = qobject_cast<QMenu*>(w->parentWidget()))
                w->hide();
            PopupMenuImgFce->hide();
            Choose(key);
        });
        auto* button = new QToolButton(grid);
        button->setDefaultAction(a);
        button->setMinimumSize(32, 26);
        button->setAutoRaise(true);
        layout->addWidget(button, key.row, key.column);
    }
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(grid);
    menu->addAction(action);
}

QAction* TKeyFunctionMenus::Item(const QString& name) const {
    for (auto it = items_.cbegin(); it != items_.cend(); ++it)
        if (it.key()->objectName() == name) return it.key();
    return nullptr;
}

void TKeyFunctionMenus::PrepareFunctionMenu(TSkinImage* image) {
    const int code = Tag(image);
    if (QAction* dial = Item(QStringLiteral("PopupImgDial")))
        dial->setText(DialItemCaption(dial->text(), code, face_.DialNumber(image->objectName())));
    for (auto it = items_.cbegin(); it != items_.cend(); ++it)
        if (it.value() != &KeyFunctionMenu()) it.key()->setChecked(it.value()->Checked(code));
}

void TKeyFunctionMenus::ShowKeyMenu(TSkinImage* image, const QPoint& globalPos) {
    if (!image) return;
    switch (image->MenuKind()) {
    case TKeyMenuKind::Function:
        if (!host_.LocalKeysChangeable()) return;
        key_ = image;
        PrepareFunctionMenu(image);
        PopupMenuImgFce->popup(globalPos);
        return;
    case TKeyMenuKind::Terminal:
        key_ = image;
        MenuItemSetFce->setEnabled(TSkin::Flags.modifyFce && host_.TerminalKeysChangeable());
        PopupMenuImgDss->popup(globalPos);
        return;
    case TKeyMenuKind::None:
        return;
    }
}

void TKeyFunctionMenus::Choose(const TKeyMenuItem& item) {
    if (!key_ || item.code == TKeyMenuItem::kNoCode) return;
    if (item.code == kDialKeyCode) {
        AskDialNumber();
        return;
    }
    face_.SetKeyFunction(key_, item.code);
}

void TKeyFunctionMenus::AskDialNumber() {
    auto* ask = new QInputDialog(window_);
    ask->setObjectName(QStringLiteral("DialNumberInput"));
    ask->setAttribute(Qt::WA_DeleteOnClose);
    ask->setWindowModality(Qt::WindowModal);
    ask->setWindowTitle(CleanNumber(Item(QStringLiteral("PopupImgDial"))->text()));
    QString prompt = Text(8100);
    if (prompt.isEmpty()) prompt = QStringLiteral("Number to dial (a leading S hangs up afterwards):");
    ask->setLabelText(prompt);
    ask->setTextValue(face_.DialNumber(key_->objectName()));
    if (auto* edit = ask->findChild<QLineEdit*>()) {
        edit->setMaxLength(32);
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[Ss]?[0-9*#() ]*")), edit));
    }
    connect(ask, &QInputDialog::textValueSelected, this, [this, key = key_](const QString& text) {
        const QString number = DialKeyNumber(text);
        if (key && !number.isEmpty()) face_.SetKeyFunction(key, kDialKeyCode, number);
    });
    CenterForm(window_, ask);
    ask->open();
}

void TKeyFunctionMenus::ChooseTerminalFunction() {
    if (!key_) return;
    const int index = Tag(key_) - SkinCode::FirstTerminalKey;
    if (index < 0 || index > SkinCode::LastTerminalKey - SkinCode::FirstTerminalKey) return;
    auto* chooser = new TFGetButton(window_, host_.Catalogue(), 0);
    chooser->setWindowModality(Qt::WindowModal);
    connect(chooser, &TFGetButton::Chosen, this,
            [this, index](int code) { host_.AssignTerminalKey(index, code); });
    CenterForm(window_, chooser);
    chooser->open();
}
