#include "directory/ldap_filter.h"

#include "directory/directory_settings.h"

QString EscapeFilterValue(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'*':
            out += QStringLiteral("\\2a");
            break;
        case u'(':
            out += QStringLiteral("\\28");
            break;
        case u')':
            out += QStringLiteral("\\29");
            break;
        case u'\\':
            out += QStringLiteral("\\5c");
            break;
        case 0:
            out += QStringLiteral("\\00");
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool IsAttributeName(const QString& text) {
    const QString name = text.section(u';', 0, 0);
    if (name.isEmpty()) return false;
    const bool oid = name[0].isDigit();
    for (const QChar c : name) {
        const bool ok = oid ? (c.isDigit() && c.unicode() < 128) || c == u'.'
                            : (c.isLetterOrNumber() && c.unicode() < 128) || c == u'-';
        if (!ok) return false;
    }
    if (oid) return !name.endsWith(u'.') && !name.contains(QStringLiteral(".."));
    return name[0].isLetter();
}

std::optional<QString> SearchFilter(const TDirectorySettings& settings, const QString& number) {
    const QString value = EscapeFilterValue(number);
    if (settings.Filter.isEmpty()) {
        if (!IsAttributeName(settings.NumberAttribute)) return std::nullopt;
        return u'(' + settings.NumberAttribute + u'=' + value + u')';
    }
    const QString& t = settings.Filter;
    if (!t.startsWith(u'(')) return std::nullopt;
    QString out;
    bool placed = false, closed = false;
    int depth = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (closed) return std::nullopt; // text after the one filter
        const QChar c = t[i];
        if (c == u'%') {
            if (i + 1 >= t.size()) return std::nullopt;
            const QChar next = t[++i];
            if (next == u'n') {
                out += value;
                placed = true;
            } else if (next == u'%') {
                out += u'%';
            } else {
                return std::nullopt;
            }
            continue;
        }
        if (c == u'(') ++depth;
        if (c == u')' && --depth == 0) closed = true;
        out += c;
    }
    if (!closed || !placed) return std::nullopt;
    return out;
}

QString ShownDirectoryName(const QString& value) {
    QString s = value;
    for (QChar& c : s)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    s = s.simplified();
    if (s.size() > kMaxName) s = s.left(kMaxName).trimmed();
    return s;
}
