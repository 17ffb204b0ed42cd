#include "phonebook/phone_book.h"

#include "phonebook/table_swap.h"

#include "common/helpers.h"
#include "common/texts.h"
#include "platform/folders.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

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

bool TPhoneBook::OpenOne(const QString& folder, TTableId id, TDbfTable& table, QString* error) {
    bool exists = false;
    const QString path = FindFile(folder, FileName(id), &exists);
    if (!exists && !TDbfTable::Create(path, FieldsOf(id), error)) return false;
    if (!table.Open(path, error)) return false;
    for (const TDbfField& need : FieldsOf(id)) {
        const int f = table.FieldIndex(need.name);
        if (f < 0 || TypeClass(table.Fields()[f].type) != TypeClass(need.type)) {
            *error = QStringLiteral("the field %1 is missing or of another type").arg(need.name);
            table.Close();
            return false;
        }
    }
    return true;
}

bool TPhoneBook::OpenFiles(const QString& folder, TDbfTable (&tables)[TableCount], QString* error) {
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("The phone book folder %1 cannot be created.")
                     .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // An import of another process is never met half done: it swaps under
    // this lock, and what a killed one left is completed first.
    PhoneBookSwap::TFolderLock lock(folder, PhoneBookSwap::TFolderLock::Exclusive, kSwapWaitMs);
    QString recovery;
    if (!lock.Held()) {
        *error = QStringLiteral("The phone book in %1 is being replaced by an import; try again.")
                     .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    if (!PhoneBookSwap::Recover(folder, &recovery)) {
        *error = QStringLiteral("The phone book in %1 cannot be opened: %2. Nothing was changed.")
                     .arg(QDir::toNativeSeparators(folder), recovery);
        return false;
    }
    // Existing tables first: when one of them cannot be read, nothing is created.
    bool exists[TableCount];
    for (int i = 0; i < TableCount; ++i)
        FindFile(folder, FileName(TTableId(i)), &exists[i]);
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < TableCount; ++i) {
            if (exists[i] != (pass == 0)) continue;
            QString why;
            if (!OpenOne(folder, TTableId(i), tables[i], &why)) {
                bool found = false;
                const QString path = FindFile(folder, FileName(TTableId(i)), &found);
                *error = QStringLiteral("The phone book file %1 could not be opened: %2. "
                                        "The phone book stays closed and the file was left as it is.")
                             .arg(QDir::toNativeSeparators(path), why);
                for (int k = 0; k < TableCount; ++k)
                    tables[k].Close();
                return false;
            }
        }
    }
    return true;
}

bool TPhoneBook::OpenTables(const QString& folder) {
    CloseTables();
    openError_.clear();
    folder_ = folder.endsWith(u'/') ? folder : folder + u'/';
    if (!OpenFiles(folder_, tables_, &openError_)) return false;
    TablesOpened();
    ComputeNextIds();
    return true;
}

void TPhoneBook::TablesOpened() {
    for (int i = 0; i < TableCount; ++i)
        sets_[i].Attach(&tables_[i], IndexesOf(TTableId(i)));
    tables_[TableNums].Written = [this](const TDbfTable::TWrite& w) { NumsWritten(w); };
    for (TTableId id : {TableFirms, TableRepres})
        tables_[id].Appending = [this, id](TDbfRecordBuffer& record) { AssignId(id, record); };
    Nums().SetIndexName(QStringLiteral("NUM"));
    open_ = true;
    Firms().First();
}

namespace {
// Tables opened on the worker thread, handed to the phone book's thread.
struct TOpenedAside {
    TDbfTable tables[TPhoneBook::TableCount];
    QString error;
    bool ok = false;
    int nextFirmId = 1, nextRepreId = 1;
};
} // namespace

