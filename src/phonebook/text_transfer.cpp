#include "phonebook/text_transfer.h"

#include "phonebook/import_line_reader.h"
#include "phonebook/phone_book.h"
#include "phonebook/table_swap.h"
#include "platform/code_page.h"
#include "platform/folders.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    return TransferDateText(d, QDate::currentDate().year());
}

QDate ParseDate(const QByteArray& text) {
    return TransferDate(text, QDate::currentDate().year());
}

// A memo line that reads as the block separator (blanks, then 50 "-") gets
// one more blank in front; reading takes one off again.
bool LooksLikeSeparator(const QByteArray& line) {
    qsizetype i = 0;
    while (i < line.size() && line[i] == ' ')
        ++i;
    return line.mid(i).startsWith(QByteArray(50, '-'));
}

QByteArray MemoText(const QString& memo) {
    QByteArray text = Ansi::FromUnicode(memo);
    QByteArray out;
    out.reserve(text.size());
    qsizetype pos = 0;
    while (pos <= text.size()) {
        qsizetype end = text.indexOf('\n', pos);
        end = end < 0 ? text.size() : end + 1;
        const QByteArray line = text.mid(pos, end - pos);
        if (LooksLikeSeparator(line)) out += ' ';
        out += line;
        if (end >= text.size()) break;
        pos = end;
    }
    return out;
}

} // namespace

QString TransferDateText(QDate d, int currentYear) {
    const int last = currentYear + 19;
    if (d.year() > last - 100 && d.year() <= last)
        return QString::asprintf("%02d/%02d/%02d", d.year() % 100, d.month(), d.day());
    // Outside those hundred years the year is written whole, so it reads back.
    return QString::asprintf("%04d/%02d/%02d", d.year(), d.month(), d.day());
}

QDate TransferDate(const QByteArray& text, int currentYear) {
    const QList<QByteArray> parts = text.trimmed().split('/');
    if (parts.size() != 3) return QDate();
    bool ok[3] = {false, false, false};
    const QByteArray year = parts[0].trimmed();
    int y = year.toInt(&ok[0]);
    const int m = parts[1].trimmed().toInt(&ok[1]);
    const int d = parts[2].trimmed().toInt(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2] || y < 0 || y > 9999) return QDate();
    if (year.size() <= 2) {
        const int last = currentYear + 19;
        y += (last / 100) * 100;
        if (y > last) y -= 100;
    }
    return QDate(y, m, d);
}

namespace {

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
    out += kCrLf + MemoText(memo) + kCrLf + QByteArray(74, '-') + kCrLf;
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
// Representatives are found within their firm, contacts and memos within
// their owner; lines that repeat another are kept, as the export wrote them.
class TImporter {
public:
    TImporter(TPhoneBook& target, const QString& sourceFolder) : book_(target), source_(sourceFolder) {}

    bool Run(QString* error) {
        error_ = error;
        return Firms() && FirmMemos() && Repres() && RepreMemos() && Contacts() && ContactMemos() && Nums();
    }

private:
    // A missing memo file reads as empty; a file that is there but cannot be read fails the import.
    QByteArray Read(const char* name) {
        const QString path = Folders::FindFileAnyCase(source_, QLatin1String(name));
        if (path.isEmpty()) return QByteArray();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            SetError(error_, QLatin1String(name) + QStringLiteral(" cannot be read"));
            ok_ = false;
            return QByteArray();
        }
        return f.readAll();
    }

    static QString Str(const QByteArray& b) { return Ansi::ToUnicode(b); }

    TDbfTable& Table(TPhoneBook::TTableId id) { return book_.Table(id); }

