#include "link/codec.h"
#include "platform/ini_file.h"
#include "records/record_columns.h"
#include "records/record_list.h"
#include "records/record_window.h"
#include "support/test_home.h"

#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(TRecordList::TKind)
Q_DECLARE_METATYPE(TDirection)
Q_DECLARE_METATYPE(TDateRange)

// The record windows' rules without their widgets: the filters of the tool
// bar, the columns and their settings, the order by a header click, the
// number dialled back and the cell texts.
class TestRecordWindow : public QObject {
    Q_OBJECT

    // A window's rules over a list fed by hand; what the list sends is kept.
    struct TFixture {
        QByteArrayList sent;
        TRecordList list;
        TRecordWindow rules;
        TFixture(TRecordList::TKind kind, const QByteArray& version = "1.0")
            : list(kind, [this](const TListRequest& r) { sent << ListRequestText(r); }),
              rules(list, QStringLiteral("21"), true, version) {}
        void Configure(const TRecordWindowSettings& s = {}) {
            rules.Configure(s, RecordColumns::Defaults(list.Kind(), s.Wav));
        }
        // A selection of one record with the given attributes, shown as the current row.
        void OneRecord(const QByteArray& attributes) {
            const QByteArray type = TRecordList::TypeOf(list.Kind());
            list.RequestSelection({});
            list.ProcessListAnswer("<ans Type=\"" + type + "\" Act=\"SET\" RecordCount=\"1\" />");
            list.ProcessListAnswer("<ans Type=\"" + type + "\" Act=\"REC\" RecNo=\"1\" " + attributes +
                                   " />");
            list.SetCurrentRow(0);
        }
        QString Cell(const QByteArray& id) const {
            return list.index(0, rules.ColumnOf(QString::fromLatin1(id))).data().toString();
        }
    };

    static TRecordWindowSettings Settings(bool myShown, bool my, const QString& lines = {}) {
        TRecordWindowSettings s;
        s.MyShown = myShown;
        s.My = my;
        s.LinesFilter = lines;
        return s;
    }

private slots:
    void columns_data() {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QByteArray>("attribute");
        QTest::addColumn<QByteArray>("recordAttribute");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("caption");
        QTest::newRow("whole") << "RecNo,60,No" << QByteArray("RecNo") << QByteArray("RecNo") << 60 << "No";
        QTest::newRow("caption with a comma")
            << "Txt,322,Text, more" << QByteArray("Txt") << QByteArray("Txt") << 322 << "Text, more";
        QTest::newRow("no width") << "Line" << QByteArray("Line") << QByteArray("Line") << 60 << "";
        QTest::newRow("width not a number")
            << "Line,wide,Line" << QByteArray("Line") << QByteArray("Line") << 60 << "Line";
        QTest::newRow("one comma") << "Line,40" << QByteArray("Line") << QByteArray("Line") << 40 << "";
        QTest::newRow("phone book name") << "DBF:Nam:SOO_Line,100,Name" << QByteArray("DBF:Nam:SOO_Line")
                                         << QByteArray("SOO_Line") << 100 << "Name";
    }
    void columns() {
        QFETCH(QString, definition);
        QFETCH(QByteArray, attribute);
        QFETCH(QByteArray, recordAttribute);
        QFETCH(int, width);
        QFETCH(QString, caption);
        const TColumnDef c = TColumnDef::Parse(QStringLiteral("10201"), definition);
        QCOMPARE(c.Attribute, attribute);
        QCOMPARE(c.RecordAttribute(), recordAttribute);
        QCOMPARE(c.Width, width);
        QCOMPARE(c.Caption, caption);
        QCOMPARE(c.Tag(), 10201);
    }

