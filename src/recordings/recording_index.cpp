#include "recordings/recording_index.h"

#include "platform/code_page.h"

#include <QRegularExpression>
#include <QSet>
#include <QTime>

namespace RecordingIndex {

namespace {
QString Two(int v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}
} // namespace

QDate DateOf(const QString& text, TDateForm form) {
    static const QRegularExpression re(
        QStringLiteral("^(\\d{2}|\\d{4})[./-](\\d{1,2})[./-](\\d{2}|\\d{4})$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch()) return {};
    const QString a = m.captured(1), c = m.captured(3);
    if (a.size() == 4 && c.size() == 4) return {};
    const bool yearFirst = a.size() == 4 || (c.size() == 2 && form == TDateForm::YearFirst);
    const QString y = yearFirst ? a : c, d = yearFirst ? c : a;
    const int year = y.size() == 4 ? y.toInt() : 2000 + y.toInt();
    return QDate(year, m.captured(2).toInt(), d.toInt());
}

QString Subfolder(const TRecordingLayout& layout, QDate date) {
    if (!layout.RecYear || !date.isValid()) return {};
    const QString month = QString::number(date.year()) + u'/' + Two(date.month()) + u'/';
    if (layout.RecDay) return month + Two(date.day()) + u'/';
    if (layout.RecWeek) {
        const int first = date.day() >= 22 ? 22 : (date.day() - 1) / 7 * 7 + 1;
        const int last = first == 22 ? 31 : first + 6;
        return month + Two(first) + u'_' + Two(last) + u'/';
    }
    return month;
}

QString IndexFileName(QDate date, const QString& timeText, const QString& lineText) {
    static const QRegularExpression lineRe(QStringLiteral("^[A-Za-z0-9_-]{1,32}$"));
    const QTime time = QTime::fromString(timeText.trimmed(), QStringLiteral("HH:mm:ss"));
    const QString line = lineText.trimmed();
    if (!date.isValid() || !time.isValid() || !lineRe.match(line).hasMatch()) return {};
    return Two(date.year() % 100) + Two(date.month()) + Two(date.day()) + u'_' + Two(time.hour()) +
           Two(time.minute()) + Two(time.second()) + u'_' + line + QStringLiteral(".txt");
}

bool IsPlainName(const QString& name) {
    if (name.isEmpty() || name == u'.' || name.contains(QStringLiteral(".."))) return false;
    for (QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
    return true;
}

TEntries Parse(const QByteArray& bytes) {
    TEntries out;
    QSet<QString> seen;
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        if (end < 0) end = bytes.size();
        QByteArrayView line(bytes.constData() + from, end - from);
        from = end + 1;
        if (line.endsWith('\r')) line.chop(1);
        if (line.size() > kMaxLine) line = line.first(kMaxLine);
        const QString name = Ansi::ToUnicode(line).trimmed();
        if (name.isEmpty()) continue;
        if (!IsPlainName(name))
            out.Refused.append(name);
        else if (!seen.contains(name)) {
            seen.insert(name);
            out.Names.append(name);
        }
    }
    return out;
}

QString ShownName(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot > 0 ? fileName.left(dot) : fileName;
}

} // namespace RecordingIndex
