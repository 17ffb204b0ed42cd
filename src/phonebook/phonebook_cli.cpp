#include "phonebook/phonebook_cli.h"

#include "nls/nls.h"

#include "phonebook/phone_book.h"
#include "phonebook/text_transfer.h"
#include "platform/folders.h"
#include "platform/ini_file.h"
#include "platform/registry_store.h"
#include "platform/instance_name.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

const QString kPrefix = QStringLiteral("--phonebook-");

void Print(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

int Usage(const QString& why) {
    Print(stderr, why);
    Print(stderr, QStringLiteral("usage: lindar --phonebook-export [DIR] | --phonebook-import [DIR] | "
                                 "--phonebook-lookup NUMBER"));
    return 2;
}

} // namespace

bool HasPhoneBookCommand(const QStringList& args) {
    for (qsizetype i = 1; i < args.size(); ++i)
        if (args[i].startsWith(kPrefix)) return true;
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
    return TIniFile(iniFile).ReadString(QStringLiteral("Main"), QStringLiteral("Lang"), QStringLiteral("eng"));
}

int RunPhoneBookCommand(const QStringList& args, bool* handled) {
    *handled = HasPhoneBookCommand(args);
    if (!*handled) return 0;
    QString command, operand;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (!args[i].startsWith(kPrefix)) continue;
        if (!command.isEmpty()) return Usage(QStringLiteral("Only one phone book command at a time."));
        command = args[i].mid(kPrefix.size());
        if (i + 1 < args.size() && !args[i + 1].startsWith(QStringLiteral("--"))) operand = args[++i];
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
    TNLS nls;
    nls.SetLanguage(InstalledLanguage());
    nls.LoadTexts();
    nls.CloseFile();
    TPhoneBook book;
    book.SortKey = [&nls](const QString& text) { return nls.SortKey(text); };
    if (!book.OpenTables(folder)) {
        Print(stderr, book.OpenError());
        return 1;
    }
    if (lookup) {
        const QString name = book.LookupName(operand, QString(), QStringLiteral("("));
        if (name.isEmpty()) return 1;
        Print(stdout, name);
        return 0;
    }
    if (command == u"import") {
        // Unattended, an import of no files at all would only empty the phone book.
        bool any = false;
        for (const char* name : {"Firms.txt", "Firms.txm", "Repres.txt", "Repres.txm", "Contacts.txt",
                                 "Contacts.txm", "Nums.txt"})
            any = any || QFileInfo::exists(folder + QLatin1String(name));
        if (!any) {
            Print(stderr, QStringLiteral(
                              "There are no text files to import in %1; the phone book was left as it was.")
                              .arg(QDir::toNativeSeparators(folder)));
            return 1;
        }
    }
    QString error;
    const bool ok = command == u"export" ? ExportPhoneBook(book, &error) : ImportPhoneBook(book, &error);
    if (!ok) {
        Print(stderr, QStringLiteral("The phone book in %1 was left as it was: %2")
                          .arg(QDir::toNativeSeparators(folder), error));
        return 1;
    }
    return 0;
}
