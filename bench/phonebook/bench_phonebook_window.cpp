// The phone book window on 100,000 firms, 10,000 representatives, 100,000
// contacts and 1,000,000 numbers: opening it until the first paint, moving
// the selection, the delayed selection of a firm, sorting by an indexed
// column (sorted on a worker) and one keystroke of search as you type (the part the GUI thread
// spends before the next event). Sorting and searching are set against a
// baseline doing the same job on keys prepared beforehand, both checked to
// give the same answer. The 16 ms of a frame is the budget of every step.
#include "../support/phone_book_tables.h"
#include "../support/widget_main.h"
#include "phonebook/phone_book.h"
#include "phonebook_ui/dbf_form.h"
#include "phonebook_ui/dbf_grid.h"
#include "phonebook_ui/dbf_table_model.h"
#include "phonebook_ui/phone_book_browser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int kFirms = 100000, kRepres = 10000, kContacts = 100000, kNums = 1000000;

const char* const kWords[] = {"Alfa", "Bravo", "Delta", "Echo",   "Hotel",
                              "Kilo", "Lima",  "Oscar", "Sierra", "Tango"};
const char* const kCities[] = {"Praha", "Brno", "Ostrava", "Plzen", "Liberec", "Olomouc", "Zlin", "Kolin"};

struct TBigBook {
    QTemporaryDir dir;
    TPhoneBook book;
    TBigBook() {
        QRandomGenerator rng(7);
        const QString f = dir.path() + QStringLiteral("/");
        WriteTable(f + QStringLiteral("Firms.dbf"), TPhoneBook::TableFirms, kFirms,
                   [&](const TDbfTable& t, TDbfRecordBuffer& b, int i) {
                       const QString name = QStringLiteral("%1 %2 %3")
                                                .arg(QLatin1String(kWords[rng.bounded(10)]))
                                                .arg(QLatin1String(kWords[rng.bounded(10)]))
                                                .arg(i, 6, 10, QLatin1Char('0'));
                       const QString city = QLatin1String(kCities[rng.bounded(8)]);
                       Set(t, b, u"ID", i + 1);
                       Set(t, b, u"NAME", name);
                       Set(t, b, u"XNAME", name.toUpper());
                       Set(t, b, u"ADD_CITY", city);
                       Set(t, b, u"XADD_CITY", city.toUpper());
                       Set(t, b, u"ADD_STREET", QStringLiteral("Street %1").arg(i % 500));
                   });
        WriteTable(f + QStringLiteral("Repres.dbf"), TPhoneBook::TableRepres, kRepres,
                   [&](const TDbfTable& t, TDbfRecordBuffer& b, int i) {
                       Set(t, b, u"ID", i + 1);
                       Set(t, b, u"IDF", i * (kFirms / kRepres) + 1);
                       Set(t, b, u"SURNAME", QStringLiteral("Surname %1").arg(i));
                       Set(t, b, u"MUZ", i % 2 == 0);
                   });
        WriteTable(f + QStringLiteral("Contacts.dbf"), TPhoneBook::TableContacts, kContacts,
                   [&](const TDbfTable& t, TDbfRecordBuffer& b, int i) {
                       Set(t, b, u"IDF", i + 1);
                       Set(t, b, u"IDR", 0);
                       Set(t, b, u"SUBJECT", QStringLiteral("Subject %1").arg(i));
                   });
        WriteTable(f + QStringLiteral("Nums.dbf"), TPhoneBook::TableNums, kNums,
                   [&](const TDbfTable& t, TDbfRecordBuffer& b, int i) {
                       Set(t, b, u"IDF", i % kFirms + 1);
                       Set(t, b, u"IDR", 0);
                       Set(t, b, u"TYPE", QStringLiteral("T"));
                       Set(t, b, u"NUM", QString::number(600000000 + i));
                   });
        book.IndexInBackground = false;
        book.OpenTables(dir.path());
    }
};

