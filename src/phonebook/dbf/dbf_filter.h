#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class TDbfTable;

// A record filter from an expression text: comparisons of a field with a
// number or a quoted text, joined by AND and OR (AND binds closer), as in
// "Idf=5" and "Idr=3 AND Idf=5". Field names are case-insensitive; the
// operators are = <> # != < > <= >=. Values are literals only, never code.
class TDbfFilter {
public:
    // An empty expression gives a filter that accepts every record.
    // Returns false (and leaves the filter empty) on a syntax error or an
    // unknown field.
    bool Compile(const QString& expression, const TDbfTable& table, QString* error = nullptr);
    bool IsEmpty() const { return groups_.isEmpty(); }
    bool Accepts(const TDbfTable& table, int rec) const;
    // Whether a term compares a memo field (read from the memo file, so by one thread only).
    bool ReadsMemos(const TDbfTable& table) const;

private:
    enum class TOp { Eq, Ne, Lt, Gt, Le, Ge };
    struct TTerm {
        int field = -1;
        TOp op = TOp::Eq;
        bool numeric = false;
        double number = 0;
        QString text;
    };
    bool Matches(const TDbfTable& table, int rec, const TTerm& term) const;

    QList<QList<TTerm>> groups_; // OR of ANDs
};
