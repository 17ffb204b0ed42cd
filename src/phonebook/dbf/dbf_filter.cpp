#include "phonebook/dbf/dbf_filter.h"

#include "phonebook/dbf/dbf_table.h"

namespace {

struct TScanner {
    const QString& s;
    qsizetype pos = 0;

    void Blanks() {
        while (pos < s.size() && s[pos].isSpace())
            ++pos;
    }
    bool AtEnd() {
        Blanks();
        return pos >= s.size();
    }
    QString Word() {
        Blanks();
        const qsizetype b = pos;
        while (pos < s.size() && (s[pos].isLetterOrNumber() || s[pos] == u'_'))
            ++pos;
        return s.mid(b, pos - b);
    }
    bool Keyword(const char* word) {
        Blanks();
        const qsizetype save = pos;
        if (Word().compare(QLatin1String(word), Qt::CaseInsensitive) == 0) return true;
        pos = save;
        return false;
    }
};

} // namespace

bool TDbfFilter::Compile(const QString& expression, const TDbfTable& table, QString* error) {
    groups_.clear();
    TScanner sc{expression};
    if (sc.AtEnd()) return true;
    QList<QList<TTerm>> groups(1);
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    for (;;) {
        TTerm term;
        const QString name = sc.Word();
        if (name.isEmpty()) return fail(QStringLiteral("a field name is expected"));
        term.field = table.FieldIndex(name);
        if (term.field < 0) return fail(QStringLiteral("unknown field ") + name);
        sc.Blanks();
        const QString rest = expression.mid(sc.pos, 2);
        if (rest.startsWith(u"<="))
            term.op = TOp::Le, sc.pos += 2;
        else if (rest.startsWith(u">="))
            term.op = TOp::Ge, sc.pos += 2;
        else if (rest.startsWith(u"<>") || rest.startsWith(u"!="))
            term.op = TOp::Ne, sc.pos += 2;
        else if (rest.startsWith(u"#"))
            term.op = TOp::Ne, sc.pos += 1;
        else if (rest.startsWith(u"="))
            term.op = TOp::Eq, sc.pos += rest.startsWith(u"==") ? 2 : 1;
        else if (rest.startsWith(u"<"))
            term.op = TOp::Lt, sc.pos += 1;
        else if (rest.startsWith(u">"))
            term.op = TOp::Gt, sc.pos += 1;
        else
            return fail(QStringLiteral("an operator is expected"));
        sc.Blanks();
        if (sc.pos < expression.size() && (expression[sc.pos] == u'\'' || expression[sc.pos] == u'"')) {
            const QChar quote = expression[sc.pos];
            const qsizetype end = expression.indexOf(quote, sc.pos + 1);
            if (end < 0) return fail(QStringLiteral("an unterminated text"));
            term.text = expression.mid(sc.pos + 1, end - sc.pos - 1);
            sc.pos = end + 1;
        } else {
            const qsizetype b = sc.pos;
            while (sc.pos < expression.size() &&
                   (expression[sc.pos].isDigit() || expression[sc.pos] == u'.' || expression[sc.pos] == u'-'))
                ++sc.pos;
            bool ok = false;
            term.number = expression.mid(b, sc.pos - b).toDouble(&ok);
            if (!ok) return fail(QStringLiteral("a value is expected"));
            term.numeric = true;
        }
        if (term.numeric != table.Fields()[term.field].IsNumeric())
            return fail(QStringLiteral("the value does not suit the field"));
        groups.last().append(term);
        if (sc.AtEnd()) break;
        if (sc.Keyword("AND")) continue;
        if (sc.Keyword("OR")) {
            groups.append(QList<TTerm>());
            continue;
        }
        return fail(QStringLiteral("AND or OR is expected"));
    }
    groups_ = std::move(groups);
    return true;
}

bool TDbfFilter::Matches(const TDbfTable& table, int rec, const TTerm& term) const {
    int c = 0;
    if (term.numeric) {
        const double v = table.Number(rec, term.field);
        c = v < term.number ? -1 : (v > term.number ? 1 : 0);
    } else {
        c = table.Text(rec, term.field).compare(term.text);
    }
    switch (term.op) {
    case TOp::Eq:
        return c == 0;
    case TOp::Ne:
        return c != 0;
    case TOp::Lt:
        return c < 0;
    case TOp::Gt:
        return c > 0;
    case TOp::Le:
        return c <= 0;
    case TOp::Ge:
        return c >= 0;
    }
    return false;
}

bool TDbfFilter::Accepts(const TDbfTable& table, int rec) const {
    if (groups_.isEmpty()) return true;
    for (const QList<TTerm>& group : groups_) {
        bool all = true;
        for (const TTerm& t : group)
            if (!Matches(table, rec, t)) {
                all = false;
                break;
            }
        if (all) return true;
    }
    return false;
}

bool TDbfFilter::ReadsMemos(const TDbfTable& table) const {
    for (const QList<TTerm>& group : groups_)
        for (const TTerm& t : group)
            if (table.Fields()[t.field].type == 'M') return true;
    return false;
}