TBigBook& Book() {
    static TBigBook book;
    return book;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct TFigures {
    double open = 0, move = 0, selectFirm = 0, sort = 0, sortTotal = 0, sortBase = 0, keystroke = 0,
           searchTotal = 0, searchBase = 0;
} figures;

// The tables are open (the program opens them at start, off the GUI
// thread); the window is made, selects the first firm and paints.
void BM_OpenWindow(benchmark::State& state) {
    TPhoneBook& book = Book().book;
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto browser = std::make_unique<TPhoneBookBrowser>(book);
        auto window = std::make_unique<TFDbf>(*browser, Book().dir.path() + QStringLiteral("/Cfgs/"));
        browser->TablesOpened();
        window->show();
        window->repaint();
        QApplication::processEvents();
        ms.push_back(t.nsecsElapsed() / 1e6);
        if (browser->CurrentFirmId != book.Firms().Int(u"ID")) state.SkipWithError("no firm selected");
    }
    figures.open = Median(ms);
    state.counters["ms"] = figures.open;
}

struct TWindow {
    std::unique_ptr<TPhoneBookBrowser> browser;
    std::unique_ptr<TFDbf> window;
    TWindow() {
        browser = std::make_unique<TPhoneBookBrowser>(Book().book);
        window = std::make_unique<TFDbf>(*browser, Book().dir.path() + QStringLiteral("/Cfgs/"));
        browser->TablesOpened();
        window->show();
        QApplication::processEvents();
    }
};

// One step of the cursor in the firm grid, repainted.
void BM_MoveSelection(benchmark::State& state) {
    TWindow w;
    TDBGridEx* grid = w.window->DBGridFirm;
    int row = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        row = (row + 7919) % kFirms;
        w.browser->MoveTo(TPhoneBook::TableFirms, row);
        grid->viewport()->repaint();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    figures.move = Median(ms);
    state.counters["ms"] = figures.move;
}

// The delayed selection's end: the lower views filtered to the firm.
void BM_SelectFirm(benchmark::State& state) {
    TWindow w;
    int row = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        row = (row + 7919) % kFirms;
        Book().book.Firms().SetRecNo(row);
        QElapsedTimer t;
        t.start();
        w.browser->SelectFirm();
        w.window->repaint();
        ms.push_back(t.nsecsElapsed() / 1e6);
        if (Book().book.Nums().RecordCount() != kNums / kFirms) state.SkipWithError("wrong numbers");
    }
    figures.selectFirm = Median(ms);
    state.counters["ms"] = figures.selectFirm;
}

// A click on an indexed title until the firms show in that order: the
// longest stall of the GUI thread on the way (the click, then taking in the
// order sorted on a worker and repainting) and the time to the new order.
void BM_SortIndexed(benchmark::State& state) {
    TWindow w;
    TDbfTableModel* model = w.browser->Model(TPhoneBook::TableFirms);
    const int columns[2] = {model->ColumnOf(QStringLiteral("NAME")),
                            model->ColumnOf(QStringLiteral("ADD_CITY"))};
    bool sorted = false;
    QObject::connect(w.browser.get(), &TPhoneBookBrowser::Sorted, [&sorted] { sorted = true; });
    int k = 0;
    std::vector<double> stalls, totals;
    for (auto _ : state) {
        sorted = false;
        QElapsedTimer t;
        t.start();
        if (!w.browser->SortBy(model, columns[k++ % 2])) state.SkipWithError("not sorted");
        double stall = t.nsecsElapsed() / 1e6;
        while (!sorted) {
            QElapsedTimer step;
            step.start();
            QApplication::processEvents();
            if (sorted) w.window->DBGridFirm->viewport()->repaint();
            stall = std::max(stall, step.nsecsElapsed() / 1e6);
        }
        stalls.push_back(stall);
        totals.push_back(t.nsecsElapsed() / 1e6);
        if (model->SortColumn() != columns[(k - 1) % 2]) state.SkipWithError("wrong column marked");
    }
    figures.sort = Median(stalls);
    figures.sortTotal = Median(totals);
    state.counters["stall_ms"] = figures.sort;
    state.counters["sorted_ms"] = figures.sortTotal;
}