    // A -List section replaces the whole list in its order; the history's
    // recordings column follows the recordings setting.
    void column_sections_data() {
        QTest::addColumn<TRecordList::TKind>("kind");
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("recordings");
        QTest::addColumn<QByteArrayList>("attributes");
        QTest::newRow("history defaults") << TRecordList::Hist << QByteArray() << false
                                          << QByteArrayList{"RecNo",    "Date",     "Time",
                                                            "Line",     "Id",       "Way",
                                                            "SOO_Port", "SOO_Line", "DBF:Nam:SOO_Line",
                                                            "Park",     "RingTime", "CallTime"};
        QTest::newRow("history defaults, recordings")
            << TRecordList::Hist << QByteArray() << true
            << QByteArrayList{"RecNo",    "Date",     "Time",
                              "Line",     "Id",       "Way",
                              "SOO_Port", "SOO_Line", "DBF:Nam:SOO_Line",
                              "Park",     "RingTime", "CallTime",
                              "Wav"};
        QTest::newRow("accounts, three lines")
            << TRecordList::Acc
            << QByteArray("[Acc-List]\n10406=Cid,100,Cid\n10400=RecNo,60,No\n10401=Date\n") << false
            << QByteArrayList{"Cid", "RecNo", "Date"};
        QTest::newRow("log defaults") << TRecordList::Log << QByteArray("[Hist-List]\n1=Txt\n") << false
                                      << QByteArrayList{"RecNo", "Date", "Time", "Txt"};
        QTest::newRow("recordings on, list without them")
            << TRecordList::Hist << QByteArray("[Hist-List]\n10200=RecNo,60,No\n") << true
            << QByteArrayList{"RecNo", "Wav"};
        QTest::newRow("recordings off, list with them")
            << TRecordList::Hist << QByteArray("[Hist-List]\n10212=Wav,30,Wav\n10200=RecNo,60,No\n") << false
            << QByteArrayList{"RecNo"};
    }
    void column_sections() {
        QFETCH(TRecordList::TKind, kind);
        QFETCH(QByteArray, ini);
        QFETCH(bool, recordings);
        QFETCH(QByteArrayList, attributes);
        TIniFile file(QStringLiteral("/nonexistent/lindar.ini"));
        file.LoadFromBytes(ini);
        QByteArrayList read;
        for (const TColumnDef& c : RecordColumns::Read(file, kind, recordings))
            read << c.Attribute;
        QCOMPARE(read, attributes);
    }

