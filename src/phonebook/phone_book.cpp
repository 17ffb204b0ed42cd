#include "phonebook/phone_book.h"

#include "platform/folders.h"
#include "common/helpers.h"
#include "common/texts.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace {

char TypeClass(char type) {
    switch (type) {
    case 'N':
    case 'F':
    case 'I':
        return 'N';
    default:
        return type;
    }
}

// An existing file of that name in the folder, in any letter case; else the name as given.
QString FindFile(const QString& folder, const QString& name, bool* exists) {
    const QString found = Folders::FindFileAnyCase(folder, name);
    *exists = !found.isEmpty();
    if (*exists) return found;
    const QString path = QDir(folder).filePath(name);
    *exists = QFileInfo(path).isSymLink(); // a dangling link is not ours to replace
    return path;
}

} // namespace

QString TPhoneBook::FileName(TTableId table) {
    static const char* const kNames[TableCount] = {"Firms.dbf", "Repres.dbf", "Contacts.dbf", "Nums.dbf"};
    return QLatin1String(kNames[table]);
}

QList<TDbfField> TPhoneBook::FieldsOf(TTableId table) {
    using F = TDbfField;
    switch (table) {
    case TableFirms:
        return {F::Float("ID", 10),      F::Char("NAME", 40),    F::Char("ADD_STREET", 40),
                F::Char("ADD_CITY", 40), F::Char("ADD_ZIP", 5),  F::Char("ADD_STATE", 40),
                F::Char("ICO", 10),      F::Char("DIC", 14),     F::Char("EMAIL", 60),
                F::Char("WWW", 80),      F::Memo("MEMO"),        F::Logical("DEALER"),
                F::Logical("SUPPLIER"),  F::Logical("CUSTOMER"), F::Char("XNAME", 40),
                F::Char("XADD_CITY", 40)};
    case TableRepres:
        return {F::Number("ID", 10),    F::Number("IDF", 10), F::Char("TITLE", 16), F::Char("NAME", 40),
                F::Char("SURNAME", 40), F::Char("TITUL", 16), F::Logical("MUZ"),    F::Char("FCE", 60),
                F::Memo("MEMO"),        F::Char("EMAIL", 60), F::Char("XNAME", 40), F::Char("XSURNAME", 40)};
    case TableContacts:
        return {F::Number("IDF", 10), F::Number("IDR", 10),  F::Date("DATUM"),       F::Char("SUBJECT", 40),
                F::Memo("MEMO"),      F::Logical("CHECKED"), F::Char("XSUBJECT", 40)};
    case TableNums:
        return {F::Number("IDF", 10), F::Number("IDR", 10), F::Char("TYPE", 1), F::Char("NUM", 20)};
    default:
        return {};
    }
}

QList<TDbfIndexDef> TPhoneBook::IndexesOf(TTableId table) {
    auto d = [](const char* name, const char* field) {
        return TDbfIndexDef{QLatin1String(name), QLatin1String(field)};
    };
    switch (table) {
    case TableFirms:
        return {d("NAME", "XNAME"), d("ICO", "ICO"), d("DIC", "DIC"), d("ADD_CITY", "XADD_CITY"),
                d("ADD_ZIP", "ADD_ZIP")};
    case TableRepres:
        return {d("ID", "ID"), d("SURNAME", "XSURNAME"), d("NAME", "XNAME")};
    case TableContacts:
        return {d("SUBJECT", "XSUBJECT"), d("DATUM", "DATUM")};
    case TableNums:
        return {d("NUM", "NUM")};
    default:
        return {};
    }
}

