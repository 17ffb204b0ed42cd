#include "phonebook/phonebook_cli.h"

#include "nls/nls.h"

#include "phonebook/phone_book.h"
#include "phonebook/text_transfer.h"
#include "platform/folders.h"
#include "platform/ini_file.h"
#include "platform/instance_name.h"
#include "platform/registry_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace {

const QString kPrefix = QStringLiteral("--phonebook-");

void Print(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

const QString kUsage =
    QStringLiteral("usage: lindar [--help | tel:NUMBER | callto:NUMBER | --dial NUMBER |\n"
                   "              --phonebook-export [DIR] | --phonebook-import [DIR] | "
                   "--phonebook-lookup NUMBER]\n"
                   "  (no option)                start the program, or bring up the one running\n"
                   "  tel:NUMBER, callto:NUMBER  dial NUMBER (a link from the desktop) in the program\n"
                   "                             running for this data folder, or start it and dial\n"
                   "                             once logged in; +NUMBER takes the outside line prefix\n"
                   "  --dial NUMBER              the same for a number given as it is written\n"
                   "  --phonebook-export [DIR]   write the phone book as text files into DIR\n"
                   "                             (default: the phone book folder of this installation)\n"
                   "  --phonebook-import [DIR]   replace the phone book in DIR with the text files there\n"
                   "                             (Firms.txt, Repres.txt, Contacts.txt, Nums.txt, *.txm)\n"
                   "  --phonebook-lookup NUMBER  print the name the phone book gives a caller's number;\n"
                   "                             the number may contain blanks\n"
                   "  --help, -h                 print this text\n"
                   "Exit code: 0 done, 1 failed or no name found, 2 wrong options.");

int Usage(const QString& why) {
    Print(stderr, why);
    Print(stderr, kUsage);
    return 2;
}

bool IsHelp(const QString& arg) {
    return arg == u"--help" || arg == u"-h";
}

bool AnyTable(const QString& folder) {
    for (int i = 0; i < TPhoneBook::TableCount; ++i)
        if (!Folders::FindFileAnyCase(folder, TPhoneBook::FileName(TPhoneBook::TTableId(i))).isEmpty())
            return true;
    return false;
}

} // namespace

bool HasPhoneBookCommand(const QStringList& args) {
    for (qsizetype i = 1; i < args.size(); ++i)
        if (args[i].startsWith(kPrefix) || IsHelp(args[i])) return true;
    return false;
}

// The settings file of this installation; empty when the registry store fails.
QString InstalledIniFile(QString* data) {
    TRegistry registry;
    const QString instance = FindInstanceName(registry, Folders::ExecutableFolder());
    if (instance.isEmpty()) return QString();
    *data = Folders::DataFolderOf(instance);
    return *data + Folders::ExecutableBaseName() + QStringLiteral(".ini");
}

QString InstalledPhoneBookFolder(QString* error) {
    QString data;
    const QString iniFile = InstalledIniFile(&data);
    if (iniFile.isEmpty()) {
        *error =
            QStringLiteral("The data folder of this installation could not be found in the registry store.");
        return QString();
    }
    const TIniFile ini(iniFile);
    return TPhoneBook::ResolveFolder(
        data, ini.ReadString(QStringLiteral("Dbf"), QStringLiteral("Home"), QStringLiteral("Dbf")));
}

// The user's language, for the sort keys of names.
QString InstalledLanguage() {
    QString data;
    const QString iniFile = InstalledIniFile(&data);
    if (iniFile.isEmpty()) return QStringLiteral("eng");
    return TIniFile(iniFile).ReadString(QStringLiteral("Main"), QStringLiteral("Lang"),
                                        QStringLiteral("eng"));
}

int RunPhoneBookCommand(const QStringList& args, bool* handled) {
    *handled = HasPhoneBookCommand(args);
    if (!*handled) return 0;
    if (std::any_of(args.begin() + 1, args.end(), IsHelp)) {
        Print(stdout, kUsage);
        return 0;
    }
    QString command, operand;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (!args[i].startsWith(kPrefix)) continue;
        if (!command.isEmpty()) return Usage(QStringLiteral("Only one phone book command at a time."));
        command = args[i].mid(kPrefix.size());
        // A number may come in several words ("+420 601 234 567" unquoted).
        QStringList words;
        while (i + 1 < args.size() && !args[i + 1].startsWith(QStringLiteral("--")) &&
               (words.isEmpty() || command == u"lookup"))
            words << args[++i];
        operand = words.join(u' ');
    }
    const bool lookup = command == u"lookup";
    if (command != u"export" && command != u"import" && !lookup)
        return Usage(QStringLiteral("Unknown option --phonebook-") + command + QStringLiteral("."));
    if (lookup && operand.isEmpty()) return Usage(QStringLiteral("--phonebook-lookup needs a number."));

    QString folder;
    if (!lookup && !operand.isEmpty()) {
        folder = QFileInfo(operand).absoluteFilePath() + u'/';
    } else {
        QString error;
        folder = InstalledPhoneBookFolder(&error);
        if (folder.isEmpty()) {
            Print(stderr, error);
            return 1;
        }
    }
    // The command line never makes a phone book where there was no folder.
    if (!QFileInfo(folder).isDir()) {
        Print(
            stderr,
            QStringLiteral("The phone book folder %1 does not exist.").arg(QDir::toNativeSeparators(folder)));
        return 1;
    }
    QString error;
    // A refused import leaves the folder as it was: checked before anything is opened.
    if (command == u"import" && !CheckImportFiles(folder, &error)) {
        Print(stderr,
              QStringLiteral("Nothing was imported: %1; the phone book was left as it was.").arg(error));
        return 1;
    }
    const bool hadTables = AnyTable(folder);
    TNLS nls;
    nls.SetLanguage(InstalledLanguage());
    nls.LoadTexts();
    nls.CloseFile();
    TPhoneBook book;
    book.IndexInBackground = false;
    book.SortKey = [&nls](const QString& text) { return nls.SortKey(text); };
    if (!book.OpenTables(folder)) {
        Print(stderr, book.OpenError());
        return 1;
    }
    if (lookup) {
        const QString name = book.LookupName(operand, QString(), QStringLiteral("("));
        if (name.isEmpty()) {
            Print(stderr, QStringLiteral("The phone book has no name for %1.").arg(operand));
            return 1;
        }
        Print(stdout, name);
        return 0;
    }
    const QString damage = book.Damage();
    const bool ok = command == u"export" ? ExportPhoneBook(book, &error) : ImportPhoneBook(book, &error);
    if (!ok) {
        Print(stderr, QStringLiteral("The phone book in %1 was left as it was: %2")
                          .arg(QDir::toNativeSeparators(folder), error));
        if (!hadTables) {
            // The empty tables opened for it go again.
            book.CloseTables();
            for (int i = 0; i < TPhoneBook::TableCount; ++i) {
                const QString table =
                    Folders::FindFileAnyCase(folder, TPhoneBook::FileName(TPhoneBook::TTableId(i)));
                if (table.isEmpty()) continue;
                QFile::remove(TDbfTable::MemoPathOf(table, true));
                QFile::remove(table);
            }
        }
        return 1;
    }
    if (command == u"export" && !damage.isEmpty()) {
        Print(stderr, damage + QStringLiteral(" Only what could be read was exported."));
        return 1;
    }
    return 0;
}
