#pragma once

#include "directory/company_directory.h"

#include <QObject>
#include <QString>

#include <optional>

class TFMain;
class TSecretStore;

// The main form's company directory: its settings and the password from the
// secret store, the names it finds shown on the call display and the call
// popup when they come, its trouble in the trace.
class TMainDirectory : public QObject {
    Q_OBJECT
public:
    explicit TMainDirectory(TFMain* form);

    TCompanyDirectory Directory;
    // The directory's name of number for a caller the phone book and the
    // exchange leave unnamed; nothing (and the directory asked) until known.
    std::optional<QString> Name(const QString& number);
    // New settings from the settings dialog; password only when it was typed.
    void Apply(const TDirectorySettings& settings, const std::optional<QString>& password);

private:
    void Named(const QString& number, const QString& name);
    TFMain& f_;
    TSecretStore* secrets_;
};
