#include "link/codec.h"
#include "records/record_columns.h"
#include "records/record_list.h"
#include "records/record_window.h"
#include "records_ui/record_forms.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

// The record windows over a list fed by hand: what the grid asks for as it
// is shown and scrolled, the first show, the toggle groups, the header.
class TestRecordForms : public QObject {
    Q_OBJECT

    struct TFixture {
        QByteArrayList sent;
        TRecordList list;
        TRecordWindow rules;
        std::unique_ptr<TFHist> window;
        explicit TFixture(bool commandRight = true)
            : list(TRecordList::Hist, [this](const TListRequest& r) { sent << ListRequestText(r); }),
              rules(list, QStringLiteral("21"), commandRight, "2.1") {
            rules.Configure({}, RecordColumns::Defaults(TRecordList::Hist, false));
            window = std::make_unique<TFHist>(rules, nullptr);
            window->resize(700, 240);
        }
        void Select(int count) {
            rules.RequestSelection();
            list.ProcessListAnswer("<ans Type=\"HIST\" Act=\"SET\" RecordCount=\"" +
                                   QByteArray::number(count) + "\" />");
        }
        // Answers every REC asked so far.
        void Answer() {
            for (const QByteArray& r : std::as_const(sent))
                if (Veld::GetAttributeView(r, "Act") == "REC") {
                    const QByteArray n = Veld::GetAttribute(r, "RecNo");
                    list.ProcessListAnswer("<ans Type=\"HIST\" Act=\"REC\" RecNo=\"" + n +
                                           "\" SOO_Port=\"IL2\" SOO_Line=\"2" + n + "\" />");
                }
        }
        QList<int> Asked() const {
            QList<int> out;
            for (const QByteArray& r : sent)
                if (Veld::GetAttributeView(r, "Act") == "REC") out << Veld::GetAttribute(r, "RecNo").toInt();
            return out;
        }
        QToolButton* Button(const char* name) const {
            return window->findChild<QToolButton*>(QLatin1String(name));
        }
    };
    static QList<int> Range(int from, int to) {
        QList<int> out;
        for (int n = from; n <= to; ++n)
            out << n;
        return out;
    }

private slots:
    // The grid asks for the rows it shows, and for no others, as it is
    // shown and scrolled; the first show puts the last rows in view with the
    // last one selected.
    void shown_rows_are_asked_for() {
        TFixture f;
        f.Select(1000);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QTableView* grid = f.window->StringGrid1;
        QTRY_VERIFY(!f.Asked().isEmpty());
        const auto [first, last] = f.window->ShownRows();
        QCOMPARE(last, 999);
        QVERIFY(first > 900);
        QCOMPARE(f.Asked(), Range(first + 1, last + 1));
        QCOMPARE(grid->currentIndex().row(), 999);
        QCOMPARE(f.list.CurrentRow(), 999);
        f.Answer();
        QCOMPARE(grid->model()->index(999, f.rules.ColumnOf("10207")).data().toString(), QString("21000"));
        // To the top: only the rows now in view.
        f.sent.clear();
        grid->verticalScrollBar()->setValue(0);
        QTRY_VERIFY(!f.Asked().isEmpty());
        const auto [top, bottom] = f.window->ShownRows();
        QCOMPARE(top, 0);
        QCOMPARE(f.Asked(), Range(1, bottom + 1));
        // A taller window asks for the rows it came to show.
        f.Answer();
        f.sent.clear();
        f.window->resize(700, 480);
        QTRY_VERIFY(!f.Asked().isEmpty());
        QCOMPARE(f.Asked(), Range(bottom + 2, f.window->ShownRows().second + 1));
        // The rows held are shown; one on its way reads as waiting.
        QCOMPARE(grid->model()->index(0, 0).data(TRecordList::StateRole).toInt(), int(TRecordList::Shown));
        QCOMPARE(grid->model()->index(f.window->ShownRows().second, 0).data(TRecordList::StateRole).toInt(),
                 int(TRecordList::Waiting));
    }

    // A group has at most one button down; a button pressed again comes up.
    void toggle_groups() {
        TFixture f;
        f.window->show();
        QToolButton* day = f.Button("SpeedButtonDay");
        QToolButton* week = f.Button("SpeedButtonWeek");
        QToolButton* in = f.Button("SpeedButtonIn");
        QTest::mouseClick(day, Qt::LeftButton);
        QTest::mouseClick(week, Qt::LeftButton);
        QVERIFY(!day->isChecked() && week->isChecked());
        QCOMPARE(f.rules.Dates(), TDateRange::Week);
        QTest::mouseClick(in, Qt::LeftButton);
        QVERIFY(Veld::GetAttribute(f.sent.last(), "Filter")
                    .startsWith("(WAY LIKE 'IN%') and (LINE='21') and (DATUM"));
        QTest::mouseClick(f.Button("SpeedButtonInn"), Qt::LeftButton);
        QVERIFY(!in->isChecked());
        QCOMPARE(f.rules.Direction(), TDirection::Inn);
        QTest::mouseClick(week, Qt::LeftButton);
        QTest::mouseClick(f.Button("SpeedButtonInn"), Qt::LeftButton);
        QVERIFY(!week->isChecked());
        QCOMPARE(Veld::GetAttribute(f.sent.last(), "Filter"), QByteArray("(LINE='21')"));
        // The own-line button is hidden (and down) unless the settings show it.
        QVERIFY(!f.Button("SpeedButtonMy")->isVisible() && f.Button("SpeedButtonMy")->isChecked());
        // The recordings' place is there, hidden while recordings are off.
        QVERIFY(f.window->RecordingsArea && !f.window->RecordingsArea->isVisible());
        f.window->SetRecordings(true);
        QVERIFY(f.window->RecordingsArea->isVisible());
        QCOMPARE(f.rules.ColumnOf("10212"), f.list.columnCount() - 1);
    }

    // A click on a column title orders by it and marks the title.
    void header_click_orders() {
        TFixture f;
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QHeaderView* header = f.window->StringGrid1->horizontalHeader();
        const int port = f.rules.ColumnOf("10206");
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(port) + 4, header->height() / 2));
        QCOMPARE(Veld::GetAttribute(f.sent.last(), "Order"), QByteArray("SOO_Port"));
        QCOMPARE(header->model()->headerData(port, Qt::Horizontal).toString(), QString("Port ^"));
    }

    // Dialling back needs the command right and a row with a number.
    void dial_back_data() {
        QTest::addColumn<bool>("commandRight");
        QTest::addColumn<bool>("withRecord");
        QTest::addColumn<int>("dials");
        QTest::newRow("dials") << true << true << 1;
        QTest::newRow("no command right") << false << true << 0;
        QTest::newRow("no record yet") << true << false << 0;
    }
    void dial_back() {
        QFETCH(bool, commandRight);
        QFETCH(bool, withRecord);
        QFETCH(int, dials);
        TFixture f(commandRight);
        f.Select(3);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QTRY_VERIFY(!f.Asked().isEmpty());
        if (withRecord) f.Answer();
        QSignalSpy dialled(f.window.get(), &TFRecords::dialRequested);
        QToolButton* dial = f.Button("SpeedButtonDialFirm");
        QCOMPARE(dial->isEnabled(), commandRight);
        dial->click();
        QCOMPARE(dialled.size(), dials);
        if (dials) {
            QCOMPARE(dialled[0][0].toString(), QString("23"));
            QCOMPARE(dialled[0][1].value<QChar>(), QChar('L'));
        }
    }
};

QTEST_MAIN(TestRecordForms)
#include "test_record_forms.moc"