void TPhoneBook::OpenTablesInBackground(const QString& folder) {
    CloseTables();
    openError_.clear();
    folder_ = folder.endsWith(u'/') ? folder : folder + u'/';
    const quint64 ticket = ++openTicket_;
    QPointer<TPhoneBook> self(this);
    QThreadPool::globalInstance()->start([self, ticket, folder = folder_] {
        auto opened = std::make_shared<TOpenedAside>();
        opened->ok = OpenFiles(folder, opened->tables, &opened->error);
        if (opened->ok) {
            opened->nextFirmId = NextId(opened->tables[TableFirms]);
            opened->nextRepreId = NextId(opened->tables[TableRepres]);
        }
        // The tables (and their descriptors) go to the phone book's thread,
        // which alone closes them: closing one drops the process's locks.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, ticket, opened = std::move(opened)] {
                if (!self || ticket != self->openTicket_) return;
                if (!opened->ok) {
                    self->openError_ = opened->error;
                    emit self->Opened(false);
                    return;
                }
                for (int i = 0; i < TableCount; ++i)
                    self->tables_[i].Swap(opened->tables[i]);
                self->NextFirmId = opened->nextFirmId;
                self->NextRepreId = opened->nextRepreId;
                self->TablesOpened();
                emit self->Opened(true);
                if (!self || !self->open_) return; // closed or gone in a slot
                self->StartIndexBuild();
                if (self->IndexReadyNow()) emit self->IndexReady();
            },
            Qt::QueuedConnection);
    });
}

void TPhoneBook::CloseTables() {
    ++openTicket_; // a background open still running is not wanted any more
    for (int i = 0; i < TableCount; ++i) {
        sets_[i].Detach();
        tables_[i].Close();
    }
    tables_[TableNums].Written = nullptr;
    tables_[TableFirms].Appending = tables_[TableRepres].Appending = nullptr;
    rereading_ = false;
    ++rereadTicket_;
    index_ = TNumberIndex();
    indexValid_ = building_ = false;
    ++buildTicket_; // a build still running is not wanted any more
    pending_.clear();
    idGeneration_[0] = idGeneration_[1] = ~quint64(0);
    open_ = false;
}

int TPhoneBook::NextId(const TDbfTable& t) {
    const int f = t.FieldIndex(u"ID");
    double highest = 0;
    for (int rec = 0; rec < t.Count(); ++rec)
        if (!t.IsDeleted(rec)) highest = qMax(highest, t.Number(rec, f));
    return highest < 2147483647.0 ? int(highest) + 1 : 2147483647;
}

void TPhoneBook::AssignId(TTableId id, TDbfRecordBuffer& record) {
    TDbfTable& t = tables_[id];
    const int f = t.FieldIndex(u"ID");
    if (t.BufferValue(record, f).isValid()) return; // given by the caller
    int& next = id == TableFirms ? NextFirmId : NextRepreId;
    // Another program on the same tables gave it out meanwhile: go past theirs.
    if (FindById(id, next) >= 0) next = qMax(next, NextId(t));
    t.SetBufferValue(record, f, next++);
}

