#include "phonebook/text_transfer.h"

#include "phonebook/import_line_reader.h"
#include "phonebook/phone_book.h"
#include "platform/code_page.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <memory>

namespace {

const QByteArray kCrLf("\r\n");

void SetError(QString* error, const QString& text) {
    if (error) *error = text;
}

// One field of a line: ";" and line breaks would break the line format.
QByteArray LineField(const QString& value) {
    QByteArray b = Ansi::FromUnicode(value);
    b.replace(';', ',');
    b.replace('\r', ' ');
    b.replace('\n', ' ');
    return b + ';';
}

QString Bool(bool v) {
    return v ? QStringLiteral("T") : QStringLiteral("F");
}

QString DateText(const QVariant& v) {
    const QDate d = v.toDate();
    if (!v.isValid() || !d.isValid()) return QString();
    return QString::asprintf("%02d/%02d/%02d", d.year() % 100, d.month(), d.day());
}

QDate ParseDate(const QByteArray& text) {
    const QList<QByteArray> parts = text.trimmed().split('/');
    if (parts.size() != 3) return QDate();
    bool ok[3] = {false, false, false};
    const int y = parts[0].trimmed().toInt(&ok[0]);
    const int m = parts[1].trimmed().toInt(&ok[1]);
    const int d = parts[2].trimmed().toInt(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2] || y < 0 || y > 7999) return QDate();
    return QDate(2000 + y, m, d);
}

struct TOutFile {
    explicit TOutFile(const QString& path) : file(path) {}
    QSaveFile file;
    QByteArray data;
};

// Reads a table's live records in an order.
struct TRows {
    const TDbfTable& table;
    QString Text(int rec, const char16_t* field) const { return table.Text(rec, table.FieldIndex(field)); }
    QVariant Value(int rec, const char16_t* field) const { return table.Value(rec, table.FieldIndex(field)); }
    int Int(int rec, const char16_t* field) const { return int(table.Number(rec, table.FieldIndex(field))); }
    bool Bool(int rec, const char16_t* field) const { return Value(rec, field).toBool(); }
};

QByteArray MemoBlock(const QStringList& keys, const QString& memo) {
    QByteArray out;
    for (const QString& k : keys)
        out += LineField(k);
    out += kCrLf + Ansi::FromUnicode(memo) + kCrLf + QByteArray(74, '-') + kCrLf;
    return out;
}

} // namespace

