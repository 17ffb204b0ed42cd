#include "link/session_state.h"

#include "platform/code_page.h"

#include <QStringList>

void TSessionState::Opened(const QString& line, const QByteArray& attr, int pos, const QByteArray& lineType) {
    OpenedLine = line;
    LineType = lineType;
    Attr = attr;
    ILL = lineType.contains("ILL");
    STS = attr.contains("STS");
    CTI = attr.contains("CTI");
    CMD = attr.contains("CMD");
    PosKnown = pos != -1;
    Pos = pos;
}

void TSessionState::Closed() {
    const QByteArray version = Version;
    *this = TSessionState();
    Version = version;
}

int OpenRetText(const QByteArray& ret) {
    static constexpr struct {
        const char* ret;
        int text;
    } kCodes[] = {{"OK", 0},          {"PBXNOTREADY", 201}, {"BADLINE", 202},
                  {"BADRIGHTS", 204}, {"BADUSER", 208},     {"BADPASS", 209}};
    for (const auto& c : kCodes)
        if (ret == c.ret) return c.text;
    return -1;
}

int CloseReasonText(const QByteArray& reason) {
    if (reason.isEmpty() || reason == "CLOSESRV") return 0;
    if (reason == "CLOSEDEAD") return 221;
    return -1;
}

QByteArray SetText(bool tariff, bool pbxUser) {
    QByteArray s("STS");
    if (tariff) s.append("-TAR");
    if (pbxUser) s.append("-PBX");
    return s;
}

QString AttributeList(bool sts, bool cti, bool cmd) {
    QStringList words;
    if (sts) words << QStringLiteral("STS");
    if (cti) words << QStringLiteral("CTI");
    if (cmd) words << QStringLiteral("CMD");
    return words.join(QLatin1Char('-'));
}

TOpenWarning ComposeOpenWarning(const QString& configuredAttr, const QByteArray& grantedAttr, bool ill,
                                const QString& line, const QString& notWarnForIL, bool flagNotWarnForIL,
                                QString (*text)(int)) {
    TOpenWarning w;
    const QString granted = Ansi::ToUnicode(grantedAttr);
    w.AttrDiffers = granted != configuredAttr;
    if (w.AttrDiffers)
        w.Text = text(203) + QLatin1Char('\n') + text(3001) + configuredAttr + QLatin1Char('\n') +
                 text(3002) + granted;
    w.IllWarning = ill && line != notWarnForIL;
    if (w.IllWarning) {
        if (!w.Text.isEmpty()) w.Text += QStringLiteral("\n\n");
        w.Text += text(206);
        if (flagNotWarnForIL) {
            w.Text += text(207);
            w.AskNotAgain = true;
        }
    }
    return w;
}