void TPhoneBook::ComputeNextIds() {
    if (!open_) return;
    NextFirmId = NextId(tables_[TableFirms]);
    NextRepreId = NextId(tables_[TableRepres]);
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

int TPhoneBook::NumberRecord(const QString& number, bool scan) {
    if (number.isEmpty() || !open_) return -1;
    // What another process wrote is seen within a moment; checking the files
    // on every call would cost more than the look-up itself.
    if (!reloadCheck_.isValid() || reloadCheck_.hasExpired(kReloadCheckMs)) {
        // Not while another program swaps the tables: the next check rereads them.
        const PhoneBookSwap::TFolderLock lock(folder_, PhoneBookSwap::TFolderLock::Shared, 0);
        if (lock.Held() && !PhoneBookSwap::Pending(folder_))
            for (TTableId id : {TableNums, TableFirms, TableRepres}) {
                TDbfTable& t = tables_[id];
                // A big numbers table is read on the worker thread too.
                if (id == TableNums && IndexInBackground && t.Count() > kSyncIndexLimit && t.CanReadAside()) {
                    if (!rereading_ && t.ChangedOnDisk()) StartNumsReread();
                } else {
                    t.ReloadIfChanged();
                }
            }
        reloadCheck_.start();
    }
    const TDbfTable& nums = tables_[TableNums];
    const bool current = IndexReadyNow();
    if (!current && !(building_ && buildGeneration_ == nums.Generation())) StartIndexBuild();
    const QString normalised = NormalisedNumber(number);
    if (!IndexReadyNow() && scan) {
        const TNumberIndex::TSource layout = TNumberIndex::TSource::Of(nums);
        for (int rec = 0; rec < nums.Count(); ++rec)
            if (TNumberIndex::Matches(layout, nums.RecordView(rec), normalised)) return rec;
        return -1;
    }
    if (!indexValid_) return -1;
    const int row = index_.FirstMatch(normalised);
    if (row < 0 || row >= nums.Count()) return -1;
    // An index of older numbers serves until the new one is ready, for the
    // records that still hold what it says.
    if (!IndexReadyNow() &&
        !TNumberIndex::Matches(TNumberIndex::TSource::Of(nums), nums.RecordView(row), normalised))
        return -1;
    return row;
}

QString TPhoneBook::LookupName(const QString& number, const QString& defaultName, const QString& separator) {
    if (number.isEmpty()) return QString();
    if (!open_) return defaultName;
    const int row = NumberRecord(number);
    if (row < 0) return defaultName;
    const TDbfTable& nums = tables_[TableNums];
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
    const QString titleAfter = field(u"TITUL");
    if (Show.TitleAfter && !titleAfter.isEmpty()) text += u',' + titleAfter;
    if (separator == u"(") return text + u'(' + firmName + u')';
    return text + separator + firmName;
}

QString TPhoneBook::NormalisedNumber(const QString& number) {
    return TNumberIndex::Normalised(number);
}

QString TPhoneBook::Damage() const {
    QStringList damage;
    for (int i = 0; i < TableCount; ++i)
        if (!tables_[i].Damage().isEmpty()) damage << tables_[i].Damage();
    return damage.join(u' ');
}

void TPhoneBook::StartNumsReread() {
    rereading_ = true;
    const quint64 ticket = ++rereadTicket_;
    QPointer<TPhoneBook> self(this);
    QThreadPool::globalInstance()->start([self, ticket, path = tables_[TableNums].Path()] {
        TDbfTable::TAsideRead read = TDbfTable::ReadAside(path);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, ticket, read = std::move(read)]() mutable {
                if (self && ticket == self->rereadTicket_ && self->open_) {
                    self->rereading_ = false;
                    // Taken in only while the file is as read; else the next check reads again.
                    if (self->tables_[TableNums].Adopt(std::move(read))) self->StartIndexBuild();
                } else {
                    TDbfTable().Adopt(std::move(read)); // only closes its descriptor
                }
            },
            Qt::QueuedConnection);
    });
}

bool TPhoneBook::IndexReadyNow() const {
    return indexValid_ && indexGeneration_ == tables_[TableNums].Generation();
}

void TPhoneBook::StartIndexBuild() {
    const TDbfTable& nums = tables_[TableNums];
    TNumberIndex::TSource source = TNumberIndex::TSource::Of(nums);
    const quint64 ticket = ++buildTicket_;
    pending_.clear();
    if (!IndexInBackground || source.count <= kSyncIndexLimit) {
        building_ = false;
        index_ = TNumberIndex::Build(source);
        indexValid_ = true;
        indexGeneration_ = nums.Generation();
        ++indexBuilds_;
        return;
    }
    building_ = true;
    buildGeneration_ = nums.Generation();
    // The result comes back through the event loop of this object's thread;
    // a phone book closed or gone meanwhile no longer waits for that ticket.
    QPointer<TPhoneBook> self(this);
    QThreadPool::globalInstance()->start([self, ticket, source = std::move(source)]() mutable {
        TNumberIndex index = TNumberIndex::Build(source);
        source.data.clear();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, ticket, index = std::move(index)]() mutable {
                if (self) self->IndexBuilt(ticket, std::move(index));
            },
            Qt::QueuedConnection);
    });
}