    void filters_data() {
        QTest::addColumn<TRecordList::TKind>("kind");
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<TRecordWindowSettings>("settings");
        QTest::addColumn<TDirection>("direction");
        QTest::addColumn<TDateRange>("dates");
        QTest::addColumn<QByteArray>("filter");
        const TRecordWindowSettings hidden = Settings(false, false, QStringLiteral("22"));
        const TRecordWindowSettings lines = Settings(true, false, QStringLiteral("21, 22,,23"));
        QTest::newRow("hidden own-line button stays down")
            << TRecordList::Hist << QByteArray("1.0") << hidden << TDirection::All << TDateRange::All
            << QByteArray("(LINE='21')");
        QTest::newRow("lines filter")
            << TRecordList::Hist << QByteArray("1.0") << lines << TDirection::All << TDateRange::All
            << QByteArray("((LINE='21') or (LINE='22') or (LINE='23'))");
        QTest::newRow("one line of the filter")
            << TRecordList::Hist << QByteArray("1.0") << Settings(true, false, QStringLiteral(" 21 "))
            << TDirection::All << TDateRange::All << QByteArray("(LINE='21')");
        QTest::newRow("own line ignores the lines filter")
            << TRecordList::Hist << QByteArray("1.0") << Settings(true, true, QStringLiteral("22,23"))
            << TDirection::All << TDateRange::All << QByteArray("(LINE='21')");
        QTest::newRow("a filter item that is no line stays out")
            << TRecordList::Hist << QByteArray("1.0")
            << Settings(true, false, QStringLiteral("22,21') or ('1'='1")) << TDirection::All
            << TDateRange::All << QByteArray("(LINE='22')");
        QTest::newRow("incoming today, version 2")
            << TRecordList::Hist << QByteArray("2.10") << hidden << TDirection::In << TDateRange::Day
            << QByteArray("(WAY LIKE 'IN%') and (LINE='21') and DATUM='08/12/31'");
        QTest::newRow("incoming today, version 1")
            << TRecordList::Hist << QByteArray("1.5") << hidden << TDirection::In << TDateRange::Day
            << QByteArray("(WAY LIKE 'IN%') and (LINE='21') and DATUM='12/31/2008'");
        QTest::newRow("outgoing last week")
            << TRecordList::Hist << QByteArray("2.0") << lines << TDirection::Out << TDateRange::Week
            << QByteArray("(NOT WAY LIKE 'IN%') and ((LINE='21') or (LINE='22') or (LINE='23')) and "
                          "(DATUM BETWEEN '08/12/24' and '08/12/31')");
        QTest::newRow("inn class last month")
            << TRecordList::Hist << QByteArray("1.0") << hidden << TDirection::Inn << TDateRange::Month
            << QByteArray(
                   "(WAY LIKE 'INN%') and (LINE='21') and (DATUM BETWEEN '12/1/2008' and '12/31/2008')");
        QTest::newRow("accounts, own line")
            << TRecordList::Acc << QByteArray("1.0") << Settings(false, true) << TDirection::In
            << TDateRange::Day << QByteArray("(LINE='21') and DATUM='12/31/2008'");
        QTest::newRow("accounts, own line off")
            << TRecordList::Acc << QByteArray("1.0") << Settings(false, false) << TDirection::All
            << TDateRange::Week << QByteArray("(DATUM BETWEEN '12/24/2008' and '12/31/2008')");
        QTest::newRow("log") << TRecordList::Log << QByteArray("2.1") << Settings(true, true, "21")
                             << TDirection::Out << TDateRange::Week
                             << QByteArray("(DATUM BETWEEN '08/12/24' and '08/12/31')");
        QTest::newRow("log, everything") << TRecordList::Log << QByteArray("2.1") << Settings(false, true)
                                         << TDirection::All << TDateRange::All << QByteArray();
    }
    void filters() {
        QFETCH(TRecordList::TKind, kind);
        QFETCH(QByteArray, version);
        QFETCH(TRecordWindowSettings, settings);
        QFETCH(TDirection, direction);
        QFETCH(TDateRange, dates);
        QFETCH(QByteArray, filter);
        TFixture f(kind, version);
        f.Configure(settings);
        f.rules.SetDirection(direction);
        f.rules.SetDates(dates);
        QCOMPARE(f.rules.Filter(QDate(2008, 12, 31)), filter);
        // Each button sends the selection again, with today's date.
        QVERIFY(!f.sent.isEmpty());
        QCOMPARE(Veld::GetAttributeView(f.sent.last(), "Act"), QByteArrayView("SET"));
        QCOMPARE(Veld::GetAttribute(f.sent.last(), "Filter"),
                 Veld::EncodeText(QString::fromLatin1(f.rules.Filter(QDate::currentDate()))));
    }

    // The own-line button: the accounts' can be switched off, a hidden one
    // cannot, the log has none.
    void own_line_switch_data() {
        QTest::addColumn<TRecordList::TKind>("kind");
        QTest::addColumn<bool>("myShown");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("offAfterClick");
        QTest::newRow("history hidden") << TRecordList::Hist << false << false << false;
        QTest::newRow("history shown") << TRecordList::Hist << true << true << true;
        QTest::newRow("accounts") << TRecordList::Acc << false << true << true;
        QTest::newRow("log") << TRecordList::Log << true << false << true;
    }
    void own_line_switch() {
        QFETCH(TRecordList::TKind, kind);
        QFETCH(bool, myShown);
        QFETCH(bool, shown);
        QFETCH(bool, offAfterClick);
        TFixture f(kind);
        f.Configure(Settings(myShown, true));
        QCOMPARE(f.rules.OwnLineButtonShown(), shown);
        f.rules.SetOwnLineOnly(false);
        QCOMPARE(!f.rules.OwnLineOnly(), offAfterClick);
        QCOMPARE(f.rules.Filter(QDate(2008, 12, 31)).contains("LINE"), !offAfterClick);
    }

