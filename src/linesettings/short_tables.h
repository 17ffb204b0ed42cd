#pragma once

#include "linesettings/short_entry.h"
#include "terminal/request.h"

#include <QObject>

#include <array>
#include <set>

class QTimer;
class TElementReader;
class TTerminalSession;

// The personal and common short numbers of one session: the entries as the
// exchange gave them, which entries to fetch (from the SYSINFO bitmaps),
// writing and dialling an entry. The windows show it and follow
// entriesChanged; the terminal's function catalogue and key labels name the
// entries. A burst of answers is settled at once: the catalogue and labels
// are made again once every asked entry came (or when the answers stop),
// not once per answer.
class TShortTables : public QObject {
    Q_OBJECT
public:
    explicit TShortTables(TTerminalSession& terminal, QObject* parent = nullptr);
    ~TShortTables() override;

    // The session opened: all entries empty, their names in the catalogue.
    void Open();
    // The session closed: nothing asked any more, no names in the catalogue.
    void Close();
    bool IsOpen() const { return open_; }

    // A SYSINFO answer's bitmap (act GET or CHG): asks every entry it names
    // that is not asked already. Returns the requests sent.
    TRequests ProcessList(TShortKind kind, const QString& act, const QString& bitmap);
    // A SHORT or MEM element.
    void ProcessEntry(TShortKind kind, const TElementReader& element);
    // An ME element: the line's mobility extension is the common entry at its
    // Pos and is taken as a MEM answer would be; one without Pos changes
    // nothing. Its trunks are the mobility extension's, not the entries'.
    void ProcessMobility(const TElementReader& element);

    const TShortEntry& Entry(TShortKind kind, int pos) const;
    // The entry's name; empty for a position outside the table.
    QString EntryName(TShortKind kind, int pos) const;
    QStringList Names(TShortKind kind) const;
    // Positions asked and not answered yet.
    int Outstanding() const { return int(asked_[0].size() + asked_[1].size()); }

    // The SET request of an entry (the flags go along, so they stay).
    TRequest SetRequest(TShortKind kind, int pos, const TShortEntry& entry) const;
    // Stores an entry as edited and writes it to the exchange.
    bool Store(TShortKind kind, int pos, const TShortEntry& entry);
    // Dials the entry (COMM SHORT or MEM); only with the command right.
    bool Dial(TShortKind kind, int pos);

    // The model the entry dialog takes its trunk choices from.
    const TPBX& Pbx() const;

signals:
    // The entries at these positions changed (after a burst, all at once).
    void entriesChanged(TShortKind kind, const QList<int>& positions);
    // The catalogue and the key labels were made again.
    void settled();

private:
    static int Index(TShortKind kind) { return kind == TShortKind::Personal ? 0 : 1; }
    void ApplyEntry(TShortKind kind, const TElementReader& element);
    void Changed(TShortKind kind, int pos);
    void Settle();
    TTerminalSession& terminal_;
    bool open_ = false;
    std::array<QList<TShortEntry>, 2> entries_;
    std::array<std::set<int>, 2> asked_;
    std::array<std::set<int>, 2> changed_;
    QTimer* settle_ = nullptr;
};