void TPhoneBook::IndexBuilt(quint64 ticket, TNumberIndex index) {
    if (ticket != buildTicket_ || !building_) return;
    const TNumberIndex::TSource layout = TNumberIndex::TSource::Of(tables_[TableNums]);
    for (const TIndexDelta& d : pending_)
        index.Apply(layout, d.rec, d.before, d.after);
    pending_.clear();
    index_ = std::move(index);
    indexValid_ = true;
    indexGeneration_ = buildGeneration_;
    building_ = false;
    ++indexBuilds_;
    emit IndexReady();
}

void TPhoneBook::NumsWritten(const TDbfTable::TWrite& w) {
    const TDbfTable& nums = tables_[TableNums];
    if (indexValid_ && indexGeneration_ == w.generationBefore) {
        index_.Apply(TNumberIndex::TSource::Of(nums), w.rec, w.before, w.after);
        indexGeneration_ = nums.Generation();
    }
    if (building_ && buildGeneration_ == w.generationBefore) {
        pending_.push_back({w.rec, w.before.toByteArray(), w.after.toByteArray()});
        buildGeneration_ = nums.Generation();
    }
    // Many own writes since the last build: build anew, the old index serves meanwhile.
    if (IndexReadyNow() && !building_ && index_.OverlaySize() > kMaxIndexOverlay) StartIndexBuild();
}

QString TPhoneBook::Key(const QString& text) const {
    return SortKey ? SortKey(text) : text;
}

bool TPhoneBook::PostFirm(QString* error) {
    TDbfDataSet& ds = Firms();
    if (ds.State() == TDbfDataSet::TState::Browse || ds.State() == TDbfDataSet::TState::Inactive) return true;
    // A new firm gets its ID as it is written (AssignId).
    ds.SetValue(u"XNAME", Key(ds.Text(u"NAME")));
    ds.SetValue(u"XADD_CITY", Key(ds.Text(u"ADD_CITY")));
    return ds.Post(error);
}

bool TPhoneBook::PostRepre(int currentFirmId, QString* error) {
    TDbfDataSet& ds = Repres();
    if (ds.State() == TDbfDataSet::TState::Browse || ds.State() == TDbfDataSet::TState::Inactive) return true;
    // A new representative gets its ID as it is written (AssignId).
    if (ds.IsNull(u"ID")) ds.SetValue(u"IDF", currentFirmId);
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
    TReindexCursor cursor;
    QString why;
    while (!ReindexStep(cursor, 1000, &why)) {
    }
    if (error) *error = why;
    return why.isEmpty();
}

bool TPhoneBook::ReindexStep(TReindexCursor& cursor, int budgetMs, QString* error) {
    if (!open_) return true;
    struct TKeyPair {
        const char16_t* key;
        const char16_t* source;
    };
    struct TJob {
        TTableId table;
        QList<TKeyPair> keys;
    };
    static const TJob kJobs[] = {
        {TableFirms, {{u"XNAME", u"NAME"}, {u"XADD_CITY", u"ADD_CITY"}}},
        {TableRepres, {{u"XNAME", u"NAME"}, {u"XSURNAME", u"SURNAME"}}},
        {TableContacts, {{u"XSUBJECT", u"SUBJECT"}}},
    };
    QElapsedTimer clock;
    clock.start();
    int done = 0; // every step gets on by at least a few records
    for (; cursor.job < int(std::size(kJobs)); ++cursor.job, cursor.rec = 0) {
        const TJob& job = kJobs[cursor.job];
        TDbfTable& t = tables_[job.table];
        for (; cursor.rec < t.Count(); ++cursor.rec, ++done) {
            if (done > 0 && (done & 63) == 0 && clock.elapsed() >= budgetMs) return false;
            const int rec = cursor.rec;
            if (t.IsDeleted(rec)) continue;
            TDbfRecordBuffer buffer = t.Record(rec);
            const QByteArray before = buffer.bytes;
            for (const TKeyPair& k : job.keys)
                t.SetBufferValue(buffer, t.FieldIndex(k.key), Key(t.Text(rec, t.FieldIndex(k.source))));
            if (buffer.bytes != before && !t.Update(rec, buffer, error)) {
                cursor.job = int(std::size(kJobs));
                return true;
            }
        }
    }
    Firms().First();
    Repres().First();
    return true;
}