QString TPhoneBook::ResolveFolder(const QString& dataFolder, const QString& home) {
    QString folder = home.startsWith(u'/') ? home : dataFolder + home;
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

QString TPhoneBook::MakeFolders(const QString& dataFolder, const QString& home) {
    const QString folder = ResolveFolder(dataFolder, home);
    QDir().mkpath(folder);
    QDir().mkpath(CfgsFolder(dataFolder));
    return folder;
}

TPhoneBook::TPhoneBook() : SortKey([](const QString& text) { return text; }) {}

TPhoneBook::~TPhoneBook() {
    CloseTables();
}

bool TPhoneBook::OpenOne(TTableId id, QString* error) {
    bool exists = false;
    const QString path = FindFile(folder_, FileName(id), &exists);
    if (!exists && !TDbfTable::Create(path, FieldsOf(id), error)) return false;
    if (!tables_[id].Open(path, error)) return false;
    for (const TDbfField& need : FieldsOf(id)) {
        const int f = tables_[id].FieldIndex(need.name);
        if (f < 0 || TypeClass(tables_[id].Fields()[f].type) != TypeClass(need.type)) {
            *error = QStringLiteral("the field %1 is missing or of another type").arg(need.name);
            tables_[id].Close();
            return false;
        }
    }
    return true;
}

bool TPhoneBook::OpenTables(const QString& folder) {
    CloseTables();
    openError_.clear();
    folder_ = folder.endsWith(u'/') ? folder : folder + u'/';
    if (!QDir().mkpath(folder_)) {
        openError_ = QStringLiteral("The phone book folder %1 cannot be created.")
                         .arg(QDir::toNativeSeparators(folder_));
        return false;
    }
    // Existing tables first: when one of them cannot be read, nothing is created.
    bool exists[TableCount];
    for (int i = 0; i < TableCount; ++i)
        FindFile(folder_, FileName(TTableId(i)), &exists[i]);
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < TableCount; ++i) {
            if (exists[i] != (pass == 0)) continue;
            QString error;
            if (!OpenOne(TTableId(i), &error)) {
                bool found = false;
                const QString path = FindFile(folder_, FileName(TTableId(i)), &found);
                openError_ = QStringLiteral("The phone book file %1 could not be opened: %2. "
                                            "The phone book stays closed and the file was left as it is.")
                                 .arg(QDir::toNativeSeparators(path), error);
                CloseTables();
                return false;
            }
        }
    }
    for (int i = 0; i < TableCount; ++i)
        sets_[i].Attach(&tables_[i], IndexesOf(TTableId(i)));
    Nums().SetIndexName(QStringLiteral("NUM"));
    open_ = true;
    ComputeNextIds();
    Firms().First();
    return true;
}

void TPhoneBook::CloseTables() {
    for (int i = 0; i < TableCount; ++i) {
        sets_[i].Detach();
        tables_[i].Close();
    }
    numberIndex_.Clear();
    idGeneration_[0] = idGeneration_[1] = ~quint64(0);
    open_ = false;
}

void TPhoneBook::ComputeNextIds() {
    if (!open_) return;
    for (TTableId id : {TableFirms, TableRepres}) {
        const TDbfTable& t = tables_[id];
        const int f = t.FieldIndex(u"ID");
        double highest = 0;
        for (int rec = 0; rec < t.Count(); ++rec)
            if (!t.IsDeleted(rec)) highest = qMax(highest, t.Number(rec, f));
        const int next = highest < 2147483647.0 ? int(highest) + 1 : 2147483647;
        (id == TableFirms ? NextFirmId : NextRepreId) = next;
    }
}

int TPhoneBook::FindById(TTableId id, int value) const {
    const int slot = id == TableFirms ? 0 : 1;
    const TDbfTable& t = tables_[id];
    if (!t.IsOpen()) return -1;
    if (idGeneration_[slot] != t.Generation()) {
        QHash<int, int>& index = idIndex_[slot];
        index.clear();
        const int f = t.FieldIndex(u"ID");
        for (int rec = t.Count() - 1; rec >= 0; --rec)
            if (!t.IsDeleted(rec)) {
                const QVariant v = t.Value(rec, f);
                if (v.isValid()) index.insert(int(v.toDouble()), rec);
            }
        idGeneration_[slot] = t.Generation();
    }
    return idIndex_[slot].value(value, -1);
}