bool ExportPhoneBook(TPhoneBook& book, QString* error) {
    if (!book.TablesOpen()) {
        SetError(error, QStringLiteral("the phone book is not open"));
        return false;
    }
    const QDir dir(book.Folder());
    const char* const names[] = {"Firms.txt",    "Firms.txm",    "Repres.txt", "Repres.txm",
                                 "Contacts.txt", "Contacts.txm", "Nums.txt"};
    std::vector<std::unique_ptr<TOutFile>> out;
    for (const char* n : names)
        out.push_back(std::make_unique<TOutFile>(dir.filePath(QLatin1String(n))));
    QByteArray& firmsTxt = out[0]->data;
    QByteArray& firmsTxm = out[1]->data;
    QByteArray& represTxt = out[2]->data;
    QByteArray& represTxm = out[3]->data;
    QByteArray& contactsTxt = out[4]->data;
    QByteArray& contactsTxm = out[5]->data;
    QByteArray& numsTxt = out[6]->data;

    // Firms in the window's order; the others all, in file order.
    TDbfDataSet& firmSet = book.Firms();
    const TRows firms{book.Table(TPhoneBook::TableFirms)};
    for (int pos = 0; pos < firmSet.RecordCount(); ++pos) {
        const int rec = firmSet.PhysicalAt(pos);
        for (const char16_t* f : {u"NAME", u"ADD_STREET", u"ADD_CITY", u"ADD_ZIP", u"ADD_STATE", u"ICO",
                                  u"DIC", u"EMAIL", u"WWW"})
            firmsTxt += LineField(firms.Text(rec, f));
        firmsTxt += LineField(Bool(firms.Bool(rec, u"DEALER"))) +
                    LineField(Bool(firms.Bool(rec, u"SUPPLIER"))) + kCrLf;
        const QString memo = firms.Text(rec, u"MEMO");
        if (!memo.isEmpty()) firmsTxm += MemoBlock({firms.Text(rec, u"NAME")}, memo);
    }

    const TRows repres{book.Table(TPhoneBook::TableRepres)};
    for (int rec = 0; rec < repres.table.Count(); ++rec) {
        if (repres.table.IsDeleted(rec)) continue;
        const QString firm = book.FirmName(repres.Int(rec, u"IDF"));
        represTxt += LineField(firm);
        for (const char16_t* f : {u"TITLE", u"NAME", u"SURNAME", u"TITUL"})
            represTxt += LineField(repres.Text(rec, f));
        represTxt += LineField(Bool(repres.Bool(rec, u"MUZ"))) + LineField(repres.Text(rec, u"FCE")) +
                     LineField(repres.Text(rec, u"EMAIL")) + kCrLf;
        const QString memo = repres.Text(rec, u"MEMO");
        if (!memo.isEmpty())
            represTxm += MemoBlock({firm, repres.Text(rec, u"TITLE"), repres.Text(rec, u"NAME"),
                                    repres.Text(rec, u"SURNAME"), repres.Text(rec, u"TITUL")},
                                   memo);
    }

    const TRows contacts{book.Table(TPhoneBook::TableContacts)};
    for (int rec = 0; rec < contacts.table.Count(); ++rec) {
        if (contacts.table.IsDeleted(rec)) continue;
        const QString firm = book.FirmName(contacts.Int(rec, u"IDF"));
        if (firm.isEmpty()) continue;
        const int idr = contacts.Int(rec, u"IDR");
        const QString repre = idr ? book.RepreSurname(idr) : QString();
        const QString date = DateText(contacts.Value(rec, u"DATUM"));
        const QString subject = contacts.Text(rec, u"SUBJECT");
        contactsTxt += LineField(firm) + LineField(repre) + LineField(date) + LineField(subject) +
                       LineField(Bool(contacts.Bool(rec, u"CHECKED"))) + kCrLf;
        const QString memo = contacts.Text(rec, u"MEMO");
        if (!memo.isEmpty()) contactsTxm += MemoBlock({firm, repre, date, subject}, memo);
    }

    const TRows nums{book.Table(TPhoneBook::TableNums)};
    for (int rec = 0; rec < nums.table.Count(); ++rec) {
        if (nums.table.IsDeleted(rec)) continue;
        const int idr = nums.Int(rec, u"IDR");
        numsTxt += LineField(book.FirmName(nums.Int(rec, u"IDF"))) +
                   LineField(idr ? book.RepreSurname(idr) : QString()) + LineField(nums.Text(rec, u"TYPE")) +
                   LineField(nums.Text(rec, u"NUM")) + kCrLf;
    }

    for (auto& f : out) {
        if (!f->file.open(QIODevice::WriteOnly) || f->file.write(f->data) != f->data.size()) {
            SetError(error, f->file.fileName() + QStringLiteral(": ") + f->file.errorString());
            return false;
        }
    }
    for (auto& f : out)
        if (!f->file.commit()) {
            SetError(error, f->file.fileName() + QStringLiteral(": ") + f->file.errorString());
            return false;
        }
    firmSet.First();
    return true;
}

namespace {

// Fills the tables of a fresh phone book from the text files of a folder.
class TImporter {
public:
    TImporter(TPhoneBook& target, const QString& sourceFolder) : book_(target), source_(sourceFolder) {}

    bool Run(QString* error) {
        error_ = error;
        return Firms() && FirmMemos() && Repres() && RepreMemos() && Contacts() && ContactMemos() && Nums();
    }

private:
    // A missing file reads as empty; one that is there but cannot be read fails the import.
    QByteArray Read(const char* name, bool* present) {
        const QString path = QDir(source_).filePath(QLatin1String(name));
        QFile f(path);
        *present = QFileInfo::exists(path);
        if (!*present) return QByteArray();
        if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
            SetError(error_, QLatin1String(name) + QStringLiteral(" cannot be read"));
            ok_ = false;
            return QByteArray();
        }
        return f.readAll();
    }

    static QString Str(const QByteArray& b) { return Ansi::ToUnicode(b); }

    TDbfTable& Table(TPhoneBook::TTableId id) { return book_.Table(id); }

    bool Set(TDbfTable& t, TDbfRecordBuffer& b, const char16_t* field, const QVariant& v) {
        const int f = t.FieldIndex(field);
        t.SetBufferValue(b, f, v);
        return true;
    }

    int Append(TDbfTable& t, const TDbfRecordBuffer& b) {
        const int rec = t.Append(b, error_);
        if (rec < 0) ok_ = false;
        return rec;
    }

