#pragma once

#include "phonebook/dbf/dbf_dataset.h"
#include "phonebook/dbf/dbf_table.h"
#include "phonebook/number_index.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>

// The display switches of the main skin used when a representative's name
// is composed (section Show of the skin).
struct TNameShow {
    bool Title = false;
    bool FirstName = false;
    bool TitleAfter = false;
};

// The local phone book: firms, representatives, contacts and numbers in four
// FoxPro tables of one folder, with the operations the windows, the caller
// name look-up and the text export and import need.
class TPhoneBook : public QObject {
    Q_OBJECT

public:
    enum TTableId { TableFirms, TableRepres, TableContacts, TableNums, TableCount };

    // File name and fields of each table, as created.
    static QString FileName(TTableId table);
    static QList<TDbfField> FieldsOf(TTableId table);
    static QList<TDbfIndexDef> IndexesOf(TTableId table);

    // Home of section Dbf: a folder of its own when absolute, else inside the
    // data folder. Ends with "/".
    static QString ResolveFolder(const QString& dataFolder, const QString& home);
    // The folder of the grid column files.
    static QString CfgsFolder(const QString& dataFolder) { return dataFolder + QStringLiteral("Cfgs/"); }
    // Creates the phone book folder and Cfgs when missing; returns the phone book folder.
    static QString MakeFolders(const QString& dataFolder, const QString& home);

    TPhoneBook();
    ~TPhoneBook() override;
    TPhoneBook(const TPhoneBook&) = delete;
    TPhoneBook& operator=(const TPhoneBook&) = delete;

    // Opens the four tables of folder, creating the ones that are missing.
    // A table that exists but cannot be read (or lacks a field the phone book
    // needs) is left untouched: nothing is opened and OpenError() names it.
    // It waits (up to kSwapWaitMs) for an import swapping the tables: for the
    // command line and tools; the program opens with OpenTablesInBackground.
    bool OpenTables(const QString& folder);
    // The same on the worker thread: the tables are read there and taken in
    // on this object's thread, then Opened tells how it went (OpenError()
    // says why it failed). Meanwhile the phone book is closed and LookupName
    // gives the default name; IndexReady follows once names can be found.
    void OpenTablesInBackground(const QString& folder);
    void CloseTables();
    bool TablesOpen() const { return open_; }
    QString Folder() const { return folder_; }
    // Why the last OpenTables failed, in words for the user; empty on success.
    QString OpenError() const { return openError_; }

    // The window's data sets (filtered and sorted by the window).
    TDbfDataSet& Firms() { return sets_[TableFirms]; }
    TDbfDataSet& Repres() { return sets_[TableRepres]; }
    TDbfDataSet& Contacts() { return sets_[TableContacts]; }
    TDbfDataSet& Nums() { return sets_[TableNums]; }
    TDbfDataSet& DataSet(TTableId id) { return sets_[id]; }
    TDbfTable& Table(TTableId id) { return tables_[id]; }

    // The identifiers the next new firm and representative get; when another
    // program took one meanwhile, the record gets one past the highest.
    int NextFirmId = 1;
    int NextRepreId = 1;
    // Highest ID + 1 of Firms and Repres (1 for an empty table).
    void ComputeNextIds();

    // The caller's name for number; see the look-up rules of the phone book.
    // separator "(" gives "Person(Firm)", any other text is put between.
    // While the number index of a big table is being built (on a worker
    // thread) this gives defaultName; IndexReady then tells to ask again.
    QString LookupName(const QString& number, const QString& defaultName, const QString& separator);
    // The record of Nums that LookupName names number by, or -1. scan: while
    // the index is being built the table is searched by the same rule
    // (LookupName does not wait for that; the window does).
    int NumberRecord(const QString& number, bool scan = false);
    // Tables of up to this many numbers are indexed at once, bigger ones on a worker thread.
    static constexpr int kSyncIndexLimit = 20000;
    // False: every index is built at once, in the caller (command line, tools).
    bool IndexInBackground = true;
    // Whether the index answers for the numbers as they are now.
    bool IndexReadyNow() const;
    // How often the index was built from the whole table (own writes update it in place).
    int IndexBuilds() const { return indexBuilds_; }
    size_t IndexMemoryBytes() const { return index_.MemoryBytes(); }
    // A number as the look-up compares it: blanks, dashes, dots, slashes and
    // parentheses dropped, then "+420" as "0" and "+" as "00".
    static QString NormalisedNumber(const QString& number);
    // What is damaged in the open tables (records or memos that could not be
    // read), in words for the user; empty when all was readable.
    QString Damage() const;
    TNameShow Show;