QString TPhoneBook::FirmName(int firmId) const {
    const int rec = FindById(TableFirms, firmId);
    return rec < 0 ? QString() : tables_[TableFirms].Text(rec, tables_[TableFirms].FieldIndex(u"NAME"));
}

QString TPhoneBook::RepreSurname(int repreId) const {
    const int rec = FindById(TableRepres, repreId);
    return rec < 0 ? QString() : tables_[TableRepres].Text(rec, tables_[TableRepres].FieldIndex(u"SURNAME"));
}

QString TPhoneBook::TypeText(const QString& type) {
    if (type == u"T") return Text(2000);
    if (type == u"M") return Text(2003);
    if (type == u"F") return Text(2001);
    if (type == u"L") return Text(2002);
    return QString();
}

QString TPhoneBook::SexText(bool male) {
    return Text(male ? 2010 : 2011);
}

QString TPhoneBook::LookupName(const QString& number, const QString& defaultName, const QString& separator) {
    if (number.isEmpty()) return QString();
    if (!open_) return defaultName;
    // What another process wrote is seen within a moment; checking the files
    // on every call would cost more than the look-up itself.
    if (!reloadCheck_.isValid() || reloadCheck_.hasExpired(kReloadCheckMs)) {
        for (TTableId id : {TableNums, TableFirms, TableRepres})
            tables_[id].ReloadIfChanged();
        reloadCheck_.start();
    }
    const TDbfTable& nums = tables_[TableNums];
    numberIndex_.Update(nums);
    const int row = numberIndex_.FirstMatch(ToDialPrefix(number));
    if (row < 0) return defaultName;
    const int idf = int(nums.Number(row, nums.FieldIndex(u"IDF")));
    const int idr = int(nums.Number(row, nums.FieldIndex(u"IDR")));
    const int firm = FindById(TableFirms, idf);
    if (firm < 0) return defaultName;
    const TDbfTable& firms = tables_[TableFirms];
    const QString firmName = firms.Text(firm, firms.FieldIndex(u"NAME"));
    const int repre = idr == 0 ? -1 : FindById(TableRepres, idr);
    if (repre < 0) return firmName;
    const TDbfTable& r = tables_[TableRepres];
    auto field = [&](const char16_t* name) { return r.Text(repre, r.FieldIndex(name)); };
    QString text;
    const QString title = field(u"TITLE");
    if (Show.Title && !title.isEmpty()) {
        text += title;
        if (!title.endsWith(u'.')) text += u'.';
    }
    text += field(u"SURNAME");
    if (Show.FirstName) text += u' ' + field(u"NAME");
    if (Show.TitleAfter) text += u',' + field(u"TITUL");
    if (separator == u"(") return text + u'(' + firmName + u')';
    return text + separator + firmName;
}

QString TPhoneBook::Key(const QString& text) const {
    return SortKey ? SortKey(text) : text;
}

bool TPhoneBook::PostFirm(QString* error) {
    TDbfDataSet& ds = Firms();
    if (ds.State() == TDbfDataSet::TState::Browse || ds.State() == TDbfDataSet::TState::Inactive) return true;
    if (ds.IsNull(u"ID")) ds.SetValue(u"ID", NextFirmId++);
    ds.SetValue(u"XNAME", Key(ds.Text(u"NAME")));
    ds.SetValue(u"XADD_CITY", Key(ds.Text(u"ADD_CITY")));
    return ds.Post(error);
}

bool TPhoneBook::PostRepre(int currentFirmId, QString* error) {
    TDbfDataSet& ds = Repres();
    if (ds.State() == TDbfDataSet::TState::Browse || ds.State() == TDbfDataSet::TState::Inactive) return true;
    if (ds.IsNull(u"ID")) {
        ds.SetValue(u"ID", NextRepreId++);
        ds.SetValue(u"IDF", currentFirmId);
    }
    ds.SetValue(u"XSURNAME", Key(ds.Text(u"SURNAME")));
    ds.SetValue(u"XNAME", Key(ds.Text(u"NAME")));
    return ds.Post(error);
}

