#include "face/key_assignment.h"

#include "platform/ini_file.h"
#include "terminal/terminal_commands.h"

#include <QRegularExpression>

namespace {

bool NeedsQuotes(const QString& part) {
    return part.contains(u',') || part.startsWith(u'"') ||
           (!part.isEmpty() && (part.front().isSpace() || part.back().isSpace()));
}

QString FormatPart(QString part) {
    for (QChar& c : part)
        if (c == u'\r' || c == u'\n') c = u' ';
    if (!NeedsQuotes(part)) return part;
    part.replace(u'"', QStringLiteral("\"\""));
    return u'"' + part + u'"';
}

// One part from `at`: a quoted part up to its closing quote (which must be
// followed by a "," or the end), else up to the next ",". `at` is left on
// the "," after the part, or at the end.
QString ReadPart(const QString& text, qsizetype& at, bool toEnd) {
    if (at < text.size() && text[at] == u'"') {
        QString out;
        for (qsizetype i = at + 1; i < text.size(); ++i) {
            if (text[i] != u'"') {
                out += text[i];
                continue;
            }
            if (i + 1 < text.size() && text[i + 1] == u'"') {
                out += u'"';
                ++i;
                continue;
            }
            if (i + 1 == text.size() || text[i + 1] == u',') {
                at = i + 1;
                return out;
            }
            break; // a stray quote: the part is plain text
        }
    }
    const qsizetype comma = toEnd ? -1 : text.indexOf(u',', at);
    const qsizetype end = comma < 0 ? text.size() : comma;
    const QString out = text.mid(at, end - at);
    at = end;
    return out;
}

} // namespace

QString FormatKeyRecord(const TKeyRecord& record) {
    return QString::number(record.code) + u',' + FormatPart(record.caption) + u',' + FormatPart(record.extra);
}

TKeyRecord ParseKeyRecord(const QString& value) {
    TKeyRecord r;
    const qsizetype comma = value.indexOf(u',');
    if (comma < 0) return r;
    bool ok = false;
    const int code = value.left(comma).trimmed().toInt(&ok);
    r.code = ok ? code : TKeyRecord::kNoFunction;
    qsizetype at = comma + 1;
    r.caption = ReadPart(value, at, false);
    if (at < value.size()) {
        ++at; // the ","
        r.extra = ReadPart(value, at, true);
    }
    return r;
}

const QString TKeyAssignments::kSection = QStringLiteral("Skin-List");

void TKeyAssignments::Load(const TIniFile& ini) {
    names_.clear();
    records_.clear();
    for (const QString& line : ini.ReadSectionLines(kSection)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) continue;
        const QString name = line.left(eq).trimmed();
        if (name.isEmpty() || records_.contains(name)) continue; // the first of a name wins
        names_ << name;
        records_.insert(name, ParseKeyRecord(line.mid(eq + 1)));
    }
}

void TKeyAssignments::Save(TIniFile& ini) const {
    ini.EraseSection(kSection);
    for (const QString& name : names_)
        ini.WriteString(kSection, name, FormatKeyRecord(records_.value(name)));
}

bool TKeyAssignments::Recorded(const QString& keyName) {
    return keyName.startsWith(QStringLiteral("ImageD"));
}

std::optional<TKeyRecord> TKeyAssignments::Record(const QString& keyName) const {
    const auto it = records_.constFind(keyName);
    if (it == records_.constEnd()) return std::nullopt;
    return *it;
}

void TKeyAssignments::Update(const QString& keyName, std::optional<int> code, std::optional<QString> caption,
                             std::optional<QString> extra, bool force) {
    if (keyName.trimmed().isEmpty() || keyName.contains(u'=') || (!force && !Recorded(keyName))) return;
    auto it = records_.find(keyName);
    if (it == records_.end()) {
        names_ << keyName;
        it = records_.insert(keyName, TKeyRecord());
    }
    if (code) it->code = *code;
    if (caption) it->caption = *caption;
    if (extra) it->extra = *extra;
}

QString KeyLabelText(int code, const std::function<QString(int)>& languageText) {
    if (code >= 1 && code <= 9) return QString::number(code);
    switch (code) {
    case 10:
        return QStringLiteral("0");
    case 11:
        return QStringLiteral("*");
    case 12:
        return QStringLiteral("#");
    default:
        break;
    }
    return code > 12 && languageText ? languageText(5000 + code) : QString();
}

QString DialKeyNumber(const QString& text) {
    QString number = text;
    number.remove(QRegularExpression(QStringLiteral("\\s")));
    if (number.startsWith(u's')) number[0] = u'S';
    static const QRegularExpression form(QStringLiteral("^S?[0-9*#()]*[0-9*#][0-9*#()]*$"));
    return form.match(number).hasMatch() ? number : QString();
}

TRequests DialKeyRequests(const QString& number, const TTerminalCommands& commands) {
    const QString valid = DialKeyNumber(number);
    if (valid.isEmpty()) return {};
    const bool hangUp = valid.startsWith(u'S');
    QString digits = hangUp ? valid.mid(1) : valid;
    digits.remove(u'(').remove(u')');
    TRequests out = commands.Dial(digits, u'L');
    if (!out.isEmpty() && hangUp) out += commands.SendSpeaker(0);
    return out;
}
