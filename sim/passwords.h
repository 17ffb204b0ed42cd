#pragma once

#include <QByteArray>

// A unit as the exchange's trace shows it: the password of an OPEN and both
// passwords of a SETPASS replaced by "*".
QByteArray MaskSecrets(const QByteArray& unit);
