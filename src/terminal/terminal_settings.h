#pragma once

#include "terminal/call_view.h"

#include <QString>
#include <QStringList>

// The settings the terminal's commands and call display follow.
struct TTerminalSettings {
    QString ToPSTN = QStringLiteral("0");
    QString Conference = QStringLiteral("#0");
    QStringList Prefixes;
    TCallViewSettings View;
};
