#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QDate>

// The filter text of a record list selection, in the exchange's query
// language: clauses joined by "and". Values that come from outside (line
// numbers, dates) are checked before they go in, so they can only ever be
// values: a line is digits only, a date is written from a QDate.
class TListFilter {
public:
    // The interface version of the exchange's CONNECT: "2..." writes dates year first.
    explicit TListFilter(QByteArrayView version);

    static bool IsVersionTwo(QByteArrayView version) { return version.startsWith('2'); }
    // A quoted date constant in the version's form: '08/12/31' or '12/31/2008'.
    QByteArray Date(QDate d) const;
    // Digits only, 1 to 16 of them.
    static bool IsLineNumber(QByteArrayView line);

    void Incoming() { Add("(WAY LIKE 'IN%')"); }
    void InnClass() { Add("(WAY LIKE 'INN%')"); }
    void Outgoing() { Add("(NOT WAY LIKE 'IN%')"); }
    // One line, or several joined by "or"; false (and nothing added) when a
    // line is not a line number or the list is empty.
    bool Lines(const QByteArrayList& lines);
    // The date ranges relative to today; false (nothing added) for an invalid date.
    bool Today(QDate today);
    bool LastWeek(QDate today) { return Between(today.addDays(-7), today); }
    bool LastMonth(QDate today) { return Between(today.addDays(-30), today); }

    const QByteArray& Text() const { return text_; }

private:
    void Add(const QByteArray& clause);
    bool Between(QDate from, QDate to);

    bool versionTwo_;
    QByteArray text_;
};