    bool SetMemo(TDbfTable& t, int rec, const QString& memo) {
        TDbfRecordBuffer b = t.Record(rec);
        t.SetBufferValue(b, t.FieldIndex(u"MEMO"), memo);
        return t.Update(rec, b, error_);
    }

    // Calls block(keyFields, memo) for each memo block of a file.
    template <typename F> bool ForEachMemo(const char* name, int keyCount, F block) {
        bool present = false;
        TImportLineReader reader(Read(name, &present));
        if (!ok_) return false;
        QByteArray line;
        while (reader.Next(&line)) {
            const QList<QByteArray> keys = TImportLineReader::Fields(line, keyCount);
            QByteArray memo;
            while (reader.Next(&line) && !TImportLineReader::IsSeparator(line))
                memo += line;
            // The line break written after the memo text is not part of it.
            if (memo.endsWith(kCrLf))
                memo.chop(2);
            else if (memo.endsWith('\n'))
                memo.chop(1);
            if (!block(keys, Str(memo))) return false;
        }
        return true;
    }

    template <typename F> bool ForEachLine(const char* name, int fieldCount, F handle) {
        bool present = false;
        TImportLineReader reader(Read(name, &present));
        if (!ok_) return false;
        QByteArray line;
        while (reader.Next(&line)) {
            handle(TImportLineReader::Fields(line, fieldCount));
            if (!ok_) return false;
        }
        return true;
    }

    // Firm and representative of a contact or number line; false: skip the line.
    bool Owner(const QByteArray& firmName, const QByteArray& surname, int* idf, int* idr) const {
        const auto firm = firmIds_.constFind(Str(firmName));
        if (firm == firmIds_.constEnd()) return false;
        *idf = *firm;
        *idr = 0;
        if (surname.isEmpty()) return true;
        const auto repre = repreBySurname_.constFind(Str(surname));
        if (repre == repreBySurname_.constEnd()) return false;
        *idr = repre->id;
        return true;
    }

    bool Firms() {
        TDbfTable& t = Table(TPhoneBook::TableFirms);
        return ForEachLine("Firms.txt", 11, [&](const QList<QByteArray>& f) {
            const QString name = Str(f[0]);
            if (firmIds_.contains(name)) return;
            TDbfRecordBuffer b = t.BlankRecord();
            const int id = book_.NextFirmId++;
            Set(t, b, u"ID", id);
            const char16_t* const fields[] = {u"NAME", u"ADD_STREET", u"ADD_CITY", u"ADD_ZIP", u"ADD_STATE",
                                              u"ICO",  u"DIC",        u"EMAIL",    u"WWW"};
            for (int i = 0; i < 9; ++i)
                Set(t, b, fields[i], Str(f[i]));
            Set(t, b, u"DEALER", f[9] == "T");
            Set(t, b, u"SUPPLIER", f[10] == "T");
            Set(t, b, u"CUSTOMER", false);
            Set(t, b, u"XNAME", book_.SortKey(Str(f[0])));
            Set(t, b, u"XADD_CITY", book_.SortKey(Str(f[2])));
            const int rec = Append(t, b);
            if (rec >= 0) {
                firmIds_.insert(name, id);
                firmRecs_.insert(name, rec);
            }
        });
    }

    bool FirmMemos() {
        TDbfTable& t = Table(TPhoneBook::TableFirms);
        return ForEachMemo("Firms.txm", 1, [&](const QList<QByteArray>& k, const QString& memo) {
            const auto rec = firmRecs_.constFind(Str(k[0]));
            return rec == firmRecs_.constEnd() || SetMemo(t, *rec, memo);
        });
    }

    bool Repres() {
        TDbfTable& t = Table(TPhoneBook::TableRepres);
        return ForEachLine("Repres.txt", 8, [&](const QList<QByteArray>& f) {
            const auto firm = firmIds_.constFind(Str(f[0]));
            if (firm == firmIds_.constEnd()) return;
            const QString surname = Str(f[3]);
            if (repreBySurname_.contains(surname)) return;
            TDbfRecordBuffer b = t.BlankRecord();
            const int id = book_.NextRepreId++;
            Set(t, b, u"ID", id);
            Set(t, b, u"IDF", *firm);
            Set(t, b, u"TITLE", Str(f[1]));
            Set(t, b, u"NAME", Str(f[2]));
            Set(t, b, u"SURNAME", surname);
            Set(t, b, u"TITUL", Str(f[4]));
            Set(t, b, u"MUZ", f[5] == "T");
            Set(t, b, u"FCE", Str(f[6]));
            Set(t, b, u"EMAIL", Str(f[7]));
            Set(t, b, u"XNAME", book_.SortKey(Str(f[2])));
            Set(t, b, u"XSURNAME", book_.SortKey(surname));
            const int rec = Append(t, b);
            if (rec >= 0) {
                repreBySurname_.insert(surname, {id, *firm});
                repreRecs_.insert({*firm, surname, Str(f[2])}, rec);
            }
        });
    }

