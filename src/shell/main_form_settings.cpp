// The main form's application settings: the dialog opened from the Set menu
// and the face's key function, and its values applied at once.
#include "shell/main_form.h"

#include "common/message_box.h"
#include "common/texts.h"
#include "face/face_controller.h"
#include "face/skin.h"
#include "platform/ini_file.h"
#include "platform/virtual_keys.h"
#include "shell/main_form_directory.h"
#include "shell/main_form_selection.h"
#include "shell/main_form_terminal.h"
#include "shell/settings_form.h"
#include "terminal/terminal_session.h"

#include <QAction>
#include <QMenu>

namespace {
// Every item of menu and its sub-menus with a shortcut, depth first.
void CollectShortcuts(const QList<QAction*>& items, QList<TReservedKey>& out) {
    for (QAction* item : items) {
        if (!item->shortcut().isEmpty()) {
            const QKeyCombination key = item->shortcut()[0];
            const int code = VirtualKeys::FromKeyEvent(int(key.key()), key.keyboardModifiers());
            if (code) out << TReservedKey{code, TSettingsRules::MenuLineText(item->text())};
        }
        if (QMenu* sub = item->menu()) CollectShortcuts(sub->actions(), out);
    }
}
} // namespace

void TFMain::BindSettings() {
    Bind(applicationItem_, [this] { OpenSettings(); });
    Bind(mainApplication_, [this] { OpenSettings(); });
}

QList<TReservedKey> TFMain::ReservedKeys() const {
    QList<TReservedKey> out;
    CollectShortcuts(popupMenu_->actions(), out);
    CollectShortcuts(actions(), out); // the form's own, F1
    for (int code : TSettingsRules::DialKeyCodes())
        out << TReservedKey{code, Text(8153)};
    return out;
}

void TFMain::OpenSettings() {
    if (settingsForm_) return;
    TSettingsEdit values = TSettingsEdit::Of(settings_);
    values.SkinModify = TSkin::Flags.modify;
    values.SkinModifyFont = TSkin::Flags.modifyFont;
    values.SkinModifyFce = TSkin::Flags.modifyFce;
    values.SelectionAvailable = selection_->HotKey.Available();
    // The Set submenu's items after the first, in the order of their settings.
    QStringList lines;
    for (QAction* item : SetMenuItems())
        lines << item->text();
    settingsForm_ = new TFSet(values, lines, ReservedKeys(), this);
    settingsForm_->setAttribute(Qt::WA_DeleteOnClose);
    connect(settingsForm_, &QDialog::accepted, this, [this] { ApplySettings(settingsForm_->Values()); });
    settingsForm_->adjustSize();
    CenterForm(this, settingsForm_);
    settingsForm_->setWindowModality(Qt::WindowModal);
    settingsForm_->open();
}

void TFMain::ApplySettings(const TSettingsEdit& values) {
    const bool onlyDisplay = settings_.Option(OptOnlyDisplay);
    values.StoreIn(settings_);
    TSkin::Flags = {values.SkinModify, values.SkinModifyFont, values.SkinModifyFce};
    for (int i = 0; i < TMainSettings::kKeyCount; ++i)
        faceCtl_->KeyPad[size_t(i)] = settings_.KeyPad[i];
    faceCtl_->DblClick = settings_.DblClick;
    terminal_->Session->ApplySettings(settings_.TerminalSettings());
    selection_->Apply(settings_.SelectionHotKey);
    directory_->Apply(settings_.Directory, values.DirectoryPassword);
    // The face is chosen again for the same terminal when only the display is wanted, or no more.
    if (onlyDisplay != settings_.Option(OptOnlyDisplay)) ChooseSkins(true);
    UpdateControls();

    // Saved now, so that nothing chosen is lost; the login and the line's keys are not the dialog's.
    TIniFile ini(iniFileName_);
    ini.SetPrivate(true);
    settings_.WriteEdited(ini);
    TSkin::WriteFlags(ini);
    if (!ini.UpdateFile())
        OpenMessage(this, TBoxKind::Warning, Text(8156) + QStringLiteral("\n\n") + iniFileName_);
}
