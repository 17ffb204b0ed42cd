#include "list_filter.h"

#include "common/helpers.h"

TListFilter::TListFilter(QByteArrayView version) : versionTwo_(IsVersionTwo(version)) {}

QByteArray TListFilter::Date(QDate d) const {
    // RequestDate counts days from a given today: day 0 of d is d.
    return RequestDate(0, versionTwo_ ? QStringLiteral("2") : QString(), d).toLatin1();
}

bool TListFilter::IsLineNumber(QByteArrayView line) {
    if (line.isEmpty() || line.size() > 16) return false;
    for (const char c : line)
        if (c < '0' || c > '9') return false;
    return true;
}

bool TListFilter::Lines(const QByteArrayList& lines) {
    if (lines.isEmpty()) return false;
    QByteArray clause;
    for (const QByteArray& line : lines) {
        if (!IsLineNumber(line)) return false;
        if (!clause.isEmpty()) clause += " or ";
        clause += "(LINE='" + line + "')";
    }
    Add(lines.size() == 1 ? clause : "(" + clause + ")");
    return true;
}

void TListFilter::Add(const QByteArray& clause) {
    text_ = text_.isEmpty() ? clause : text_ + " and " + clause;
}

bool TListFilter::Today(QDate today) {
    if (!today.isValid()) return false;
    Add("DATUM=" + Date(today));
    return true;
}

bool TListFilter::Between(QDate from, QDate to) {
    if (!from.isValid() || !to.isValid()) return false;
    Add("(DATUM BETWEEN " + Date(from) + " and " + Date(to) + ")");
    return true;
}
