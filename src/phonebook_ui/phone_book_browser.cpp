#include "phonebook_ui/phone_book_browser.h"

#include "phonebook_ui/dbf_table_model.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QRegularExpression>
#include <QThreadPool>

namespace {
using TId = TPhoneBook::TTableId;
} // namespace

TPhoneBookBrowser::TPhoneBookBrowser(TPhoneBook& book, QObject* parent) : QObject(parent), book_(book) {
    const TGridId grids[TPhoneBook::TableCount] = {TGridId::Firm, TGridId::Repre, TGridId::Contact,
                                                   TGridId::Num};
    for (int i = 0; i < TPhoneBook::TableCount; ++i)
        models_[i] = new TDbfTableModel(book_, grids[i], this);
    for (QTimer* t : {&TimerFirm, &TimerRepre})
        t->setInterval(100);
    connect(&TimerFirm, &QTimer::timeout, this, &TPhoneBookBrowser::TimerFirmTimer);
    connect(&TimerRepre, &QTimer::timeout, this, &TPhoneBookBrowser::TimerRepreTimer);
    stepTimer_.setSingleShot(true);
    stepTimer_.setInterval(0);
    connect(&stepTimer_, &QTimer::timeout, this, [this] {
        if (reindexing_)
            ReindexStep();
        else if (search_.active)
            SearchStep();
    });
}

TPhoneBookBrowser::~TPhoneBookBrowser() = default;

void TPhoneBookBrowser::Changed() {
    for (TDbfTableModel* m : models_)
        m->Refresh();
    emit ViewsChanged();
}

void TPhoneBookBrowser::TablesOpened() {
    FirmMode = true;
    FirmHold = true;
    CurrentFirmId = CurrentRepreId = 0;
    CurrentFirmName.clear();
    if (Open()) {
        book_.Firms().First();
        SelectFirm();
    }
    Changed();
    emit ButtonsChanged();
}

bool TPhoneBookBrowser::SelectFirm() {
    if (!Open()) return false;
    TDbfDataSet& firms = book_.Firms();
    if (firms.IsEmpty() || firms.IsNull(u"ID")) return false;
    FirmMode = true;
    CurrentFirmId = firms.Int(u"ID");
    CurrentRepreId = 0;
    CurrentFirmName = firms.Text(u"NAME");
    const QString filter = QStringLiteral("Idf=") + QString::number(CurrentFirmId);
    for (TDbfDataSet* ds : {&book_.Contacts(), &book_.Nums(), &book_.Repres()}) {
        ds->SetFilter(filter);
        ds->First();
    }
    RepreLocked = true;
    RepreMemoShown = false;
    Changed();
    emit SelectionChanged();
    return true;
}

bool TPhoneBookBrowser::SelectRepre() {
    CurrentRepreId = 0;
    if (FirmHold) return true;
    if (!Open()) return false;
    TDbfDataSet& repres = book_.Repres();
    if (repres.IsEmpty() || repres.IsNull(u"IDF")) return false;
    RepreMemoShown = true;
    FirmMode = false;
    CurrentFirmId = repres.Int(u"IDF");
    CurrentRepreId = repres.Int(u"ID");
    CurrentFirmName = book_.FirmName(CurrentFirmId);
    const QString filter = QStringLiteral("Idr=%1 AND Idf=%2").arg(CurrentRepreId).arg(CurrentFirmId);
    for (TDbfDataSet* ds : {&book_.Contacts(), &book_.Nums()}) {
        ds->SetFilter(filter);
        ds->First();
    }
    Changed();
    emit SelectionChanged();
    return true;
}

void TPhoneBookBrowser::FirmClicked(int row) {
    if (!Open()) return;
    if (row >= 0) book_.Firms().SetRecNo(row);
    TimerFirm.stop();
    FirmHold = true;
    SelectFirm();
}

void TPhoneBookBrowser::RepreClicked(int row) {
    if (!Open()) return;
    if (row >= 0) book_.Repres().SetRecNo(row);
    TimerRepre.stop();
    FirmHold = false;
    SelectRepre();
}

