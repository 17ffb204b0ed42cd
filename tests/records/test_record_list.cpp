#include "records/list_filter.h"
#include "records/record_list.h"
#include "sim/sim_session.h"

#include "record_filter.h"

#include <QSignalSpy>

// The record lists read through the model: requests against the stand-in
// exchange, the changes it announces, the cache, and the filter texts.
class TestRecordList : public QObject {
    Q_OBJECT

    // A list of one kind on a raw session of the demo exchange; what it
    // sends is kept, and the answers are handed to it as they come.
    struct TFixture {
        TDemoExchange pbx;
        TSimSession* session = nullptr;
        QByteArrayList sent;
        std::unique_ptr<TRecordList> list;
        qsizetype read = 0;
        int answers = 0;

        bool Start(int history23, const QByteArray& ver = "2.10") {
            if (!pbx.Load()) return false;
            pbx.sim->Scenario.Ver = ver;
            if (!pbx.Listen()) return false;
            if (history23 > 0) pbx.sim->Command(QStringLiteral("history 23 %1").arg(history23));
            session = pbx.Open("21");
            if (!session) return false;
            list = std::make_unique<TRecordList>(TRecordList::Hist, [this](const TListRequest& r) {
                sent << ListRequestText(r);
                session->socket.write(sent.last());
            });
            list->SetHandle(session->handle.toInt());
            list->SetColumns({"RecNo", "Line"});
            return true;
        }
        int Asked() const {
            int n = 0;
            for (const QByteArray& r : sent)
                n += Veld::GetAttributeView(r, "Act") != "CHG";
            return n;
        }
        // Hands over every answer until each request has had its own.
        bool Pump() {
            return QTest::qWaitFor(
                [this] {
                    for (qsizetype end; (end = session->in.indexOf('>', read)) >= 0; read = end + 1) {
                        const QByteArray unit = session->in.mid(read, end + 1 - read);
                        if (Veld::GetAttributeView(unit, "Type") != "HIST") continue;
                        if (Veld::GetAttributeView(unit, "Act") != "CHG") ++answers;
                        list->ProcessListAnswer(unit);
                    }
                    return answers == Asked();
                },
                5000);
        }
        QByteArrayList RecNosSent(qsizetype from = 0) const {
            QByteArrayList out;
            for (qsizetype i = from; i < sent.size(); ++i)
                if (Veld::GetAttributeView(sent[i], "Act") == "REC")
                    out << Veld::GetAttribute(sent[i], "RecNo");
            return out;
        }
    };

