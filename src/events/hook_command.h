#pragma once

#include "events/call_events.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class TIniFile;

// Splits a hook command into the program and its arguments, as a shell would
// split words but with nothing else of a shell: blanks separate words;
// '...' keeps everything literally; "..." keeps everything but a backslash,
// which takes the next character as it is; outside quotes a backslash does
// the same. Nothing is expanded or run: ";", "|", "$", "*" are plain text.
// An unclosed quote or a trailing backslash gives nothing.
std::optional<QStringList> SplitCommand(const QString& command);

// The hooks of the settings: section [Hooks], one key per event
// (Ringing=, Answered=, Ended=, Missed=) and Timeout= in seconds.
struct THookSettings {
    static constexpr int kDefaultTimeout = 10; // seconds
    QHash<TCallEvent, QString> Commands;
    int TimeoutSeconds = kDefaultTimeout;

    static THookSettings Read(const TIniFile& ini);
};
