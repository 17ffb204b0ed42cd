#include "events/hook_command.h"

#include "platform/ini_file.h"

#include <algorithm>

std::optional<QStringList> SplitCommand(const QString& command) {
    QStringList words;
    QString word;
    bool inWord = false;
    enum { None, Single, Double } quote = None;
    for (qsizetype i = 0; i < command.size(); ++i) {
        const QChar c = command[i];
        if (quote == Single) {
            if (c == u'\'')
                quote = None;
            else
                word += c;
            continue;
        }
        if (c == u'\\') {
            if (++i >= command.size()) return std::nullopt;
            word += command[i];
            inWord = true;
            continue;
        }
        if (quote == Double) {
            if (c == u'"')
                quote = None;
            else
                word += c;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c == u'\'' ? Single : Double;
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord) words.append(std::exchange(word, QString()));
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quote != None) return std::nullopt;
    if (inWord) words.append(word);
    return words;
}

THookSettings THookSettings::Read(const TIniFile& ini) {
    THookSettings s;
    const QString section = QStringLiteral("Hooks");
    for (TCallEvent e : {TCallEvent::Ringing, TCallEvent::Answered, TCallEvent::Ended, TCallEvent::Missed}) {
        QString key = CallEventName(e);
        key[0] = key[0].toUpper();
        const QString command = ini.ReadString(section, key, QString()).trimmed();
        if (!command.isEmpty()) s.Commands.insert(e, command);
    }
    s.TimeoutSeconds =
        std::clamp(ini.ReadInteger(section, QStringLiteral("Timeout"), kDefaultTimeout), 1, 3600);
    return s;
}