    static QByteArrayList Range(int from, int to) {
        QByteArrayList out;
        for (int n = from; from <= to ? n <= to : n >= to; n += from <= to ? 1 : -1)
            out << QByteArray::number(n);
        return out;
    }
    static QByteArray Answer(const QByteArray& act, const QByteArray& attributes) {
        return "<ans Type=\"HIST\" Act=\"" + act + "\" " + attributes + " />";
    }
    // A list fed by hand with a selection of `count` records.
    static std::unique_ptr<TRecordList> Offline(int count, bool lastTop, QByteArrayList* sent = nullptr) {
        auto list = std::make_unique<TRecordList>(TRecordList::Hist, [sent](const TListRequest& r) {
            if (sent) *sent << ListRequestText(r);
        });
        list->SetColumns({"RecNo"});
        list->SetLastTop(lastTop);
        list->RequestSelection({});
        list->ProcessListAnswer(Answer("SET", "RecordCount=\"" + QByteArray::number(count) + "\""));
        return list;
    }
    static void Feed(TRecordList& list, int recNo) {
        list.ProcessListAnswer(Answer("REC", "RecNo=\"" + QByteArray::number(recNo) + "\" Line=\"21\""));
    }

private slots:
    // One REC per shown row whose record is neither held nor on its way; the
    // rows show the records of their numbers in either direction.
    void requests_data() {
        QTest::addColumn<bool>("lastTop");
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("empty");           // a selection of nothing
        QTest::addColumn<QByteArrayList>("first"); // asked for rows 0..9
        QTest::addColumn<QByteArrayList>("then");  // asked for rows 5..14 after the answers
        QTest::newRow("oldest first") << false << 100 << false << Range(1, 10) << Range(11, 15);
        QTest::newRow("newest first") << true << 100 << false << Range(100, 91) << Range(90, 86);
        QTest::newRow("short list") << false << 3 << false << Range(1, 3) << QByteArrayList();
        QTest::newRow("nothing selected") << false << 100 << true << QByteArrayList() << QByteArrayList();
    }
    void requests() {
        QFETCH(bool, lastTop);
        QFETCH(int, records);
        QFETCH(bool, empty);
        QFETCH(QByteArrayList, first);
        QFETCH(QByteArrayList, then);
        TFixture f;
        QVERIFY(f.Start(records));
        f.list->SetLastTop(lastTop);
        TListFilter filter("2.10");
        QVERIFY(filter.Lines({"23"}));
        if (empty) QVERIFY(filter.Today(QDate(2001, 1, 1)));
        f.list->RequestSelection(filter.Text());
        // Filter and Order both go out, an empty order too.
        QCOMPARE(f.sent.first(), "<req Type=\"HIST\" Handle=\"" + f.session->handle +
                                     "\" Act=\"SET\" Filter=\"" + filter.Text() + "\" Order=\"\" />");
        QVERIFY(f.Pump());
        QCOMPARE(f.list->RecordCount(), empty ? 0 : records);
        QCOMPARE(f.list->rowCount(), empty ? 1 : records);

        f.list->ShowRows(0, 9);
        // Shown again before anything came back: nothing more.
        f.list->ShowRows(0, 9);
        QCOMPARE(f.RecNosSent(), first);
        QVERIFY(f.Pump());
        const qsizetype before = f.sent.size();
        f.list->ShowRows(5, 14);
        QCOMPARE(f.RecNosSent(before), then);
        QVERIFY(f.Pump());

        for (int row = 0; row < qMin(15, f.list->rowCount()); ++row) {
            const QModelIndex cell = f.list->index(row, 0);
            if (empty) {
                QCOMPARE(cell.data().toString(), QStringLiteral("-"));
                QCOMPARE(cell.data(TRecordList::StateRole).toInt(), int(TRecordList::NoData));
            } else {
                QCOMPARE(cell.data().toString(), QString::number(f.list->RecNoOfRow(row)));
                QCOMPARE(f.list->index(row, 1).data().toString(), QStringLiteral("23"));
            }
        }
    }

    // A REC asked for one selection never lands in the next one, and the
    // rows of the new selection wait for their own records.
    void staleRecordsAfterNewSelection() {
        TFixture f;
        QVERIFY(f.Start(90));
        TListFilter all("2.10");
        QVERIFY(all.Lines({"23"}));
        f.list->RequestSelection(all.Text());
        QVERIFY(f.Pump());
        f.list->ShowRows(0, 9);
        // The ten records are still on their way when the selection changes.
        TListFilter incoming("2.10");
        incoming.Incoming();
        QVERIFY(incoming.Lines({"23"}));
        f.list->RequestSelection(incoming.Text());
        QVERIFY(f.Pump());
        QCOMPARE(f.list->RecordCount(), 60); // IN and INN
        QCOMPARE(f.list->Cache().Size(), 0);
        for (int row = 0; row < 10; ++row) {
            QCOMPARE(f.list->index(row, 0).data(TRecordList::StateRole).toInt(), int(TRecordList::Waiting));
            QCOMPARE(f.list->index(row, 0).data().toString(), QString());
        }
        // Asked again, they come from the new selection.
        f.list->ShowRows(0, 9);
        QCOMPARE(f.RecNosSent().size(), 20);
        QVERIFY(f.Pump());
        QCOMPARE(f.list->Cache().Size(), 10);
        for (int row = 0; row < 10; ++row)
            QVERIFY(Veld::GetAttribute(f.list->CachedRecord(row + 1), "Way").startsWith("IN"));
    }

