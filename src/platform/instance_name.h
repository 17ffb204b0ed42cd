#pragma once

#include <QString>

class TRegistry;

inline constexpr const char* kRegistryKey = "SOFTWARE\\K7 Varnostel a.s.\\Torva Lindar\\Lindar";

// The name of this installation's data folder (Lindar, Lindar1, ...), found or
// made in the registry for the executable's folder; empty on registry errors.
QString FindInstanceName(TRegistry& registry, const QString& exeFolder);
