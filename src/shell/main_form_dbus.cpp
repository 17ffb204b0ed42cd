// What other programs reach of the main form: a second start's requests
// (raise, dial), the D-Bus interface, both over the outside control.
#include "common/stall_probe.h"
#include "shell/main_form.h"
#include "shell/main_form_diagnostics.h"
#include "shell/main_form_terminal.h"
#include "shell/outside_control.h"
#include "shell/single_instance.h"
#include "terminal/terminal_session.h"

void TFMain::CreateOutsideControl() {
    outside_ = new TOutsideControl(*session_, *terminal_->Session, this);
    connect(outside_, &TOutsideControl::traced, this, &TFMain::WriteTrace);
    if (TStallProbe::Wanted()) new TMainDiagnostics(this);
}

void TFMain::AttachInstance(TSingleInstance& instance) {
    connect(&instance, &TSingleInstance::raiseRequested, this, &TFMain::BringUp);
    connect(&instance, &TSingleInstance::dialRequested, outside_,
            [this](const QString& number) { outside_->DialWhenOpen(number); });
    connect(&instance, &TSingleInstance::requestRefused, this,
            [this](const QString& why) { WriteTrace(QStringLiteral("Second start refused: ") + why); });
}

bool TFMain::ExportOnBus(const QDBusConnection& bus) {
    if (auto* diagnostics = findChild<TMainDiagnostics*>(QString(), Qt::FindDirectChildrenOnly))
        diagnostics->Export(bus);
    return outside_->Export(bus);
}