    // Two selections asked for in a row: the first answer describes a
    // selection already replaced, so it neither lays out rows nor makes the
    // view ask for its records; changes and records before the second answer
    // are of the old selection too.
    void replacedSelection() {
        QByteArrayList sent;
        auto list = Offline(10, false, &sent);
        list->ShowRows(0, 9);
        const qsizetype before = sent.size();
        list->RequestSelection("(WAY LIKE 'IN%')");
        list->RequestSelection("(NOT WAY LIKE 'IN%')");
        list->ProcessListAnswer(Answer("SET", "RecordCount=\"90\""));
        list->ProcessListAnswer(Answer("CHG", "RecordCount=\"91\""));
        Feed(*list, 3);
        QCOMPARE(list->RecordCount(), 10);
        list->ShowRows(0, 29);
        QCOMPARE(sent.size() - before, qsizetype(2)); // the two SETs only
        list->ProcessListAnswer(Answer("SET", "RecordCount=\"25\""));
        QCOMPARE(list->RecordCount(), 25);
        QCOMPARE(list->Cache().Size(), 0);
        QCOMPARE(list->CurrentRow(), 24);
        list->ShowRows(0, 29);
        QCOMPARE(sent.size() - before, qsizetype(2 + 25));
    }

    // Answers that name no row of the selection, or carry no number, change nothing.
    void badAnswers_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("count"); // the records of the selection afterwards
        QTest::newRow("record 0") << Answer("REC", "RecNo=\"0\"") << 10;
        QTest::newRow("past the end") << Answer("REC", "RecNo=\"11\"") << 10;
        QTest::newRow("negative") << Answer("REC", "RecNo=\"-3\"") << 10;
        QTest::newRow("not a number") << Answer("REC", "RecNo=\"x1\"") << 10;
        QTest::newRow("no number") << Answer("REC", "Line=\"21\"") << 10;
        QTest::newRow("count missing") << Answer("SET", "") << 0;
        QTest::newRow("count not a number") << Answer("SET", "RecordCount=\"many\"") << 0;
        QTest::newRow("change without count") << Answer("CHG", "") << 10;
        QTest::newRow("unknown act") << Answer("DEL", "RecNo=\"3\"") << 10;
    }
    void badAnswers() {
        QFETCH(QByteArray, answer);
        QFETCH(int, count);
        QByteArrayList sent;
        auto list = Offline(10, false, &sent);
        if (Veld::GetAttributeView(answer, "Act") == "SET") list->RequestSelection({});
        list->ProcessListAnswer(answer);
        QCOMPARE(list->RecordCount(), count);
        QCOMPARE(list->Cache().Size(), 0);
        QCOMPARE(list->rowCount(), qMax(count, 1));
        list->ShowRows(0, 20);
        const auto recs = std::count_if(sent.begin(), sent.end(),
                                        [](const QByteArray& r) { return r.contains("Act=\"REC\""); });
        QCOMPARE(int(recs), count);
    }

    // CHG: with the newest at the top every row keeps its record (the
    // selection too); with the newest at the bottom the selection follows
    // new records only from the last row. Held records stay held.
    void change_data() {
        QTest::addColumn<bool>("lastTop");
        QTest::addColumn<int>("selected"); // row
        QTest::addColumn<int>("count");    // after the CHG, from 10
        QTest::addColumn<int>("expected"); // selected row afterwards
        QTest::newRow("bottom, last row follows") << false << 9 << 12 << 11;
        QTest::newRow("bottom, other row stays") << false << 4 << 12 << 4;
        QTest::newRow("top, row 5 by one") << true << 4 << 11 << 5;
        QTest::newRow("top, row 5 by two") << true << 4 << 12 << 6;
        QTest::newRow("top, newest stays newest") << true << 0 << 12 << 0;
    }
    void change() {
        QFETCH(bool, lastTop);
        QFETCH(int, selected);
        QFETCH(int, count);
        QFETCH(int, expected);
        QByteArrayList sent;
        auto list = Offline(10, lastTop, &sent);
        list->ShowRows(0, 9);
        for (int n = 1; n <= 10; ++n)
            Feed(*list, n);
        list->SetCurrentRow(selected);
        const int recNo = list->RecNoOfRow(selected);
        QSignalSpy inserted(list.get(), &QAbstractItemModel::rowsInserted);
        list->ProcessListAnswer(Answer("CHG", "RecordCount=\"" + QByteArray::number(count) + "\""));
        QCOMPARE(list->rowCount(), count);
        QCOMPARE(list->CurrentRow(), expected);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted[0][1].toInt(), lastTop ? 0 : 10);
        QCOMPARE(inserted[0][2].toInt(), lastTop ? count - 11 : count - 1);
        QCOMPARE(list->Cache().Size(), 10);
        // The rows that were there show their records still.
        const int shift = lastTop ? count - 10 : 0;
        for (int row = 0; row < 10; ++row)
            QCOMPARE(list->index(row + shift, 0).data().toString(),
                     QString::number(list->RecNoOfRow(row + shift)));
        if (lastTop && selected != 0) QCOMPARE(list->RecNoOfRow(list->CurrentRow()), recNo);
        // The new rows are asked for when shown.
        const qsizetype before = sent.size();
        list->ShowRows(0, count - 1);
        QCOMPARE(sent.size() - before, qsizetype(count - 10));
    }

    // A list that shrinks under a scrolled view reads its selection again.
    void shrink() {
        QByteArrayList sent;
        auto list = Offline(50, false, &sent);
        list->ShowRows(40, 49);
        for (int n = 41; n <= 50; ++n)
            Feed(*list, n);
        list->SetCurrentRow(45);
        list->ProcessListAnswer(Answer("CHG", "RecordCount=\"20\""));
        QCOMPARE(list->rowCount(), 20);
        QCOMPARE(list->Cache().Size(), 0);
        QVERIFY(list->CurrentRow() < 20);
        QCOMPARE(list->index(45, 0).data(), QVariant());
        Feed(*list, 45); // answered from before: outside now
        QCOMPARE(list->Cache().Size(), 0);
    }

    // The cache drops the record that came first; it holds the kind's limit
    // and one more, or three screens when that is more, and never drops a
    // shown row.
    void eviction_data() {
        QTest::addColumn<int>("shown");  // rows 0.. shown, and their records first
        QTest::addColumn<int>("others"); // then records of rows not shown
        QTest::addColumn<int>("size");   // held afterwards
        QTest::newRow("limit and one") << 0 << 201 << 201;
        QTest::newRow("one more") << 0 << 202 << 201;
        QTest::newRow("tall view") << 100 << 300 << 300;
    }
    void eviction() {
        QFETCH(int, shown);
        QFETCH(int, others);
        QFETCH(int, size);
        auto list = Offline(1000, false);
        if (shown > 0) list->ShowRows(0, shown - 1);
        for (int n = 1; n <= shown; ++n)
            Feed(*list, n);
        QList<int> arrived;
        for (int n = 1000; n > 1000 - others; --n) {
            Feed(*list, n);
            arrived << n;
        }
        QCOMPARE(list->Cache().Size(), size);
        // The shown rows are all held though they came first.
        for (int n = 1; n <= shown; ++n)
            QVERIFY(!list->CachedRecord(n).isEmpty());
        // Of the others, the last to come are held, the first went.
        const int kept = size - shown;
        for (int i = 0; i < arrived.size(); ++i)
            QCOMPARE(list->CachedRecord(arrived[i]).isEmpty(), i < arrived.size() - kept);
    }

    // Filter texts in the form of each version, read back by the
    // exchange's parser; outside values cannot add clauses.
    void filters_data() {
        QTest::addColumn<QByteArray>("ver");
        QTest::addColumn<QByteArrayList>("clauses");
        QTest::addColumn<QByteArray>("text"); // "!": refused, nothing added
        const QByteArrayList none;
        QTest::newRow("v2 today") << QByteArray("2.10") << QByteArrayList{"today"}
                                  << QByteArray("DATUM='08/12/31'");
        QTest::newRow("v1 today") << QByteArray("1.40") << QByteArrayList{"today"}
                                  << QByteArray("DATUM='12/31/2008'");
        QTest::newRow("v2 week") << QByteArray("2.10") << QByteArrayList{"week"}
                                 << QByteArray("(DATUM BETWEEN '08/12/24' and '08/12/31')");
        QTest::newRow("v1 month") << QByteArray("1.40") << QByteArrayList{"month"}
                                  << QByteArray("(DATUM BETWEEN '12/1/2008' and '12/31/2008')");
        QTest::newRow("joined") << QByteArray("2.10") << QByteArrayList{"in", "line 21", "today"}
                                << QByteArray("(WAY LIKE 'IN%') and (LINE='21') and DATUM='08/12/31'");
        QTest::newRow("outgoing lines")
            << QByteArray("2.10") << QByteArrayList{"out", "line 21 22"}
            << QByteArray("(NOT WAY LIKE 'IN%') and ((LINE='21') or (LINE='22'))");
        QTest::newRow("inn") << QByteArray("1.40") << QByteArrayList{"inn"}
                             << QByteArray("(WAY LIKE 'INN%')");
        QTest::newRow("quote in a line")
            << QByteArray("2.10") << QByteArrayList{"line 21')_or_(LINE<>'"} << QByteArray("!");
        QTest::newRow("one bad line of two")
            << QByteArray("2.10") << QByteArrayList{"line 21 2x"} << QByteArray("!");
        QTest::newRow("no lines") << QByteArray("2.10") << QByteArrayList{"line"} << QByteArray("!");
        QTest::newRow("invalid date") << QByteArray("2.10") << QByteArrayList{"bad date"} << QByteArray("!");
    }
    void filters() {
        QFETCH(QByteArray, ver);
        QFETCH(QByteArrayList, clauses);
        QFETCH(QByteArray, text);
        const QDate today(2008, 12, 31);
        TListFilter filter(ver);
        bool ok = true;
        for (const QByteArray& c : clauses) {
            if (c == "today")
                ok &= filter.Today(today);
            else if (c == "week")
                ok &= filter.LastWeek(today);
            else if (c == "month")
                ok &= filter.LastMonth(today);
            else if (c == "in")
                filter.Incoming();
            else if (c == "out")
                filter.Outgoing();
            else if (c == "inn")
                filter.InnClass();
            else if (c == "bad date")
                ok &= filter.Today(QDate(2008, 2, 30));
            else if (c.startsWith("line")) {
                QByteArrayList lines = c.split(' ');
                lines.removeFirst();
                for (QByteArray& l : lines)
                    l.replace('_', ' ');
                ok &= filter.Lines(lines);
            }
        }
        if (text == "!") {
            QVERIFY(!ok);
            QCOMPARE(filter.Text(), QByteArray());
            return;
        }
        QVERIFY(ok);
        QCOMPARE(filter.Text(), text);
        TRecordFilter parsed;
        const bool two = TListFilter::IsVersionTwo(ver);
        QVERIFY2(parsed.Parse(filter.Text(), two,
                              [](const QByteArray& name) {
                                  return name == "WAY" ? 0 : name == "LINE" ? 1 : -1;
                              }),
                 qPrintable(parsed.Error));
        // The other version's exchange refuses dates in this form.
        if (text.contains("DATUM"))
            QVERIFY(!parsed.Parse(filter.Text(), !two, [](const QByteArray&) { return 0; }));
    }
};

QTEST_GUILESS_MAIN(TestRecordList)
#include "test_record_list.moc"
