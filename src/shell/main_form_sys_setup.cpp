// The Set menu's volumes and tones item: the dialog over the line's settings,
// shown again whenever the exchange reports them, written through the terminal.
#include "common/texts.h"
#include "common/window_helpers.h"
#include "linesettings/sys_setup_form.h"
#include "link/session.h"
#include "shell/main_form.h"
#include "shell/main_form_terminal.h"
#include "terminal/terminal_session.h"

void TFMain::BindSysSetup() {
    Bind(volumeItem_, [this] {
        if (findChild<TFSYSSetup*>() || !session_->IsOpen()) return;
        TTerminalSession& terminal = *terminal_->Session;
        auto* dialog = new TFSYSSetup(this);
        dialog->ShowValues(terminal.Pbx.Line);
        connect(&terminal, &TTerminalSession::elementApplied, dialog,
                [dialog, &terminal](const TEventOutcome& out) {
                    if (out.ShortLists) dialog->ShowValues(terminal.Pbx.Line); // a SYSINFO answer
                });
        connect(dialog, &TFSYSSetup::Write, this,
                [dialog, &terminal](const TSysSetupValues& values, bool& written) {
                    written = TSysSetup::Write(terminal, values);
                    if (!written) dialog->ShowRefusal(Text(terminal.Commands.Allowed() ? 8772 : 8771));
                });
        dialog->adjustSize();
        CenterForm(this, dialog);
        dialog->open();
    });
}