void TPhoneBookBrowser::MoveTo(TPhoneBook::TTableId table, int row) {
    if (!Open() || !book_.DataSet(table).SetRecNo(row)) return;
    if (table == TId::TableFirms) {
        firmTicks_ = 0;
        TimerFirm.start();
    } else if (table == TId::TableRepres) {
        repreTicks_ = 0;
        TimerRepre.start();
    }
    emit SelectionChanged();
}

void TPhoneBookBrowser::TimerFirmTimer() {
    if (++firmTicks_ < StayedTicks) return;
    TimerFirm.stop();
    FirmHold = true;
    SelectFirm();
}

void TPhoneBookBrowser::TimerRepreTimer() {
    if (++repreTicks_ < StayedTicks) return;
    TimerRepre.stop();
    SelectRepre();
}

void TPhoneBookBrowser::SetRepreLocked(bool down) {
    if (!Open()) return;
    if (down) {
        SelectFirm();
        return;
    }
    RepreLocked = false;
    book_.Repres().SetFilter(QString());
    SelectRepre();
    Changed();
}

bool TPhoneBookBrowser::BeginEdit(TPhoneBook::TTableId table, bool insert) {
    DialogCancelled = false;
    if (!Open()) return false;
    TDbfDataSet& ds = book_.DataSet(table);
    if (!insert) return !ds.IsEmpty() && ds.Edit();
    ds.Append();
    if (table == TId::TableRepres) ds.SetValue(u"MUZ", true);
    if (table == TId::TableContacts) ds.SetValue(u"CHECKED", false);
    return true;
}

bool TPhoneBookBrowser::EndEdit(TPhoneBook::TTableId table, bool ok, QString* error) {
    TDbfDataSet& ds = book_.DataSet(table);
    if (std::exchange(assigning_, false)) StayedTicks = savedStayedTicks_;
    if (!ok) {
        ds.Cancel();
        DialogCancelled = true;
        Changed();
        return false;
    }
    bool posted = false;
    switch (table) {
    case TId::TableFirms:
        posted = book_.PostFirm(error);
        break;
    case TId::TableRepres:
        posted = book_.PostRepre(CurrentFirmId, error);
        break;
    case TId::TableNums:
        posted = book_.PostNum(FirmMode, CurrentFirmId, CurrentRepreId, error);
        break;
    case TId::TableContacts:
        posted = book_.PostContact(FirmMode, CurrentFirmId, CurrentRepreId, error);
        break;
    default:
        break;
    }
    if (!posted) {
        // Nothing half written stays pending; the caller says why.
        ds.Cancel();
        DialogCancelled = true;
        Changed();
        return false;
    }
    if (table == TId::TableFirms) SelectFirm();
    if (table == TId::TableRepres) SelectRepre();
    Changed();
    emit ButtonsChanged();
    return true;
}

bool TPhoneBookBrowser::DeleteCurrent(TPhoneBook::TTableId table, QString* error) {
    if (!Open() || book_.DataSet(table).IsEmpty()) return false;
    bool done = false;
    switch (table) {
    case TId::TableFirms:
        done = book_.DeleteFirm(error);
        FirmClicked();
        break;
    case TId::TableRepres:
        done = book_.DeleteRepre(error);
        RepreClicked();
        break;
    default:
        done = book_.DataSet(table).Delete(error);
        break;
    }
    Changed();
    emit ButtonsChanged();
    return done;
}

void TPhoneBookBrowser::ToggleChecked() {
    TDbfDataSet& ds = book_.Contacts();
    if (!Open() || ds.IsEmpty()) return;
    ds.SetValue(u"CHECKED", !ds.Bool(u"CHECKED"));
    ds.Post();
    Changed();
}

QString TPhoneBookBrowser::CurrentNumber() const {
    const TDbfDataSet& nums = book_.Nums();
    return Open() && !nums.IsEmpty() ? nums.Text(u"NUM").trimmed() : QString();
}

QString TPhoneBookBrowser::CurrentDialNumber() const {
    QString number = CurrentNumber();
    number.remove(QRegularExpression(QStringLiteral("[\\s\\-./()]")));
    return number;
}

QChar TPhoneBookBrowser::CurrentKind() const {
    const QString type = Open() && !book_.Nums().IsEmpty() ? book_.Nums().Text(u"TYPE") : QString();
    return type.isEmpty() ? QChar() : type.at(0).toUpper();
}

