#pragma once

#include <QByteArray>
#include <QString>

// What is known of the open session, and the rules that turn answers and
// reasons into the messages the user sees.
struct TSessionState {
    QString OpenedLine;
    QByteArray LineType;
    QByteArray Attr; // granted
    bool ILL = false;
    bool STS = false;
    bool CTI = false;
    bool CMD = false;
    bool PosKnown = false;
    int Pos = -1;       // the line's port in the exchange's port table
    QByteArray Version; // Ver of the last CONNECT

    void Opened(const QString& line, const QByteArray& attr, int pos, const QByteArray& lineType);
    void Closed();
};

// Language text of an OPEN refusal: 0 for "OK", -1 when the Ret text itself is shown.
int OpenRetText(const QByteArray& ret);
// Language text shown after a close for the reason: 0 none, -1 the reason itself.
int CloseReasonText(const QByteArray& reason);
// "STS", "-TAR" with call charges, "-PBX" for a PBX user.
QByteArray SetText(bool tariff, bool pbxUser);
// "STS-CTI-CMD" with the words left out that are not wanted.
QString AttributeList(bool sts, bool cti, bool cmd);

// The warning after a successful OPEN.
struct TOpenWarning {
    QString Text;
    bool AskNotAgain = false; // Yes/No: No stores the line in NotWarnForIL
    bool AttrDiffers = false;
    bool IllWarning = false;
    bool Show() const { return AttrDiffers || IllWarning; }
};
// text(n) gives the language text n.
TOpenWarning ComposeOpenWarning(const QString& configuredAttr, const QByteArray& grantedAttr, bool ill,
                                const QString& line, const QString& notWarnForIL, bool flagNotWarnForIL,
                                QString (*text)(int));
