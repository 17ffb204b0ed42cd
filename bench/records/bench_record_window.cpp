// A repaint of the history window over a million records, scrolled to
// places all over the list: the grid asks for the rows it shows, their
// records come, and the window is drawn, every cell through the window's
// rules with the Name column looked up by number. Against a plain table of
// the same rows' texts, of the same size and columns, drawn the same way
// (what any grid must at least do). Both sides must show the same texts.
#include "records/record_columns.h"
#include "records/record_list.h"
#include "records/record_window.h"
#include "records_ui/record_forms.h"
#include "support/widget_main.h"

#include "link/codec.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QHeaderView>
#include <QPixmap>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {
constexpr int kRecords = 1000000;

QByteArray Record(int recNo) {
    const QByteArray n = QByteArray::number(recNo);
    return "<ans Type=\"HIST\" Act=\"REC\" RecNo=\"" + n +
           "\" Date=\"25.12.26\" Time=\"10:30:05\" Line=\"21\" Id=\"" + n +
           "\" Way=\"IN\" SOO_Port=\"CO1\" SOO_Line=\"0601" + QByteArray::number(recNo % 997) +
           "\" Park=\"0\" RingTime=\"3\" CallTime=\"41\" />";
}

struct TWindow {
    TRecordList list{TRecordList::Hist, [this](const TListRequest& r) {
                         if (r.Value("Act") == "REC") asked << r.Value("RecNo").toInt();
                     }};
    TRecordWindow rules{list, QStringLiteral("21"), true, "1.0"};
    QHash<QString, QString> names; // the phone book's names, by number
    std::unique_ptr<TFHist> window;
    QList<int> asked;

    TWindow() {
        for (int i = 0; i < 997; i += 3)
            names.insert(QStringLiteral("0601%1").arg(i), QStringLiteral("Contact %1(Firm %1)").arg(i));
        rules.LookupName = [this](const QString& n) { return names.value(n); };
        rules.Configure({}, RecordColumns::Defaults(TRecordList::Hist, false));
        window = std::make_unique<TFHist>(rules, nullptr);
        window->resize(900, 600);
        window->show();
        rules.RequestSelection();
        list.ProcessListAnswer("<ans Type=\"HIST\" Act=\"SET\" RecordCount=\"" +
                               QByteArray::number(kRecords) + "\" />");
        QCoreApplication::processEvents();
    }
    // Scrolls to row `top`; the rows the grid then asks for arrive.
    void ScrollTo(int top) {
        window->StringGrid1->verticalScrollBar()->setValue(top);
        QCoreApplication::processEvents(); // the grid reports what it shows
        for (const int n : std::exchange(asked, {}))
            list.ProcessListAnswer(Record(n));
    }
};

// The plain table: the shown rows' texts as items, nothing asked, nothing looked up.
struct TPlain {
    QStandardItemModel model;
    QTableView view;
    void Fill(const TWindow& w) {
        const auto [first, last] = w.window->ShownRows();
        model.clear();
        model.setColumnCount(w.list.columnCount());
        for (int row = first; row <= last; ++row) {
            QList<QStandardItem*> items;
            for (int c = 0; c < w.list.columnCount(); ++c)
                items << new QStandardItem(w.list.index(row, c).data().toString());
            model.appendRow(items);
        }
        view.setModel(&model);
        const QTableView* grid = w.window->StringGrid1;
        view.verticalHeader()->hide();
        view.verticalHeader()->setDefaultSectionSize(grid->verticalHeader()->defaultSectionSize());
        for (int c = 0; c < w.list.columnCount(); ++c)
            view.horizontalHeader()->resizeSection(c, grid->horizontalHeader()->sectionSize(c));
        view.resize(grid->size());
        view.show();
        QCoreApplication::processEvents();
    }
    bool SameTexts(const TWindow& w) const {
        const int first = w.window->ShownRows().first;
        for (int row = 0; row < model.rowCount(); ++row) {
            // Every shown row holds its record: nothing drawn as waiting.
            if (w.list.index(first + row, 0).data(TRecordList::StateRole).toInt() != TRecordList::Shown)
                return false;
            for (int c = 0; c < model.columnCount(); ++c)
                if (model.index(row, c).data().toString() != w.list.index(first + row, c).data().toString())
                    return false;
        }
        return model.rowCount() > 0;
    }
};

double DrawMs(QWidget* viewport) {
    QElapsedTimer t;
    t.start();
    const QPixmap picture = viewport->grab();
    benchmark::DoNotOptimize(picture.cacheKey());
    return double(t.nsecsElapsed()) / 1e6;
}

void BM_HistoryRepaint(benchmark::State& state) {
    TWindow w;
    TPlain plain;
    std::vector<double> history, baseline;
    int place = 0;
    for (auto _ : state) {
        // Places spread over the whole list, the last screen among them.
        const int top = int((qint64(kRecords) * (place * 7919 % 101)) / 100);
        ++place;
        w.ScrollTo(top);
        plain.Fill(w);
        if (!plain.SameTexts(w)) return state.SkipWithError("the two tables show other texts");
        history.push_back(DrawMs(w.window->StringGrid1->viewport()));
        baseline.push_back(DrawMs(plain.view.viewport()));
    }
    std::sort(history.begin(), history.end());
    std::sort(baseline.begin(), baseline.end());
    const double h = history[history.size() / 2], b = baseline[baseline.size() / 2];
    state.counters["rows_shown"] = plain.model.rowCount();
    state.counters["history_median_ms"] = h;
    state.counters["history_max_ms"] = history.back();
    state.counters["plain_median_ms"] = b;
    state.counters["ratio"] = b > 0 ? h / b : 0;
}
BENCHMARK(BM_HistoryRepaint)->Iterations(200)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