bool TPhoneBookBrowser::LocateNumber(const QString& number) {
    if (number.isEmpty() || !Open()) return false;
    TDbfDataSet& nums = book_.Nums();
    const QString filter = nums.Filter();
    nums.SetFilter(QString());
    int rec = book_.NumberRecord(number, true);
    if (rec < 0 && nums.Locate({{QStringLiteral("NUM"), number}})) rec = nums.PhysicalRecord();
    if (rec < 0) {
        nums.SetFilter(filter); // a number not in the book changes nothing
        Changed();
        return false;
    }
    const TDbfTable& t = *nums.Table();
    const int idf = int(t.Number(rec, t.FieldIndex(u"IDF")));
    const int idr = int(t.Number(rec, t.FieldIndex(u"IDR")));
    TimerFirm.stop();
    TimerRepre.stop();
    const int firm = book_.RecordOfId(TId::TableFirms, idf);
    if (firm >= 0 && book_.Firms().GotoBookmark(firm)) {
        FirmHold = true;
        SelectFirm();
    }
    if (idr != 0) {
        const int repre = book_.RecordOfId(TId::TableRepres, idr);
        // The caller's representative is chosen as a click on it would.
        if (repre >= 0 && book_.Repres().GotoBookmark(repre)) {
            FirmHold = false;
            SelectRepre();
        }
    }
    if (!book_.Nums().GotoBookmark(rec)) {
        book_.Nums().SetFilter(QString());
        book_.Nums().GotoBookmark(rec);
    }
    LocatedPage = 0;
    Changed();
    emit SelectionChanged();
    return true;
}

bool TPhoneBookBrowser::BeginAssign(const QString& number, bool firmMode) {
    if (!Open() || book_.Firms().IsEmpty()) return false;
    DialogCancelled = false;
    FirmMode = firmMode;
    CurrentFirmId = book_.Firms().Int(u"ID");
    CurrentRepreId = firmMode || book_.Repres().IsEmpty() ? 0 : book_.Repres().Int(u"ID");
    if (!firmMode && CurrentRepreId == 0) return false;
    // No delayed selection moves the lower views while the number is edited.
    savedStayedTicks_ = StayedTicks;
    StayedTicks = 0x7FFF0000;
    assigning_ = true;
    TDbfDataSet& nums = book_.Nums();
    nums.Append();
    nums.SetValue(u"TYPE", QStringLiteral("T"));
    nums.SetValue(u"NUM", number);
    return true;
}