    bool RepreMemos() {
        TDbfTable& t = Table(TPhoneBook::TableRepres);
        return ForEachMemo("Repres.txm", 5, [&](const QList<QByteArray>& k, const QString& memo) {
            const auto firm = firmIds_.constFind(Str(k[0]));
            if (firm == firmIds_.constEnd()) return true;
            const auto rec = repreRecs_.constFind({*firm, Str(k[3]), Str(k[2])});
            return rec == repreRecs_.constEnd() || SetMemo(t, *rec, memo);
        });
    }

    bool Contacts() {
        TDbfTable& t = Table(TPhoneBook::TableContacts);
        return ForEachLine("Contacts.txt", 5, [&](const QList<QByteArray>& f) {
            int idf = 0, idr = 0;
            if (!Owner(f[0], f[1], &idf, &idr)) return;
            const QDate date = ParseDate(f[2]);
            const QString subject = Str(f[3]);
            const QString key = date.toString(Qt::ISODate) + u'\n' + subject;
            if (contactKeys_.contains(key)) return;
            TDbfRecordBuffer b = t.BlankRecord();
            Set(t, b, u"DATUM", date.isValid() ? QVariant(date) : QVariant());
            Set(t, b, u"SUBJECT", subject);
            Set(t, b, u"CHECKED", f[4] == "T");
            Set(t, b, u"IDF", idf);
            Set(t, b, u"IDR", idr);
            Set(t, b, u"XSUBJECT", book_.SortKey(subject));
            const int rec = Append(t, b);
            if (rec >= 0) {
                contactKeys_.insert(key);
                contactRecs_.insert({idf, idr, key}, rec);
            }
        });
    }

    bool ContactMemos() {
        TDbfTable& t = Table(TPhoneBook::TableContacts);
        return ForEachMemo("Contacts.txm", 4, [&](const QList<QByteArray>& k, const QString& memo) {
            int idf = 0, idr = 0;
            if (!Owner(k[0], k[1], &idf, &idr)) return true;
            const QString key = ParseDate(k[2]).toString(Qt::ISODate) + u'\n' + Str(k[3]);
            const auto rec = contactRecs_.constFind({idf, idr, key});
            return rec == contactRecs_.constEnd() || SetMemo(t, *rec, memo);
        });
    }

    bool Nums() {
        TDbfTable& t = Table(TPhoneBook::TableNums);
        return ForEachLine("Nums.txt", 4, [&](const QList<QByteArray>& f) {
            int idf = 0, idr = 0;
            if (!Owner(f[0], f[1], &idf, &idr)) return;
            const QString num = Str(f[3]);
            if (numbers_.contains(num)) return;
            TDbfRecordBuffer b = t.BlankRecord();
            Set(t, b, u"TYPE", Str(f[2]));
            Set(t, b, u"NUM", num);
            Set(t, b, u"IDF", idf);
            Set(t, b, u"IDR", idr);
            if (Append(t, b) >= 0) numbers_.insert(num);
        });
    }

    struct TRepre {
        int id;
        int idf;
    };
    struct TRepreKey {
        int idf;
        QString surname, name;
        bool operator==(const TRepreKey& o) const {
            return idf == o.idf && surname == o.surname && name == o.name;
        }
    };
    struct TContactKey {
        int idf, idr;
        QString key;
        bool operator==(const TContactKey& o) const { return idf == o.idf && idr == o.idr && key == o.key; }
    };
    friend size_t qHash(const TRepreKey& k, size_t seed) {
        return qHashMulti(seed, k.idf, k.surname, k.name);
    }
    friend size_t qHash(const TContactKey& k, size_t seed) { return qHashMulti(seed, k.idf, k.idr, k.key); }

