#include "shell/dial_link.h"

#include "common/helpers.h"

namespace {

constexpr qsizetype kMaxNumber = 40;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Strict percent decoding: every "%" takes two hexadecimal digits.
std::optional<QString> PercentDecoded(const QString& text) {
    const QByteArray in = text.toUtf8();
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        if (i + 2 >= in.size()) return std::nullopt;
        const int hi = HexValue(in[i + 1]), lo = HexValue(in[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += char(hi * 16 + lo);
        i += 2;
    }
    const QString decoded = QString::fromUtf8(out);
    if (decoded.contains(QChar::ReplacementCharacter)) return std::nullopt;
    return decoded;
}

} // namespace

std::optional<QString> CleanDialNumber(const QString& text) {
    QString number;
    for (const QChar c : text) {
        if (c == u' ' || c == u'-' || c == u'.' || c == u'(' || c == u')') continue;
        if (c == u'+') {
            if (!number.isEmpty()) return std::nullopt;
            number += c;
            continue;
        }
        const std::optional<QChar> d = DialCharFilter(c);
        if (!d || *d == u'\b' || *d == u'+' || *d == u'-') return std::nullopt;
        number += *d;
    }
    if (number.isEmpty() || number == u"+" || number.size() > kMaxNumber) return std::nullopt;
    return number;
}

bool IsDialLink(const QString& arg) {
    return arg.startsWith(u"tel:", Qt::CaseInsensitive) || arg.startsWith(u"callto:", Qt::CaseInsensitive);
}

std::optional<QString> DialLinkNumber(const QString& link) {
    QString rest;
    if (link.startsWith(u"tel:", Qt::CaseInsensitive)) {
        rest = link.mid(4);
    } else if (link.startsWith(u"callto:", Qt::CaseInsensitive)) {
        rest = link.mid(7);
        if (rest.startsWith(u"//")) rest = rest.mid(2);
    } else {
        return std::nullopt;
    }
    // Parameters (";phone-context=", ";ext="), queries and fragments would
    // change what is dialled: they are refused rather than guessed at. A "#"
    // to dial is written "%23".
    if (rest.contains(u';') || rest.contains(u'?') || rest.contains(u'#')) return std::nullopt;
    const std::optional<QString> decoded = PercentDecoded(rest);
    if (!decoded || decoded->contains(u';') || decoded->contains(u'?')) return std::nullopt;
    return CleanDialNumber(*decoded);
}

QChar DialKindOf(const QString& number) {
    return number.startsWith(u'+') ? u'E' : u'L';
}

QString GlobalForExchange(const QString& number, const QStringList& prefixes) {
    if (!number.startsWith(u'+')) return number;
    for (const QString& entry : prefixes) {
        const qsizetype eq = entry.indexOf(u'=');
        if (eq >= 0 && number.startsWith(entry.left(eq))) return number; // the table decides
    }
    return QStringLiteral("00") + number.mid(1);
}

TStartDial ParseStartDial(const QStringList& arguments) {
    TStartDial out;
    auto take = [&out](const QString& given, const std::optional<QString>& number) {
        if (!out.Number.isEmpty() || !out.Error.isEmpty()) {
            out.Error = QStringLiteral("only one number can be dialled at a time");
            return;
        }
        if (number)
            out.Number = *number;
        else
            out.Error = QStringLiteral("not a telephone number: ") + given;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (IsDialLink(arg)) {
            take(arg, DialLinkNumber(arg));
        } else if (arg == u"--dial") {
            if (i + 1 >= arguments.size()) {
                out.Number.clear();
                out.Error = QStringLiteral("--dial needs a number");
                return out;
            }
            ++i;
            take(arguments[i], CleanDialNumber(arguments[i]));
        } else if (arg.startsWith(u"--dial=")) {
            take(arg.mid(7), CleanDialNumber(arg.mid(7)));
        }
    }
    if (!out.Error.isEmpty()) out.Number.clear();
    return out;
}
