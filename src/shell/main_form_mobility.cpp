// The main form's side of the mobility extension dialog.
#include "shell/main_form_mobility.h"

#include "common/message_box.h"
#include "common/texts.h"
#include "common/window_helpers.h"
#include "linesettings/mobility_form.h"
#include "linesettings/short_tables.h"
#include "link/session.h"
#include "platform/ini_file.h"
#include "shell/main_form.h"
#include "shell/main_form_shorts.h"
#include "shell/main_form_terminal.h"
#include "terminal/terminal_session.h"
#include "terminal/unit_reader.h"

#include <QAction>

TMainMobility::TMainMobility(TFMain* form) : QObject(form), form_(form) {
    setObjectName(QStringLiteral("Mobility"));
    subscription_ = form->Session().Link().Handlers.Subscribe(
        "ME", [this](const QByteArray& text, const QByteArray& unit) {
            const TUnitReader e(text, unit);
            if (form_->shorts_) form_->shorts_->Tables().ProcessMobility(e);
            if (!dialog_) return;
            TMeValues values;
            values.Text = e.TextAttribute(QStringLiteral("Text"));
            values.Num = e.Attribute(QStringLiteral("Num"));
            values.Bits = e.Attribute(QStringLiteral("Bits"));
            values.Call = e.Attribute(QStringLiteral("Call"));
            values.Day = e.IntAttribute(QStringLiteral("Day"));
            values.Night = e.IntAttribute(QStringLiteral("Night"));
            dialog_->ShowMobility(e.Attribute(QStringLiteral("Act")), values);
        });
    form->Bind(form->meItem_, [this] { Open(); });
}

TMainMobility::~TMainMobility() {
    delete dialog_.data();
    form_->Session().Link().Handlers.Unsubscribe(subscription_);
}

TFME* TMainMobility::Dialog() const {
    return dialog_;
}

void TMainMobility::Open() {
    if (dialog_ || !form_->Session().IsOpen()) return;
    TTerminalSession& terminal = *form_->Terminal().Session;
    // Without the command right the exchange is neither asked nor written.
    if (!terminal.Commands.Allowed()) {
        OpenMessage(form_, TBoxKind::Warning, Text(8770));
        return;
    }
    dialog_ = new TFME(form_, terminal.Commands.Handle, form_->settings_.ME);
    connect(dialog_, &TFME::Send, this, [this, &terminal](const TRequest& request, const QString& history) {
        if (!terminal.Commands.Allowed() || !terminal.Send(request)) {
            OpenMessage(form_, TBoxKind::Warning, Text(8770));
            return;
        }
        form_->settings_.ME = history;
        // Written at once: every login reads the line's section again.
        TIniFile ini(form_->iniFileName_);
        ini.WriteString(QStringLiteral("Line-") + form_->Session().Login().Line, QStringLiteral("ME"),
                        history);
        ini.UpdateFile();
    });
    dialog_->adjustSize();
    CenterForm(form_, dialog_);
    dialog_->open();
    terminal.Send(dialog_->GetRequest());
}
