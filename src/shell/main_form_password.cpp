// The Set menu's password item: the password dialog over the session.
#include "common/window_helpers.h"
#include "linesettings/pass_form.h"
#include "shell/main_form.h"

void TFMain::BindPassword() {
    Bind(passwordItem_, [this] {
        if (findChild<TFPass*>()) return;
        auto* dialog = new TFPass(this, *session_);
        dialog->adjustSize();
        CenterForm(this, dialog);
        dialog->open();
    });
}
