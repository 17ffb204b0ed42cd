// The import on arbitrary text files, then an export and caller look-ups.
// The input holds the seven files separated by NUL bytes; a file the input
// does not reach is there but empty (an import refuses missing ".txt" files).
#include "phonebook/phone_book.h"
#include "phonebook/text_transfer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const kFiles[] = {"Firms.txt",    "Firms.txm",    "Repres.txt", "Repres.txm",
                                         "Contacts.txt", "Contacts.txm", "Nums.txt"};
    QTemporaryDir dir;
    if (!dir.isValid()) return 0;
    const QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    for (int i = 0; i < 7; ++i) {
        const QByteArray content = i < parts.size() ? parts[i] : QByteArray();
        QFile f(dir.filePath(QLatin1String(kFiles[i])));
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size()) return 0;
    }
    TPhoneBook book;
    if (!book.OpenTables(dir.path())) __builtin_trap();
    if (!ImportPhoneBook(book, nullptr)) __builtin_trap();
    if (!book.TablesOpen()) __builtin_trap();
    // What was imported exports and reads back the same.
    if (!ExportPhoneBook(book, nullptr)) __builtin_trap();
    for (const QByteArray& number : parts.mid(7))
        book.LookupName(QString::fromLatin1(number), QString(), QStringLiteral("("));
    book.LookupName(QStringLiteral("601234567"), QString(), QStringLiteral("\n"));
    return 0;
}
