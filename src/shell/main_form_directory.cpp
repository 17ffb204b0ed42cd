// The main form's side of the company directory: callers the phone book does
// not know named by it, the display drawn again when an answer comes.
#include "shell/main_form_directory.h"

#include "link/secret_store.h"
#include "shell/main_form.h"
#include "shell/main_form_terminal.h"
#include "terminal/terminal_session.h"

TMainDirectory::TMainDirectory(TFMain* form)
    : QObject(form), f_(*form), secrets_(new TSecretStore(QStringLiteral("Torva Lindar"), this)) {
    connect(&Directory, &TCompanyDirectory::traced, &f_, &TFMain::WriteTrace);
    connect(&Directory, &TCompanyDirectory::named, this, &TMainDirectory::Named);
    const TDirectorySettings& s = f_.settings_.Directory;
    if (!s.Enabled()) {
        Directory.Configure(s);
        return;
    }
    // Asked once the password is known (none without a bind DN or a store).
    if (s.BindDn.isEmpty()) {
        Directory.Configure(s);
        return;
    }
    secrets_->Read(TDirectorySettings::SecretKey(f_.instanceName_), [this](bool ok, const QString& value) {
        if (ok) Directory.SetPassword(value);
        Directory.Configure(f_.settings_.Directory);
    });
}

std::optional<QString> TMainDirectory::Name(const QString& number) {
    return Directory.Name(number);
}

void TMainDirectory::Apply(const TDirectorySettings& settings, const std::optional<QString>& password) {
    if (password) {
        Directory.SetPassword(*password);
        secrets_->Write(TDirectorySettings::SecretKey(f_.instanceName_), *password, [this](bool ok) {
            if (!ok)
                f_.WriteTrace(
                    QStringLiteral("Directory: the password could not be kept in the secret store"));
        });
    }
    Directory.Configure(settings);
}

void TMainDirectory::Named(const QString& number, const QString& name) {
    TTerminalSession* term = f_.terminal_->Session;
    if (name.isEmpty() || !term || term->View.ShownNumber != number) return;
    term->View.NameShownParty();
    f_.UpdateTrayButtons();
}