bool TPhoneBook::PostNum(bool firmMode, int currentFirmId, int currentRepreId, QString* error) {
    TDbfDataSet& ds = Nums();
    if (ds.State() == TDbfDataSet::TState::Browse || ds.State() == TDbfDataSet::TState::Inactive) return true;
    if (ds.IsNull(u"IDR")) {
        ds.SetValue(u"IDF", currentFirmId);
        ds.SetValue(u"IDR", firmMode ? 0 : currentRepreId);
    }
    return ds.Post(error);
}

bool TPhoneBook::PostContact(bool firmMode, int currentFirmId, int currentRepreId, QString* error) {
    TDbfDataSet& ds = Contacts();
    if (ds.State() == TDbfDataSet::TState::Browse || ds.State() == TDbfDataSet::TState::Inactive) return true;
    if (ds.IsNull(u"IDR")) {
        ds.SetValue(u"DATUM", QDate::currentDate());
        ds.SetValue(u"IDF", currentFirmId);
        ds.SetValue(u"IDR", firmMode ? 0 : currentRepreId);
    }
    ds.SetValue(u"XSUBJECT", Key(ds.Text(u"SUBJECT")));
    return ds.Post(error);
}

bool TPhoneBook::DeleteWhere(TTableId id, int firmId, int repreId, QString* error) {
    TDbfTable& t = tables_[id];
    const int idf = t.FieldIndex(u"IDF");
    const int idr = t.FieldIndex(u"IDR");
    for (int rec = 0; rec < t.Count(); ++rec) {
        if (t.IsDeleted(rec) || int(t.Number(rec, idf)) != firmId) continue;
        if (repreId >= 0 && (idr < 0 || int(t.Number(rec, idr)) != repreId)) continue;
        if (!t.SetDeleted(rec, true, error)) return false;
    }
    return true;
}

bool TPhoneBook::DeleteFirm(QString* error) {
    if (!open_ || Firms().IsEmpty()) return false;
    const int id = Firms().Int(u"ID");
    for (TTableId t : {TableRepres, TableNums, TableContacts})
        if (!DeleteWhere(t, id, -1, error)) return false;
    return Firms().Delete(error);
}

bool TPhoneBook::DeleteRepre(QString* error) {
    if (!open_ || Repres().IsEmpty()) return false;
    const int id = Repres().Int(u"ID");
    const int idf = Repres().Int(u"IDF");
    for (TTableId t : {TableNums, TableContacts})
        if (!DeleteWhere(t, idf, id, error)) return false;
    return Repres().Delete(error);
}

bool TPhoneBook::Reindex(QString* error) {
    if (!open_) return false;
    struct TKeyPair {
        const char16_t* key;
        const char16_t* source;
    };
    const QList<QPair<TTableId, QList<TKeyPair>>> jobs = {
        {TableFirms, {{u"XNAME", u"NAME"}, {u"XADD_CITY", u"ADD_CITY"}}},
        {TableRepres, {{u"XNAME", u"NAME"}, {u"XSURNAME", u"SURNAME"}}},
        {TableContacts, {{u"XSUBJECT", u"SUBJECT"}}},
    };
    for (const auto& job : jobs) {
        TDbfTable& t = tables_[job.first];
        for (int rec = 0; rec < t.Count(); ++rec) {
            if (t.IsDeleted(rec)) continue;
            TDbfRecordBuffer buffer = t.Record(rec);
            for (const TKeyPair& k : job.second)
                t.SetBufferValue(buffer, t.FieldIndex(k.key), Key(t.Text(rec, t.FieldIndex(k.source))));
            if (buffer.bytes != t.Record(rec).bytes && !t.Update(rec, buffer, error)) return false;
        }
    }
    Firms().First();
    Repres().First();
    return true;
}
