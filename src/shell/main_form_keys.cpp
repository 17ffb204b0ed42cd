// The main form's side of the key functions: which key menus pop up, the
// terminal keys the chooser changes, and the hints after a change.
#include "shell/main_form_keys.h"

#include "common/message_box.h"
#include "common/texts.h"
#include "face/face_controller.h"
#include "nls/form_translator.h"
#include "shell/main_form.h"
#include "shell/main_form_terminal.h"
#include "terminal/terminal_session.h"

TMainKeys::TMainKeys(TFMain* form) : QObject(form), form_(form) {
    setObjectName(QStringLiteral("Keys"));
    Menus = new TKeyFunctionMenus(form, form->Face(), *this);
    connect(&form->Face(), &TFaceController::KeyFunctionChanged, this,
            [this] { TranslateHints(form_->Nls(), form_, true); });
}

bool TMainKeys::LocalKeysChangeable() const {
    return form_->Settings().ChangeFixFce;
}

TCodeList TMainKeys::Catalogue() const {
    return form_->Terminal().Session->Pbx.Catalogue;
}

bool TMainKeys::TerminalKeysChangeable() const {
    return form_->Terminal().Session->CanWriteLineSettings();
}

void TMainKeys::AssignTerminalKey(int index, int code) {
    // The session may have closed, or lost its right, while the chooser was open.
    if (form_->Terminal().Session->AssignKey(index, code)) return;
    QString text = Text(8101);
    if (text.isEmpty())
        text = QStringLiteral("The key keeps its function: the exchange has not granted terminal commands, "
                              "or the line's settings have not been read yet.");
    OpenMessage(form_, TBoxKind::Warning, text);
}