    // A click on the port or number title orders by it and marks it alone;
    // any other title orders as the exchange keeps them. The mark never
    // reaches the settings.
    void header_order() {
        TFixture f(TRecordList::Hist);
        f.Configure();
        const int port = f.rules.ColumnOf(QStringLiteral("10206"));
        const int cid = f.rules.ColumnOf(QStringLiteral("10207"));
        const int name = f.rules.ColumnOf(QStringLiteral("10208"));
        f.rules.HeaderClicked(port);
        QCOMPARE(Veld::GetAttribute(f.sent.last(), "Order"), QByteArray("SOO_Port"));
        QCOMPARE(f.list.headerData(port, Qt::Horizontal).toString(), QString("Port ^"));
        f.rules.HeaderClicked(cid);
        f.rules.HeaderClicked(cid);
        QCOMPARE(Veld::GetAttribute(f.sent.last(), "Order"), QByteArray("SOO_Line"));
        QCOMPARE(f.list.headerData(port, Qt::Horizontal).toString(), QString("Port"));
        QCOMPARE(f.list.headerData(cid, Qt::Horizontal).toString(), QString("Cid ^"));
        // The name column shows the same number but is no order of the exchange's.
        QCOMPARE(f.list.headerData(name, Qt::Horizontal).toString(), QString("Name"));
        QTemporaryDir dir;
        {
            TIniFile ini(dir.filePath("lindar.ini"));
            f.rules.WriteSettings(ini);
            QCOMPARE(ini.ReadString("Hist-List", "10207", {}), QString("SOO_Line,100,Cid"));
            QVERIFY(!ini.ToBytes().contains("^"));
        }
        f.rules.HeaderClicked(name);
        QCOMPARE(Veld::GetAttribute(f.sent.last(), "Order"), QByteArray());
        QCOMPARE(f.list.headerData(cid, Qt::Horizontal).toString(), QString("Cid"));
        // The accounts have no order.
        TFixture acc(TRecordList::Acc);
        acc.Configure();
        const qsizetype before = acc.sent.size();
        acc.rules.HeaderClicked(acc.rules.ColumnOf(QStringLiteral("10406")));
        QCOMPARE(acc.sent.size(), before);
    }

    // Dialling back: the history's by the other party's port, the
    // accounts' by whether the number is one of the exchange's lines.
    void dial_kinds_data() {
        QTest::addColumn<TRecordList::TKind>("kind");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QChar>("dialKind");
        QTest::newRow("history, internal")
            << TRecordList::Hist << QByteArray("SOO_Port=\"IL2\" SOO_Line=\"22\"") << "22" << QChar('L');
        QTest::newRow("history, trunk")
            << TRecordList::Hist << QByteArray("SOO_Port=\"CO1\" SOO_Line=\"0601234567\"") << "0601234567"
            << QChar('T');
        QTest::newRow("history, no number")
            << TRecordList::Hist << QByteArray("SOO_Port=\"CO1\"") << "" << QChar('T');
        QTest::newRow("accounts, internal")
            << TRecordList::Acc << QByteArray("Cid=\"22\"") << "22" << QChar('L');
        QTest::newRow("accounts, outside")
            << TRecordList::Acc << QByteArray("Cid=\"0601234567\"") << "0601234567" << QChar('T');
        QTest::newRow("log") << TRecordList::Log << QByteArray("Txt=\"22\"") << "" << QChar('T');
    }
    void dial_kinds() {
        QFETCH(TRecordList::TKind, kind);
        QFETCH(QByteArray, record);
        QFETCH(QString, number);
        QFETCH(QChar, dialKind);
        TFixture f(kind);
        f.Configure();
        f.rules.IsInternalNumber = [](const QString& n) { return n == u"22"; };
        QCOMPARE(f.rules.SelectedNumber(), QString()); // nothing selected yet
        f.OneRecord(record);
        QCOMPARE(f.rules.SelectedNumber(), number);
        QCOMPARE(f.rules.SelectedKind(), dialKind);
    }