bool TPhoneBookBrowser::SortBy(TDbfTableModel* model, int column) {
    if (!Open() || !model || column < 0 || column >= model->Columns().size()) return false;
    TDbfDataSet& ds = model->DataSet();
    const QString field = model->Columns()[column].field;
    if (!ds.IndexNames().contains(field, Qt::CaseInsensitive)) return false;
    const TDbfTable& t = *ds.Table();
    const int f = t.FieldIndex(ds.IndexField(field));
    if (f < 0) return false;
    const TId table = TableOf(model->Grid());
    const quint64 ticket = ++sortTicket_;
    if (t.Fields()[f].type != 'C' || t.Count() < SortAsideFrom || ds.IndexName() == field.toUpper()) {
        ApplySort(table, field, nullptr);
        return true;
    }
    // A big table is sorted on a worker thread; the grid keeps its order until then.
    QPointer<TPhoneBookBrowser> self(this);
    QThreadPool::globalInstance()->start([self, ticket, table, field, job = TDbfDataSet::SortAside(t, f)] {
        std::shared_ptr<const TDbfDataSet::TPresorted> order = job();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, ticket, table, field, order] {
                if (self && ticket == self->sortTicket_) self->ApplySort(table, field, order);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void TPhoneBookBrowser::ApplySort(TPhoneBook::TTableId table, const QString& field,
                                  std::shared_ptr<const TDbfDataSet::TPresorted> order) {
    if (!Open()) return;
    TDbfDataSet& ds = book_.DataSet(table);
    if (order) ds.SetPresorted(std::move(order)); // used only while the table is as sorted
    if (!ds.SetIndexName(field)) return;
    for (TDbfTableModel* m : models_)
        if (&m->DataSet() == &ds) m->SetSortColumn(m->ColumnOf(field));
    Changed();
    emit Sorted(table);
}

bool TPhoneBookBrowser::Matches(TDbfTableModel* model, int rec) const {
    const bool firms = model->Grid() == TGridId::Firm;
    auto test = [this](QString candidate) {
        if (!search_.options.caseSensitive) candidate = candidate.toUpper();
        return candidate.contains(search_.needle);
    };
    if (search_.options.onlyInName) {
        const TDbfTable* t = model->DataSet().Table();
        return test(t->Text(rec, t->FieldIndex(firms ? u"NAME" : u"SURNAME")));
    }
    for (int c = 0; c < model->Columns().size(); ++c)
        if (test(model->SearchText(rec, c))) return true;
    return false;
}

void TPhoneBookBrowser::StartFind(bool firms, bool next) {
    stepTimer_.stop();
    search_ = TSearch();
    if (!Open()) {
        emit Found(firms, -1);
        return;
    }
    const TDbfDataSet& ds = firms ? book_.Firms() : book_.Repres();
    search_.active = true;
    search_.firms = firms;
    search_.position = next ? ds.RecNo() + 1 : 0;
    search_.options = Find;
    search_.needle = Find.caseSensitive ? Find.text : Find.text.toUpper();
    SearchStep();
}

void TPhoneBookBrowser::SearchStep() {
    if (!search_.active || reindexing_) return;
    TDbfTableModel* model = models_[search_.firms ? TId::TableFirms : TId::TableRepres];
    TDbfDataSet& ds = model->DataSet();
    QElapsedTimer clock;
    clock.start();
    const int count = ds.RecordCount();
    for (; search_.position < count; ++search_.position) {
        if ((search_.position & 255) == 255 && clock.elapsed() >= kStepMs) {
            stepTimer_.start(); // on in the next turn of the event loop
            return;
        }
        if (Matches(model, ds.PhysicalAt(search_.position))) {
            search_.active = false;
            const int found = search_.position;
            MoveTo(search_.firms ? TId::TableFirms : TId::TableRepres, found);
            emit Found(search_.firms, found);
            return;
        }
    }
    search_.active = false;
    emit Found(search_.firms, -1);
}

int TPhoneBookBrowser::FindNow(bool firms, bool next) {
    int result = -1;
    const QMetaObject::Connection c =
        connect(this, &TPhoneBookBrowser::Found, this, [&result](bool, int position) { result = position; });
    StartFind(firms, next);
    while (search_.active) {
        stepTimer_.stop();
        SearchStep();
    }
    disconnect(c);
    return result;
}

void TPhoneBookBrowser::StartReindex() {
    if (!Open() || reindexing_) return;
    stepTimer_.stop();
    search_.active = false;
    reindexing_ = true;
    reindex_ = TPhoneBook::TReindexCursor();
    for (TDbfTableModel* m : models_)
        m->SetFrozen(true);
    emit ViewsChanged();
    stepTimer_.start();
}

void TPhoneBookBrowser::ReindexStep() {
    QString error;
    if (!book_.ReindexStep(reindex_, kStepMs, &error)) {
        stepTimer_.start();
        return;
    }
    reindexing_ = false;
    for (TDbfTableModel* m : models_)
        m->SetFrozen(false);
    book_.Firms().First();
    FirmHold = true;
    SelectFirm();
    Changed();
    emit ReindexFinished(error.isEmpty());
}

void TPhoneBookBrowser::SetLineRight(int handle, bool commandRight) {
    LineHandle = handle;
    CommandRight = commandRight;
    emit ButtonsChanged();
}

void TPhoneBookBrowser::NotifyCallState(const QString& state) {
    if (!CommandRight) return;
    DialEnabled = state.isEmpty() || state == u"PCK" || state == u"REL";
    emit ButtonsChanged();
}

QString TPhoneBookBrowser::HintForRight(const QString& hint, bool right, const QString& noRight) {
    const qsizetype cut = hint.indexOf(u'\n');
    const QString base = cut < 0 ? hint : hint.left(cut);
    return right ? base : base + u'\n' + noRight;
}