// Baseline: the same order from keys copied out beforehand (a stable sort
// of byte views), checked against the data set's.
void BM_SortBaseline(benchmark::State& state) {
    TPhoneBook& book = Book().book;
    const TDbfTable& t = book.Table(TPhoneBook::TableFirms);
    const int field = t.FieldIndex(u"XNAME");
    std::vector<QByteArray> keys(size_t(t.Count()));
    for (int rec = 0; rec < t.Count(); ++rec)
        keys[size_t(rec)] = t.Raw(rec, field).toByteArray();
    std::vector<int> order;
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        order.resize(keys.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::stable_sort(order.begin(), order.end(),
                         [&keys](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    book.Firms().SetFilter(QString());
    book.Firms().SetIndexName(QStringLiteral("NAME"));
    for (int i = 0; i < kFirms; i += 997)
        if (book.Firms().PhysicalAt(i) != order[size_t(i)]) state.SkipWithError("orders differ");
    figures.sortBase = Median(ms);
    state.counters["ms"] = figures.sortBase;
}

// One keystroke in the find dialog: the search starts from the first firm
// and runs until its step ends; then until the answer (a name near the end).
void BM_SearchKeystroke(benchmark::State& state) {
    TWindow w;
    TPhoneBookBrowser& b = *w.browser;
    TPhoneBook& book = Book().book;
    book.Firms().SetIndexName(QString());
    const QString wanted = QStringLiteral("%1").arg(kFirms - 10, 6, 10, QLatin1Char('0'));
    std::vector<double> step, total;
    int found = -1;
    QObject::connect(&b, &TPhoneBookBrowser::Found, [&found](bool, int p) { found = p; });
    for (auto _ : state) {
        b.Find = {wanted, false, true};
        found = -2;
        QElapsedTimer t;
        t.start();
        b.StartFind(true, false);
        step.push_back(t.nsecsElapsed() / 1e6);
        while (found == -2)
            QApplication::processEvents();
        total.push_back(t.nsecsElapsed() / 1e6);
        if (found != kFirms - 10) state.SkipWithError("wrong firm found");
    }
    figures.keystroke = Median(step);
    figures.searchTotal = Median(total);
    state.counters["step_ms"] = figures.keystroke;
    state.counters["answer_ms"] = figures.searchTotal;
}

// Baseline: the same search over names decoded and upper-cased beforehand.
void BM_SearchBaseline(benchmark::State& state) {
    const TDbfTable& t = Book().book.Table(TPhoneBook::TableFirms);
    QStringList names;
    for (int rec = 0; rec < t.Count(); ++rec)
        names << t.Text(rec, t.FieldIndex(u"NAME")).toUpper();
    const QString wanted = QStringLiteral("%1").arg(kFirms - 10, 6, 10, QLatin1Char('0'));
    std::vector<double> ms;
    int found = -1;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        found = -1;
        for (int i = 0; i < names.size(); ++i)
            if (names[i].contains(wanted)) {
                found = i;
                break;
            }
        ms.push_back(timer.nsecsElapsed() / 1e6);
        if (found != kFirms - 10) state.SkipWithError("wrong firm found");
    }
    figures.searchBase = Median(ms);
    state.counters["ms"] = figures.searchBase;
}

BENCHMARK(BM_OpenWindow)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveSelection)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectFirm)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortIndexed)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortBaseline)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeystroke)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchBaseline)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const int rc = RunWidgetBenchmarks(argc, argv);
    std::printf(
        "\nPhone book window, %d firms and %d numbers (medians; budget 16 ms a step, 300 ms to open):\n",
        kFirms, kNums);
    std::printf("  open until painted      %8.1f ms\n", figures.open);
    std::printf("  move the firm cursor    %8.2f ms\n", figures.move);
    std::printf("  select a firm (delayed) %8.2f ms\n", figures.selectFirm);
    std::printf(
        "  sort by an index: stall %8.2f ms  (sorted after %.1f ms; %.2fx the prepared-key sort, %.2f ms)\n",
        figures.sort, figures.sortTotal, figures.sortBase > 0 ? figures.sortTotal / figures.sortBase : 0,
        figures.sortBase);
    std::printf(
        "  search keystroke step   %8.2f ms  (answer after %.1f ms; %.2fx the prepared scan, %.2f ms)\n",
        figures.keystroke, figures.searchTotal,
        figures.searchBase > 0 ? figures.searchTotal / figures.searchBase : 0, figures.searchBase);
    return rc;
}