    // Without its number column there is nothing to dial.
    void dial_without_the_number_column() {
        TFixture f(TRecordList::Hist);
        f.rules.Configure({}, {TColumnDef::Parse("10200", "RecNo,60,No")});
        f.OneRecord("SOO_Port=\"IL2\" SOO_Line=\"22\"");
        QCOMPARE(f.rules.SelectedNumber(), QString());
    }

    void cell_texts_data() {
        QTest::addColumn<TRecordList::TKind>("kind");
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<bool>("phoneBook");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QByteArray>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("history date, version 2")
            << TRecordList::Hist << QByteArray("2.1") << false << QByteArray("Date=\"08.12.31\"")
            << QByteArray("10201") << "31.12.08";
        QTest::newRow("history date, version 1")
            << TRecordList::Hist << QByteArray("1.1") << false << QByteArray("Date=\"31.12.08\"")
            << QByteArray("10201") << "31.12.08";
        QTest::newRow("malformed date as it came")
            << TRecordList::Hist << QByteArray("2.1") << false << QByteArray("Date=\"8.12.31\"")
            << QByteArray("10201") << "8.12.31";
        QTest::newRow("accounts date, version 2")
            << TRecordList::Acc << QByteArray("2.1") << false << QByteArray("Date=\"08.12.31\"")
            << QByteArray("10401") << "31.12.08";
        QTest::newRow("log date, version 2")
            << TRecordList::Log << QByteArray("2.1") << false << QByteArray("Date=\"08.12.31\"")
            << QByteArray("10301") << "31.12.08";
        QTest::newRow("name from the phone book")
            << TRecordList::Hist << QByteArray("1.0") << true << QByteArray("SOO_Line=\"0601234567\"")
            << QByteArray("10208") << "Alice(Alpha)";
        QTest::newRow("number not in the phone book")
            << TRecordList::Hist << QByteArray("1.0") << true << QByteArray("SOO_Line=\"22\"")
            << QByteArray("10208") << "";
        QTest::newRow("no phone book: the number")
            << TRecordList::Hist << QByteArray("1.0") << false << QByteArray("SOO_Line=\"22\"")
            << QByteArray("10208") << "22";
        QTest::newRow("accounts name")
            << TRecordList::Acc << QByteArray("1.0") << true << QByteArray("Cid=\"0601234567\"")
            << QByteArray("10407") << "Alice(Alpha)";
        QTest::newRow("missing attribute")
            << TRecordList::Log << QByteArray("1.0") << false << QByteArray() << QByteArray("10303") << "";
    }
    void cell_texts() {
        QFETCH(TRecordList::TKind, kind);
        QFETCH(QByteArray, version);
        QFETCH(bool, phoneBook);
        QFETCH(QByteArray, record);
        QFETCH(QByteArray, column);
        QFETCH(QString, text);
        TFixture f(kind, version);
        f.Configure();
        if (phoneBook)
            f.rules.LookupName = [](const QString& n) {
                return n == u"0601234567" ? QStringLiteral("Alice(Alpha)") : QString();
            };
        f.OneRecord(record);
        QCOMPARE(f.Cell(column), text);
    }

