#pragma once

#include "record_filter.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>

#include <array>
#include <functional>
#include <map>
#include <vector>

struct TScenario;

// The record lists the exchange keeps per extension line: the call history
// (HIST), the call accounts (ACC) and the exchange log (LOG). A session
// chooses a selection with SET (filter and order) and reads it record by
// record with REC; record 1 is the first of the selection. New records that
// match join the end of every selection of their line and list, and the
// session hears the new count by CHG, so the numbers it holds stay valid.
class TRecordLists {
public:
    enum TKind { Hist, Acc, Log, KindCount };
    // The attributes of a record of each kind after RecNo, Date and Time, in
    // the order they go out (Line before SOO_Line and Time before RingTime,
    // since a reader finds the first name that ends alike).
    static const QList<QByteArray>& Fields(TKind kind);
    static bool KindOf(const QByteArray& type, TKind& kind);

    explicit TRecordLists(const TScenario& scenario);
    // The scenario's records, once; answered is told of each answered call
    // among them (the recorder leaves recordings for some).
    void Seed(const std::function<void(int line, const QDateTime& began, int callSecs)>& answered = {});

    // To one session, by its handle.
    std::function<void(int session, const QByteArray& element)> ToSession;

    // A request of `session` on the port index `line`. The history and the
    // accounts select from the lists of the lines `visible` (the lines the
    // session's user may use; empty: its own line), the log from its own.
    void Request(int session, int line, const QByteArray& unit,
                 const std::function<void(const QByteArray&)>& reply, const QList<int>& visible = {});
    void EndSession(int session);

    // A new record; values in the order of Fields(kind). Announced to the
    // sessions whose selection it joins.
    void Add(int line, TKind kind, const QDateTime& when, const QList<QByteArray>& values);
    // Records made up in bulk (a long history for measuring): `count`
    // records, one every `spacingSecs` seconds, ending now.
    void Generate(int line, TKind kind, int count, int spacingSecs);
    int Count(int line, TKind kind) const;

    // The date as the exchange writes it: "yy.mm.dd" for version 2, else "dd.mm.yy".
    static QByteArray DateText(QDate d, bool yearFirst);

private:
    struct TRecord {
        qint64 When; // seconds since the epoch
        qint64 Day;  // its local date as a Julian day, for the filters
        int Id;
        std::array<quint32, 8> Values; // indexes into texts_
    };
    struct TList {
        std::vector<TRecord> Records;
    };
    struct TSelection {
        QList<int> Lines; // whose lists it draws from
        TRecordFilter Filter;
        std::vector<std::pair<int, int>> Rows; // (line, record index), in RecNo order
    };
    TList& ListOf(int line, TKind kind);
    const TList* FindList(int line, TKind kind) const;
    quint32 Intern(const QByteArray& text);
    bool YearFirst() const;
    TRecordFilter::TRecordView View(TKind kind, const TRecord& r) const;
    void Select(TSelection& sel, TKind kind, int orderField);
    QByteArray RecordElement(const QByteArray& type, TKind kind, int recNo, const TRecord& r) const;

    const TScenario& s_;
    std::map<std::pair<int, int>, TList> lists_;           // (line, kind)
    std::map<std::pair<int, int>, TSelection> selections_; // (session, kind)
    QList<QByteArray> texts_;
    QHash<QByteArray, quint32> textIndex_;
    int nextId_ = 1;
};