    // The language's sort key of a text; the language support installs it.
    std::function<QString(const QString&)> SortKey;

    // Derived fields.
    QString FirmName(int firmId) const; // NAME of the firm with that ID, or ""
    // The physical record of the firm or representative with that ID, or -1.
    int RecordOfId(TTableId table, int id) const {
        return table == TableFirms || table == TableRepres ? FindById(table, id) : -1;
    }
    QString RepreSurname(int repreId) const;      // SURNAME of that representative, or ""
    static QString TypeText(const QString& type); // language texts 2000-2003
    static QString SexText(bool male);            // language texts 2010/2011

    // Post the data set's pending record as the windows do: identifiers and
    // sort keys are filled in first. firmMode/firmId/repreId are the window's
    // current selection, used by new numbers and contacts.
    bool PostFirm(QString* error = nullptr);
    bool PostRepre(int currentFirmId, QString* error = nullptr);
    bool PostNum(bool firmMode, int currentFirmId, int currentRepreId, QString* error = nullptr);
    bool PostContact(bool firmMode, int currentFirmId, int currentRepreId, QString* error = nullptr);
    // Delete the current firm or representative with what belongs to it.
    bool DeleteFirm(QString* error = nullptr);
    bool DeleteRepre(QString* error = nullptr);
    // Recomputes XNAME, XADD_CITY of every firm, XNAME, XSURNAME of every
    // representative and XSUBJECT of every contact.
    bool Reindex(QString* error = nullptr);
    // The same in steps: each call works for about budgetMs and returns
    // true once every table is done (or on an error, which error tells).
    struct TReindexCursor {
        int job = 0;
        int rec = 0;
    };
    bool ReindexStep(TReindexCursor& cursor, int budgetMs, QString* error = nullptr);

signals:
    void Opened(bool ok);
    // The number index became ready after a build on the worker thread:
    // names looked up meanwhile (the default given) can be looked up again.
    void IndexReady();

private:
    static bool OpenOne(const QString& folder, TTableId id, TDbfTable& table, QString* error);
    // Locks the folder, completes an unfinished import and opens (or
    // creates) the four tables; any thread.
    static bool OpenFiles(const QString& folder, TDbfTable (&tables)[TableCount], QString* error);
    static int NextId(const TDbfTable& table);
    // Gives a new firm or representative without an ID the next one, as
    // the table is when the record is written.
    void AssignId(TTableId id, TDbfRecordBuffer& record);
    void TablesOpened();
    quint64 openTicket_ = 0;
    bool DeleteWhere(TTableId id, int firmId, int repreId, QString* error);
    int FindById(TTableId id, int value) const;
    QString Key(const QString& text) const;

    QString folder_;
    bool open_ = false;
    QString openError_;
    TDbfTable tables_[TableCount];
    TDbfDataSet sets_[TableCount];
    // The number index: built from the whole table (at once, or on a worker
    // thread for big tables), then kept up by this program's own writes.
    void StartIndexBuild();
    // Rereads the numbers table, changed by another program, on the worker thread.
    void StartNumsReread();
    bool rereading_ = false;
    quint64 rereadTicket_ = 0;
    void IndexBuilt(quint64 ticket, TNumberIndex index);
    void NumsWritten(const TDbfTable::TWrite& write);
    struct TIndexDelta {
        int rec;
        QByteArray before, after;
    };
    TNumberIndex index_;
    bool indexValid_ = false;     // index_ holds a build (maybe of older numbers)
    quint64 indexGeneration_ = 0; // the numbers' generation index_ answers for
    bool building_ = false;
    quint64 buildTicket_ = 0;          // the build whose result is awaited
    quint64 buildGeneration_ = 0;      // the generation the awaited build plus pending_ answer for
    std::vector<TIndexDelta> pending_; // own writes since the awaited build's snapshot
    int indexBuilds_ = 0;
    static constexpr int kReloadCheckMs = 250;
    static constexpr int kSwapWaitMs = 10000;
    static constexpr size_t kMaxIndexOverlay = 4096;
    QElapsedTimer reloadCheck_;
    // ID -> first record, rebuilt when the table changed.
    mutable QHash<int, int> idIndex_[2];
    mutable quint64 idGeneration_[2] = {~quint64(0), ~quint64(0)};
};