    static void Set(TDbfTable& t, TDbfRecordBuffer& b, const char16_t* field, const QVariant& v) {
        t.SetBufferValue(b, t.FieldIndex(field), v);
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
        TImportLineReader reader(Read(name));
        if (!ok_) return false;
        QByteArray line;
        while (reader.Next(&line)) {
            const QList<QByteArray> keys = TImportLineReader::Fields(line, keyCount);
            QByteArray memo;
            while (reader.Next(&line) && !TImportLineReader::IsSeparator(line)) {
                if (LooksLikeSeparator(line)) line.remove(0, 1); // written with one blank more
                memo += line;
            }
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
        TImportLineReader reader(Read(name));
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
        const auto repre = repreIds_.constFind({*idf, Str(surname)});
        if (repre == repreIds_.constEnd()) return false;
        *idr = *repre;
        return true;
    }

    // Records of one key in file order: each memo block of that key goes to the next.
    struct TQueue {
        QList<int> recs;
        qsizetype next = 0;
        int Take() { return recs.isEmpty() ? -1 : recs[qMin(next++, recs.size() - 1)]; }
    };

    bool Firms() {
        TDbfTable& t = Table(TPhoneBook::TableFirms);
        return ForEachLine("Firms.txt", 11, [&](const QList<QByteArray>& f) {
            const QString name = Str(f[0]);
            // References are by name: a second firm of the same name cannot be told apart.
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
            if (rec < 0) return;
            if (!repreIds_.contains({*firm, surname})) repreIds_.insert({*firm, surname}, id);
            repreRecs_[{*firm, {Str(f[1]), Str(f[2]), surname, Str(f[4])}}].recs.append(rec);
        });
    }

    bool RepreMemos() {
        TDbfTable& t = Table(TPhoneBook::TableRepres);
        return ForEachMemo("Repres.txm", 5, [&](const QList<QByteArray>& k, const QString& memo) {
            const auto firm = firmIds_.constFind(Str(k[0]));
            if (firm == firmIds_.constEnd()) return true;
            const auto queue = repreRecs_.find({*firm, {Str(k[1]), Str(k[2]), Str(k[3]), Str(k[4])}});
            return queue == repreRecs_.end() || SetMemo(t, queue->Take(), memo);
        });
    }

    bool Contacts() {
        TDbfTable& t = Table(TPhoneBook::TableContacts);
        return ForEachLine("Contacts.txt", 5, [&](const QList<QByteArray>& f) {
            int idf = 0, idr = 0;
            if (!Owner(f[0], f[1], &idf, &idr)) return;
            const QDate date = ParseDate(f[2]);
            const QString subject = Str(f[3]);
            TDbfRecordBuffer b = t.BlankRecord();
            Set(t, b, u"DATUM", date.isValid() ? QVariant(date) : QVariant());
            Set(t, b, u"SUBJECT", subject);
            Set(t, b, u"CHECKED", f[4] == "T");
            Set(t, b, u"IDF", idf);
            Set(t, b, u"IDR", idr);
            Set(t, b, u"XSUBJECT", book_.SortKey(subject));
            const int rec = Append(t, b);
            if (rec >= 0)
                contactRecs_[{idf, {QString::number(idr), date.toString(Qt::ISODate), subject}}].recs.append(
                    rec);
        });
    }

    bool ContactMemos() {
        TDbfTable& t = Table(TPhoneBook::TableContacts);
        return ForEachMemo("Contacts.txm", 4, [&](const QList<QByteArray>& k, const QString& memo) {
            int idf = 0, idr = 0;
            if (!Owner(k[0], k[1], &idf, &idr)) return true;
            const auto queue = contactRecs_.find(
                {idf, {QString::number(idr), ParseDate(k[2]).toString(Qt::ISODate), Str(k[3])}});
            return queue == contactRecs_.end() || SetMemo(t, queue->Take(), memo);
        });
    }

    bool Nums() {
        TDbfTable& t = Table(TPhoneBook::TableNums);
        return ForEachLine("Nums.txt", 4, [&](const QList<QByteArray>& f) {
            int idf = 0, idr = 0;
            if (!Owner(f[0], f[1], &idf, &idr)) return;
            TDbfRecordBuffer b = t.BlankRecord();
            Set(t, b, u"TYPE", Str(f[2]));
            Set(t, b, u"NUM", Str(f[3]));
            Set(t, b, u"IDF", idf);
            Set(t, b, u"IDR", idr);
            Append(t, b);
        });
    }

    // A firm and texts that identify a record within it.
    using TKey = QPair<int, QStringList>;

    TPhoneBook& book_;
    QString source_;
    QString* error_ = nullptr;
    bool ok_ = true;
    QHash<QString, int> firmIds_, firmRecs_;
    QHash<QPair<int, QString>, int> repreIds_; // firm, surname -> first representative
    QHash<TKey, TQueue> repreRecs_;
    QHash<TKey, TQueue> contactRecs_;
};

} // namespace

bool CheckImportFiles(const QString& folder, QString* error) {
    for (const char* name : {"Firms.txt", "Repres.txt", "Contacts.txt", "Nums.txt"}) {
        const QString path = Folders::FindFileAnyCase(folder, QLatin1String(name));
        if (path.isEmpty()) {
            SetError(error, QStringLiteral("%1 is missing in %2")
                                .arg(QLatin1String(name), QDir::toNativeSeparators(folder)));
            return false;
        }
        if (!QFileInfo(path).isReadable()) {
            SetError(error, QLatin1String(name) + QStringLiteral(" cannot be read"));
            return false;
        }
    }
    return true;
}

TPhoneBookImport::TPhoneBookImport(const QString& folder, std::function<QString(const QString&)> sortKey)
    : folder_(folder), sortKey_(std::move(sortKey)) {}

TPhoneBookImport::~TPhoneBookImport() = default;

bool TPhoneBookImport::Build(QString* error) {
    built_ = false;
    if (!CheckImportFiles(folder_, error)) return false;
    work_ = std::make_unique<PhoneBookSwap::TWorkFolder>(folder_);
    if (!work_->IsValid()) {
        SetError(error, QStringLiteral("no room for the new tables in ") + folder_);
        return false;
    }
    TPhoneBook aside;
    if (sortKey_) aside.SortKey = sortKey_;
    if (!aside.OpenTables(work_->Path())) {
        SetError(error, aside.OpenError());
        return false;
    }
    TImporter importer(aside, folder_);
    if (!importer.Run(error) || !aside.Reindex(error)) return false;
    aside.CloseTables();
    built_ = true;
    return true;
}

bool TPhoneBookImport::SwapInto(TPhoneBook& book, QString* error) {
    if (!built_ || !work_) {
        SetError(error, QStringLiteral("the new tables were not built"));
        return false;
    }
    built_ = false;
    // Under the folder's lock; a crash from the journal on is completed by the next open.
    book.CloseTables();
    PhoneBookSwap::TFolderLock lock(folder_, PhoneBookSwap::TFolderLock::Exclusive, 10000);
    if (!lock.Held()) {
        SetError(error, QStringLiteral("the phone book is in use by another import"));
        return false;
    }
    return PhoneBookSwap::Swap(folder_, *work_, error);
}

bool ImportPhoneBook(TPhoneBook& book, QString* error) {
    if (!book.TablesOpen()) {
        SetError(error, QStringLiteral("the phone book is not open"));
        return false;
    }
    const QString folder = book.Folder();
    const QString filters[3] = {book.Repres().Filter(), book.Nums().Filter(), book.Contacts().Filter()};
    const QString numIndex = book.Nums().IndexName();
    TPhoneBookImport import(folder, book.SortKey);
    if (!import.Build(error)) return false;
    bool ok = import.SwapInto(book, error);
    if (!book.OpenTables(folder) && ok) {
        SetError(error, book.OpenError());
        ok = false;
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
