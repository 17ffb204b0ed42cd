#include "selection/selection_number.h"

#include "shell/dial_link.h"

#include <QList>

namespace {

bool IsNumberChar(QChar c) {
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'*' || c == u'#';
}

bool IsSeparator(QChar c) {
    return c == u' ' || c == u'-' || c == u'.' || c == u'(' || c == u')' || c == u'/' || c == QChar(0xa0);
}

// "/" and no-break spaces are separators in written numbers too.
QString Plain(const QString& text) {
    QString s = text;
    s.replace(QChar(0xa0), u' ');
    s.remove(u'/');
    return s;
}

int Digits(const QString& number) {
    int n = 0;
    for (const QChar c : number)
        n += c.isDigit() ? 1 : 0;
    return n;
}

} // namespace

TSelectionNumber TSelectionNumber::Of(const QString& text) {
    TSelectionNumber out;
    const bool cut = text.size() > kMaxText;
    const QString t = text.left(kMaxText).trimmed();
    if (t.isEmpty()) return out;

    // The runs of number characters and separators that hold a digit.
    QList<QString> numbers;
    bool other = false;
    for (qsizetype i = 0; i < t.size();) {
        if (!IsNumberChar(t[i])) {
            if (!IsSeparator(t[i])) other = true;
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < t.size() && (IsNumberChar(t[end]) || IsSeparator(t[end])))
            ++end;
        QString run = t.mid(i, end - i).trimmed();
        while (!run.isEmpty() && IsSeparator(run.back()))
            run.chop(1);
        if (const std::optional<QString> n = CleanDialNumber(Plain(run)); n && Digits(*n) > 0) {
            numbers << *n;
        } else {
            other = true; // "+" inside, or too long: not a number
        }
        i = end;
    }
    out.Numbers = int(numbers.size());
    for (const QString& n : numbers)
        if (Digits(n) > Digits(out.Number)) out.Number = n;
    out.Ask = !out.Number.isEmpty() && (cut || other || numbers.size() > 1);
    return out;
}