    // A value the program finds for a held record: shown in its column,
    // replaced by the next one, kept as one attribute whatever it holds.
    void record_attribute() {
        TFixture f(TRecordList::Hist);
        TRecordWindowSettings s;
        s.Wav = true;
        f.Configure(s);
        f.OneRecord("SOO_Line=\"22\"");
        QVERIFY(f.list.SetRecordAttribute(1, "Wav", "a, b"));
        QCOMPARE(f.Cell("10212"), QString("a, b"));
        QVERIFY(f.list.SetRecordAttribute(1, "Wav", "c\" Line=\"99"));
        QCOMPARE(f.Cell("10212"), QString("c\" Line=\"99"));
        const QByteArray record = f.list.CachedRecord(1);
        QCOMPARE(record.count("Wav="), 1);
        QVERIFY(!record.contains("Line=\"99\""));
        QCOMPARE(f.Cell("10207"), QString("22"));
        QVERIFY(!f.list.SetRecordAttribute(2, "Wav", "x"));
    }

    // Recordings switched on and off: the column comes back with its width.
    void recordings_column() {
        TFixture f(TRecordList::Hist);
        f.Configure();
        QCOMPARE(f.rules.ColumnOf("10212"), -1);
        f.rules.SetRecordings(true);
        const int wav = f.rules.ColumnOf("10212");
        QCOMPARE(wav, f.list.columnCount() - 1);
        f.rules.SetWidth(wav, 140);
        f.rules.SetRecordings(false);
        QCOMPARE(f.list.columnCount(), 12);
        f.rules.SetRecordings(true);
        QCOMPARE(f.rules.Columns().last().Width, 140);
    }

    // What a window writes back on close, and what it never writes.
    void settings_round_trip() {
        QTemporaryDir dir;
        const QString file = dir.filePath("lindar.ini");
        {
            TIniFile ini(file);
            ini.LoadFromBytes(
                "[Hist]\nMy-shown=1\nMy=0\nIn=1\nMonth=1\nLinesFilter=22,23\nWav=1\nWavPath=rec\n");
            TFixture f(TRecordList::Hist);
            f.rules.ReadSettings(ini);
            QCOMPARE(f.rules.Direction(), TDirection::In);
            QCOMPARE(f.rules.Dates(), TDateRange::Month);
            QVERIFY(!f.rules.OwnLineOnly());
            f.rules.SetDirection(TDirection::Out);
            f.rules.SetDates(TDateRange::Day);
            f.rules.SetWidth(0, 77);
            f.rules.SetRecordings(false);
            // Written as the columns stand: the date before the number.
            f.rules.WriteSettings(ini, {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
            ini.UpdateFile();
        }
        TIniFile ini(file);
        QCOMPARE(ini.ReadString("Hist", "Out", {}), QString("1"));
        QCOMPARE(ini.ReadString("Hist", "In", {}), QString("0"));
        QCOMPARE(ini.ReadString("Hist", "Day", {}), QString("1"));
        QCOMPARE(ini.ReadString("Hist", "Month", {}), QString("0"));
        QCOMPARE(ini.ReadString("Hist", "My", {}), QString("0"));
        QCOMPARE(ini.ReadString("Hist", "LinesFilter", {}), QString("22,23"));
        // The recordings' keys are theirs: left as they were, even with recordings switched off here.
        QCOMPARE(ini.ReadString("Hist", "Wav", {}), QString("1"));
        QCOMPARE(ini.ReadString("Hist", "WavPath", {}), QString("rec"));
        QCOMPARE(ini.ReadSection("Hist-List").mid(0, 2), (QStringList{"10201", "10200"}));
        QCOMPARE(ini.ReadString("Hist-List", "10200", {}), QString("RecNo,77,No"));
    }

    void first_show_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("fit");
        QTest::addColumn<int>("top");
        QTest::newRow("longer than the view") << 100 << 10 << 90;
        QTest::newRow("shorter") << 3 << 10 << 0;
        QTest::newRow("exactly") << 10 << 10 << 0;
        QTest::newRow("no room") << 5 << 0 << 5;
    }
    void first_show() {
        QFETCH(int, rows);
        QFETCH(int, fit);
        QFETCH(int, top);
        QCOMPARE(TRecordWindow::FirstShowTopRow(rows, fit), top);
    }
};

QTEST_GUILESS_MAIN(TestRecordWindow)
#include "test_record_window.moc"