    TPhoneBook& book_;
    QString source_;
    QString* error_ = nullptr;
    bool ok_ = true;
    QHash<QString, int> firmIds_, firmRecs_;
    QHash<QString, TRepre> repreBySurname_;
    QHash<TRepreKey, int> repreRecs_;
    QSet<QString> contactKeys_;
    QHash<TContactKey, int> contactRecs_;
    QSet<QString> numbers_;
};

// The files of one table in a folder (table, memo, index and a set-aside index).
QStringList TableFiles(const QString& folder, TPhoneBook::TTableId id) {
    QStringList files;
    const QString base = QFileInfo(TPhoneBook::FileName(id)).completeBaseName();
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        const QString suffix = name.section(u'.', 1).toLower();
        if (name.section(u'.', 0, 0).compare(base, Qt::CaseInsensitive) != 0) continue;
        if (suffix == u"dbf" || suffix == u"fpt" || suffix == u"cdx" || suffix == u"cdx.old")
            files << QDir(folder).filePath(name);
    }
    return files;
}

} // namespace

bool ImportPhoneBook(TPhoneBook& book, QString* error) {
    if (!book.TablesOpen()) {
        SetError(error, QStringLiteral("the phone book is not open"));
        return false;
    }
    const QString folder = book.Folder();
    const QString filters[3] = {book.Repres().Filter(), book.Nums().Filter(), book.Contacts().Filter()};
    const QString numIndex = book.Nums().IndexName();

    // 1. Build the new tables aside.
    QTemporaryDir fresh(folder + QStringLiteral(".import-XXXXXX"));
    if (!fresh.isValid()) {
        SetError(error, QStringLiteral("no room for the new tables in ") + folder);
        return false;
    }
    {
        TPhoneBook aside;
        aside.SortKey = book.SortKey;
        if (!aside.OpenTables(fresh.path())) {
            SetError(error, aside.OpenError());
            return false;
        }
        TImporter importer(aside, folder);
        if (!importer.Run(error) || !aside.Reindex(error)) return false;
        aside.CloseTables();
    }

    // 2. Swap them in: the old files go aside first and come back on failure.
    QTemporaryDir old(folder + QStringLiteral(".previous-XXXXXX"));
    if (!old.isValid()) {
        SetError(error, QStringLiteral("no room to set the old tables aside in ") + folder);
        return false;
    }
    book.CloseTables();
    QList<QPair<QString, QString>> moved; // from, to
    bool ok = true;
    auto move = [&](const QString& from, const QString& to) {
        if (!QFile::rename(from, to)) return false;
        moved.append({from, to});
        return true;
    };
    for (int i = 0; ok && i < TPhoneBook::TableCount; ++i)
        for (const QString& file : TableFiles(folder, TPhoneBook::TTableId(i)))
            if (ok && !move(file, QDir(old.path()).filePath(QFileInfo(file).fileName()))) ok = false;
    for (int i = 0; ok && i < TPhoneBook::TableCount; ++i)
        for (const QString& file : TableFiles(fresh.path(), TPhoneBook::TTableId(i)))
            if (ok && !move(file, QDir(folder).filePath(QFileInfo(file).fileName()))) ok = false;
    if (ok) {
        book.OpenTables(folder);
        if (!book.TablesOpen()) {
            SetError(error, book.OpenError());
            ok = false;
            for (int i = 0; i < TPhoneBook::TableCount; ++i)
                for (const QString& file : TableFiles(folder, TPhoneBook::TTableId(i)))
                    QFile::remove(file);
        }
    } else {
        SetError(error, QStringLiteral("the new tables could not be moved into ") + folder);
    }
    if (!ok) {
        // Put every old file back where it was. One that cannot go back stays
        // in the folder set aside, which is then kept.
        bool restored = true;
        for (auto it = moved.crbegin(); it != moved.crend(); ++it)
            if (!QFile::rename(it->second, it->first) && it->second.startsWith(old.path() + u'/'))
                restored = false;
        if (!restored) {
            old.setAutoRemove(false);
            SetError(error,
                     (error ? *error + QStringLiteral("; ") : QString()) +
                         QStringLiteral("the old tables could not all be put back; they are kept in ") +
                         old.path());
        }
        book.OpenTables(folder);
    }
    if (book.TablesOpen()) {
        book.Repres().SetFilter(filters[0]);
        book.Nums().SetFilter(filters[1]);
        book.Contacts().SetFilter(filters[2]);
        book.Nums().SetIndexName(numIndex);
        book.Firms().First();
    }
    return ok;
}
