#pragma once

#include <QByteArray>
#include <QString>

// What the session logs in with (section USR; the call charges flag of
// section Tariff shapes the OPEN request's set text).
struct TLoginSettings {
    QString User;
    QString Pass;
    QString Line; // no connection is made without one
    QString Attr = QStringLiteral("STS-CTI-CMD");
    bool PbxUser = true;
    bool Tariff = false;
};
