#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <functional>
#include <vector>

// The filter of a record list as the exchange's query language has it:
// clauses such as (WAY LIKE 'IN%'), NOT WAY LIKE 'IN%', (LINE='21'),
// DATUM='08/12/31' and (DATUM BETWEEN '08/12/24' and '08/12/31'), joined by
// "and" and "or" with parentheses. Keywords and field names are read in any
// letter case. A date is 'yy/mm/dd' when the interface version begins with
// "2", else 'm/d/yyyy'; a date in the other form is an error.
class TRecordFilter {
public:
    // What the filter asks of one record: the text of a field by its index,
    // and the record's date.
    struct TRecordView {
        std::function<QByteArray(int field)> Text;
        QDate Date;
    };
    // Field names map to indexes; -1: not a field of the list. DATUM is the
    // record's date and needs no index.
    using TFieldIndex = std::function<int(const QByteArray& upperName)>;

    // An empty text selects every record. False, with Error saying why, when
    // the text is not a filter; the filter then selects nothing.
    bool Parse(const QByteArray& text, bool yearFirst, const TFieldIndex& fields);
    bool Matches(const TRecordView& r) const;
    void SelectNone();
    QString Error;

    // A date constant of the filter, without its apostrophes.
    static QDate ParseDate(const QByteArray& text, bool yearFirst);
    // The same written as a client writes it, with the apostrophes.
    static QByteArray DateText(QDate d, bool yearFirst);
    // SQL LIKE: % any run, _ any one character.
    static bool Like(const QByteArray& text, const QByteArray& pattern);

private:
    enum class TOp { All, None, And, Or, Not, Like, Equal, Between, DateEqual, DateBetween };
    struct TNode {
        TOp Op = TOp::All;
        int Field = -1;
        QByteArray Value, Value2;
        QDate From, To;
        int Left = -1, Right = -1;
    };
    bool Eval(int node, const TRecordView& r) const;
    std::vector<TNode> nodes_;
    int root_ = -1;
    friend class TFilterParser;
};
