#pragma once

#include <QString>

// The built-in telephones and key modules, written into folder.
bool WriteTelephones(const QString& folder, QString* error);
bool WriteModules(const QString& folder, QString* error);
