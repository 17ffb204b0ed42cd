// The main form's side of the forwarding dialog.
#include "shell/main_form_forwarding.h"

#include "common/window_helpers.h"
#include "linesettings/forwarding_form.h"
#include "link/session.h"
#include "shell/main_form.h"
#include "shell/main_form_terminal.h"
#include "terminal/terminal_session.h"
#include "terminal/unit_reader.h"

#include <QAction>

TMainForwarding::TMainForwarding(TFMain* form) : QObject(form), form_(form) {
    setObjectName(QStringLiteral("Forwarding"));
    subscription_ = form->Session().Link().Handlers.Subscribe(
        "PARAM", [this](const QByteArray& text, const QByteArray& unit) {
            if (!dialog_) return;
            const TUnitReader e(text, unit);
            if (e.Attribute(QStringLiteral("What")) != u"IL-FORW") return;
            dialog_->ShowForwarding(e.Attribute(QStringLiteral("Act")), ForwardValuesOf(e));
        });
    form->Bind(form->forwardingItem_, [this] { Open(); });
}

TMainForwarding::~TMainForwarding() {
    delete dialog_.data();
    form_->Session().Link().Handlers.Unsubscribe(subscription_);
}

TFForw* TMainForwarding::Dialog() const {
    return dialog_;
}

void TMainForwarding::Open() {
    if (dialog_ || !form_->Session().IsOpen()) return;
    TTerminalSession& terminal = *form_->Terminal().Session;
    dialog_ = new TFForw(form_, terminal.Pbx, terminal.Commands.Handle);
    connect(dialog_, &TFForw::Send, this, [&terminal](const TRequest& request) {
        if (terminal.Commands.Allowed()) terminal.Send(request);
    });
    CenterForm(form_, dialog_);
    dialog_->open();
    terminal.Send(dialog_->GetRequest());
}
