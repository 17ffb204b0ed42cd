// The main form's side of dialling the selected text: the global hot key,
// the selection read and its number dialled through the outside control.
#include "shell/main_form_selection.h"

#include "common/message_box.h"
#include "common/texts.h"
#include "nls/nls.h"
#include "platform/virtual_keys.h"
#include "selection/selection_number.h"
#include "shell/main_form.h"
#include "shell/outside_control.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QStatusBar>

namespace {
constexpr int kMessageMs = 5000;
}

TMainSelection::TMainSelection(TFMain* form) : QObject(form), f_(*form) {
    DialAction = new QAction(&f_);
    DialAction->setObjectName(QStringLiteral("DialSelectionItem"));
    f_.addAction(DialAction);
    connect(DialAction, &QAction::triggered, this, &TMainSelection::DialSelection);
    connect(&HotKey, &TGlobalHotKey::activated, DialAction, &QAction::trigger);
    connect(&HotKey, &TGlobalHotKey::stateChanged, this, &TMainSelection::Report);
    // The key is taken once the language is there to tell what went wrong.
    connect(f_.nls_, &TNLS::LanguageApplied, this, [this] {
        DialAction->setText(Text(8987));
        HotKey.Description = Text(8987);
        if (std::exchange(started_, true)) return;
        Apply(f_.settings_.SelectionHotKey);
    });
}

void TMainSelection::Apply(int code) {
    if (code == 0 && HotKey.State() == TGlobalHotKey::TState::Off) return;
    code_ = code;
    Report(HotKey.Set(code));
}

void TMainSelection::Report(TGlobalHotKey::TState state) {
    const QString key = VirtualKeys::Name(code_);
    switch (state) {
    case TGlobalHotKey::TState::Taken:
        f_.WriteTrace(QStringLiteral("Hot key ") + key +
                      (HotKey.ViaPortal() ? QStringLiteral(": refused by the desktop")
                                          : QStringLiteral(": held by another program")));
        OpenMessage(&f_, TBoxKind::Warning, Text(HotKey.ViaPortal() ? 8989 : 8983).arg(key));
        break;
    case TGlobalHotKey::TState::BadKey:
        f_.WriteTrace(QStringLiteral("Hot key ") + key + QStringLiteral(": not a key for the whole desktop"));
        OpenMessage(&f_, TBoxKind::Warning, Text(8984).arg(key));
        break;
    case TGlobalHotKey::TState::Unavailable:
        f_.WriteTrace(QStringLiteral("Hot key ") + key +
                      QStringLiteral(": no global hot keys on this desktop"));
        break;
    case TGlobalHotKey::TState::Active:
        f_.WriteTrace(QStringLiteral("Hot key ") + key + QStringLiteral(" dials the selected text"));
        break;
    case TGlobalHotKey::TState::Asking:
        f_.WriteTrace(QStringLiteral("Hot key ") + key + QStringLiteral(": asked of the desktop's portal"));
        break;
    case TGlobalHotKey::TState::Off:
        break;
    }
}

void TMainSelection::DialSelection() {
    // Where the desktop has no primary selection, the clipboard stands in.
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text =
        clipboard->text(clipboard->supportsSelection() ? QClipboard::Selection : QClipboard::Clipboard);
    const TSelectionNumber n = TSelectionNumber::Of(text);
    if (n.Number.isEmpty()) {
        f_.WriteTrace(QStringLiteral("Dial the selection: no telephone number in it"));
        f_.statusBar_->showMessage(Text(8985), kMessageMs);
        return;
    }
    if (!n.Ask) {
        Dial(n.Number);
        return;
    }
    f_.BringUp();
    const QString number = n.Number;
    OpenMessage(&f_, TBoxKind::Question, Text(8986).arg(number), QMessageBox::Yes | QMessageBox::No,
                [this, number](QMessageBox::StandardButton b) {
                    if (b == QMessageBox::Yes) Dial(number);
                });
}

void TMainSelection::Dial(const QString& number) {
    if (f_.outside_->SessionState() != QStringLiteral("Open")) {
        f_.WriteTrace(QStringLiteral("Dial the selection: no session with terminal commands"));
        f_.statusBar_->showMessage(Text(8988), kMessageMs);
        return;
    }
    f_.outside_->DialWhenOpen(number);
}
