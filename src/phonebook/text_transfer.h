#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

class TPhoneBook;
namespace PhoneBookSwap {
class TWorkFolder;
}

// The phone book as seven text files in its folder: Firms.txt, Repres.txt,
// Contacts.txt, Nums.txt (one record a line, every field ended by ";") and
// Firms.txm, Repres.txm, Contacts.txm (memo blocks). 8-bit ANSI text.
// ";" inside a value is written as "," and a line break inside a value (memo
// texts aside) as a blank, so a line always holds its fields. A memo line
// that would read as the block separator is written with one blank more.

// Writes the seven files anew. False (with the reason) when a file cannot be written.
bool ExportPhoneBook(TPhoneBook& book, QString* error = nullptr);

// Replaces the phone book with the content of the text files. The four
// ".txt" files must be there (in any letter case); a missing ".txm" file
// means no memos. The new tables are built aside and swapped in only when
// all was read and written; on failure the previous phone book stays as it
// was. Asks nothing: the caller asks first.
bool ImportPhoneBook(TPhoneBook& book, QString* error = nullptr);

// The same import for a program that must not wait. Build reads the text
// files of folder into new tables aside, on any thread, touching nothing of
// the open phone book (sortKey must be safe to call there); SwapInto, on the
// phone book's thread, closes the book and puts the new tables in its place.
// Reopening is the caller's (OpenTablesInBackground). A failed step leaves
// the previous phone book as it was.
class TPhoneBookImport {
public:
    TPhoneBookImport(const QString& folder, std::function<QString(const QString&)> sortKey);
    ~TPhoneBookImport();
    TPhoneBookImport(const TPhoneBookImport&) = delete;
    TPhoneBookImport& operator=(const TPhoneBookImport&) = delete;
    bool Build(QString* error);
    bool SwapInto(TPhoneBook& book, QString* error);

private:
    QString folder_;
    std::function<QString(const QString&)> sortKey_;
    std::unique_ptr<PhoneBookSwap::TWorkFolder> work_;
    bool built_ = false;
};

// DATUM in the text files: "yy/mm/dd", a two-digit year in the hundred years
// ending 19 years after currentYear; four-digit years as they stand.
QDate TransferDate(const QByteArray& text, int currentYear);
QString TransferDateText(QDate date, int currentYear);
// Whether the four ".txt" files an import needs are in folder; else why not.
bool CheckImportFiles(const QString& folder, QString* error);
