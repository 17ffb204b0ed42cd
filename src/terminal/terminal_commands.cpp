#include "terminal/terminal_commands.h"

#include "terminal/line.h"

namespace {

const QString kNum = QStringLiteral("Num");
const QString kState = QStringLiteral("State");
const QString kDial = QStringLiteral("DIAL");

bool IsDialChar(QChar c) {
    return (c >= u'0' && c <= u'9') || c == u'*' || c == u'#';
}

} // namespace

QString TTerminalCommands::DialNumber(const QString& number, QChar kind) const {
    return DialNumber(number, kind, LineAttributes);
}

QString TTerminalCommands::DialNumber(const QString& number, QChar kind,
                                      const QString& lineAttributes) const {
    QString result = number;
    for (const QString& entry : Prefixes) {
        const qsizetype eq = entry.indexOf(u'=');
        if (eq < 0) continue;
        const QString prefix = entry.left(eq);
        if (!number.startsWith(prefix)) continue;
        const QString value = entry.mid(eq + 1);
        result = (value == u"_" ? QString() : value) + number.mid(prefix.size());
        break;
    }
    const bool internal = kind == u'L';
    if (QString(lineAttributes + u'-').contains(u"REV-")) {
        if (internal) result.prepend(u'F');
    } else if (!internal) {
        result.prepend(ToPSTN);
    }
    return result;
}

TRequest TTerminalCommands::Comm(const QString& act) const {
    return TRequest()
        .Add(QStringLiteral("Type"), QStringLiteral("COMM"))
        .Add(QStringLiteral("Handle"), Handle)
        .Add(QStringLiteral("Act"), act);
}

TRequests TTerminalCommands::QueueRequest(const QString& type, const QString& act,
                                          const TAttributes& pick) const {
    TRequest r;
    r.Add(QStringLiteral("Type"), type).Add(QStringLiteral("Handle"), Handle).Add(QStringLiteral("Act"), act);
    r.Attributes += pick;
    return One(r);
}

TRequests TTerminalCommands::One(const TRequest& request) const {
    return Allowed() ? TRequests{request} : TRequests{};
}

TRequests TTerminalCommands::SendSpeaker(int state) const {
    TRequest r = Comm(QStringLiteral("SPK"));
    if (state != -1) r.Add(kState, state);
    return One(r);
}

TRequests TTerminalCommands::SendSpeakerText(const QString& state) const {
    TRequest r = Comm(QStringLiteral("SPK"));
    if (!state.isEmpty()) r.Add(kState, state);
    return One(r);
}

TRequests TTerminalCommands::SendCancel() const {
    return One(Comm(QStringLiteral("CANC")));
}

TRequests TTerminalCommands::Dial(const QString& number, QChar kind) const {
    if (!Allowed() || number.isEmpty()) return {};
    TRequests out;
    if (CallState == u"REL") out += SendSpeaker(1);
    out.append(Comm(kDial).Add(kNum, DialNumber(number, kind)));
    return out;
}

TRequests TTerminalCommands::SendMemory(int n) const {
    return One(Comm(QStringLiteral("MEM")).Add(kNum, n));
}

TRequests TTerminalCommands::SendShort(int n) const {
    return One(Comm(QStringLiteral("SHORT")).Add(kNum, n));
}

TRequests TTerminalCommands::TransferTo(const QString& number, QChar kind) const {
    if (!Allowed() || number.isEmpty()) return {};
    if (CallState == u"CAL")
        return {Comm(kDial).Add(kNum, QStringLiteral("F") + DialNumber(number, kind, QStringLiteral("TRS")))};
    if (CallState == u"DIA") {
        const QString speaker = QStringLiteral("SPEAKER");
        return {Comm(speaker).Add(kState, QStringLiteral("0")),
                Comm(speaker).Add(kState, QStringLiteral("1")), Comm(kDial).Add(kNum, QStringLiteral("*"))};
    }
    return {};
}

TRequests TTerminalCommands::ConferenceAdd(const QString& number) const {
    if (number.isEmpty()) return {};
    return One(Comm(kDial).Add(kNum, QStringLiteral("F") + Conference));
}

TRequests TTerminalCommands::SendAction(int code) const {
    if (code >= 1 && code <= 9) return KeyboardDial(QChar(u'0' + code));
    if (code >= 600 && code <= 711) return One(Comm(QStringLiteral("DSS") + QString::number(code - 600)));
    switch (code) {
    case 10:
        return KeyboardDial(u'0');
    case 11:
        return KeyboardDial(u'*');
    case 12:
        return KeyboardDial(u'#');
    case 100:
        return One(Comm(QStringLiteral("MUTE")));
    case 102:
        return KeyboardVolume(true);
    case 103:
        return KeyboardVolume(false);
    case 201:
        return SendCancel();
    case 202:
        return SendSpeaker(-1);
    case 300:
        return One(Comm(QStringLiteral("CONF")));
    case 301:
        return One(Comm(QStringLiteral("REDIAL")));
    case 302:
        return KeyboardSpeedDial();
    case 303:
        return One(Comm(QStringLiteral("PARK")));
    case 305:
        return KeyboardTransfer();
    case 306:
        return KeyboardFlash();
    case 307:
        return One(Comm(QStringLiteral("DND")));
    default:
        return {};
    }
}

TRequests TTerminalCommands::KeyboardFlash() const {
    return One(Comm(kDial).Add(kNum, QStringLiteral("F")));
}

TRequests TTerminalCommands::KeyboardTransfer() const {
    return One(Comm(QStringLiteral("TRF")));
}

TRequests TTerminalCommands::KeyboardSpeedDial() const {
    return One(Comm(QStringLiteral("SPD")));
}

TRequests TTerminalCommands::KeyboardVolume(bool up) const {
    return One(Comm(QStringLiteral("VOLUME")).Add(kState, up ? QStringLiteral("+1") : QStringLiteral("-1")));
}

TRequests TTerminalCommands::KeyboardDial(QChar c) const {
    if (!IsDialChar(c)) return {};
    return One(Comm(kDial).Add(kNum, QString(c)));
}

TRequests TTerminalCommands::SendSysInfo(const TLine& line) const {
    if (!SessionOpen) return {};
    TRequest r;
    r.Add(QStringLiteral("Type"), QStringLiteral("SYSINFO"))
        .Add(QStringLiteral("Handle"), Handle)
        .Add(QStringLiteral("Act"), QStringLiteral("SET"));
    r.Attributes += line.SysInfoBody();
    return {r};
}
