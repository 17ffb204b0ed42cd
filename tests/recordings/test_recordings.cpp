// The recordings of calls without widgets: folders, index files, the scan
// off the GUI thread and the player's rules.
#include "platform/ini_file.h"
#include "record_lists.h"
#include "recorder.h"
#include "recordings/recording_index.h"
#include "recordings/recording_playlist.h"
#include "recordings/recording_scanner.h"
#include "recordings/recording_settings.h"
#include "support/test_home.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace RecordingIndex;

namespace {

TRecordingLayout Layout(const QString& folder, const QString& scheme) {
    TRecordingLayout l;
    l.WavFolder = l.TxtFolder = folder;
    l.RecYear = scheme != "none";
    l.RecWeek = scheme == "week";
    l.RecDay = scheme == "day";
    return l;
}

// A scanner over a temporary recordings folder without subfolders; each
// call of Scan waits until its results are in.
struct TScanFixture {
    QTemporaryDir dir;
    TRecordingScanner scanner;
    QSignalSpy found{&scanner, &TRecordingScanner::Found};
    TScanFixture() { scanner.SetLayout(Layout(dir.path() + "/", "none")); }
    QString Path(const QString& name) const { return dir.path() + "/" + name; }
    void Write(const QString& name, const QByteArray& bytes) const { QVERIFY(WriteFile(Path(name), bytes)); }
    bool Scan(const QList<TRecordingRow>& rows) {
        found.clear();
        QSignalSpy idle(&scanner, &TRecordingScanner::Idle);
        scanner.Scan(rows);
        return idle.wait(5000);
    }
    TRowRecordings FoundFor(qint64 recNo) const {
        for (const QList<QVariant>& args : found)
            if (args.at(0).toLongLong() == recNo) return args.at(1).value<TRowRecordings>();
        return {};
    }
};

const TRecordingRow kRow{7, "31.12.08", "14:05:09", "21"};
const QString kIndex = "081231_140509_21.txt";

} // namespace

class TestRecordings : public QObject {
    Q_OBJECT
private slots:
    void subfolder_by_layout_data() {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("expected");
        QTest::newRow("month") << "month" << QDate(2008, 12, 31) << "2008/12/";
        QTest::newRow("week, the 15th") << "week" << QDate(2008, 12, 15) << "2008/12/15_21/";
        QTest::newRow("week, the 21st") << "week" << QDate(2008, 12, 21) << "2008/12/15_21/";
        QTest::newRow("week, the 1st") << "week" << QDate(2009, 2, 1) << "2009/02/01_07/";
        QTest::newRow("week, the 8th") << "week" << QDate(2009, 2, 8) << "2009/02/08_14/";
        QTest::newRow("week, the 22nd of February") << "week" << QDate(2009, 2, 22) << "2009/02/22_31/";
        QTest::newRow("week, the 31st") << "week" << QDate(2008, 12, 31) << "2008/12/22_31/";
        QTest::newRow("day") << "day" << QDate(2008, 3, 5) << "2008/03/05/";
        QTest::newRow("no date subfolders, days asked") << "none-day" << QDate(2008, 3, 5) << "";
    }
    void subfolder_by_layout() {
        QFETCH(QString, scheme);
        QFETCH(QDate, date);
        QFETCH(QString, expected);
        TRecordingLayout l = Layout("/r/", scheme);
        if (scheme == "none-day") {
            l.RecYear = false;
            l.RecDay = true;
        }
        QCOMPARE(Subfolder(l, date), expected);
    }

    void date_of_row_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("yearFirst");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("day first") << "31.12.08" << false << QDate(2008, 12, 31);
        QTest::newRow("year first") << "08.12.31" << true << QDate(2008, 12, 31);
        QTest::newRow("four-digit year last") << "31.12.2008" << true << QDate(2008, 12, 31);
        QTest::newRow("four-digit year first") << "2008-12-31" << false << QDate(2008, 12, 31);
        QTest::newRow("blanks around") << " 05.03.08 " << false << QDate(2008, 3, 5);
        QTest::newRow("empty") << "" << false << QDate();
        QTest::newRow("no such day") << "31.02.08" << false << QDate();
        QTest::newRow("no date") << "31.12" << false << QDate();
    }
    void date_of_row() {
        QFETCH(QString, text);
        QFETCH(bool, yearFirst);
        QFETCH(QDate, expected);
        QCOMPARE(DateOf(text, yearFirst ? TDateForm::YearFirst : TDateForm::DayFirst), expected);
    }

    void index_file_name_data() {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a call") << "14:05:09"
                                << "21"
                                << "081231_140509_21.txt";
        QTest::newRow("texts with blanks") << " 14:05:09"
                                           << "21 "
                                           << "081231_140509_21.txt";
        QTest::newRow("no time") << "14:05"
                                 << "21"
                                 << "";
        QTest::newRow("line leaving the folder") << "14:05:09"
                                                 << "../21"
                                                 << "";
        QTest::newRow("line with a separator") << "14:05:09"
                                               << "2/1"
                                               << "";
        QTest::newRow("no line") << "14:05:09"
                                 << ""
                                 << "";
    }
    void index_file_name() {
        QFETCH(QString, time);
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QCOMPARE(IndexFileName(QDate(2008, 12, 31), time, line), expected);
    }

    void folder_resolution_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("relative") << "rec"
                                  << "/data/Lindar/rec/";
        QTest::newRow("relative with a slash") << "rec/calls/"
                                               << "/data/Lindar/rec/calls/";
        QTest::newRow("absolute") << "/srv/rec"
                                  << "/srv/rec/";
        QTest::newRow("empty") << ""
                               << "/data/Lindar/";
    }
    void folder_resolution() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(TRecordingLayout::ResolveFolder(path, "/data/Lindar"), expected);
    }

    void index_parsing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("refused");
        QTest::newRow("CR LF") << QByteArray("a.wav\r\nb.wav\r\n") << QStringList{"a.wav", "b.wav"}
                               << QStringList{};
        QTest::newRow("LF, no last line end, blank lines")
            << QByteArray("a.wav\n\n  \r\nb.wav") << QStringList{"a.wav", "b.wav"} << QStringList{};
        QTest::newRow("paths refused")
            << QByteArray("../x.wav\r\nsub/a.wav\r\nc\\d.wav\r\n/etc/passwd\r\nC:x.wav\r\n..\r\nok.wav\r\n")
            << QStringList{"ok.wav"}
            << QStringList{"../x.wav", "sub/a.wav", "c\\d.wav", "/etc/passwd", "C:x.wav", ".."};
        QTest::newRow("a control character")
            << QByteArray("a\x01.wav\r\n") << QStringList{} << QStringList{"a\x01.wav"};
        QTest::newRow("a name twice")
            << QByteArray("a.wav\r\na.wav\r\n") << QStringList{"a.wav"} << QStringList{};
        QTest::newRow("a long line cut") << QByteArray(120, 'n') + "\r\nb.wav"
                                         << QStringList{QString(kMaxLine, u'n'), "b.wav"} << QStringList{};
        QTest::newRow("code page") << QByteArray("\x9a\xe8.wav\r\n")
                                   << QStringList{QString::fromUtf8("šč.wav")} << QStringList{};
    }
    void index_parsing() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, names);
        QFETCH(QStringList, refused);
        const TEntries e = Parse(bytes);
        QCOMPARE(e.Names, names);
        QCOMPARE(e.Refused, refused);
    }

    // An index naming a WAV that is not there shows the others and says
    // which one is missing; a refused name is never looked for.
    void missing_and_refused_names() {
        TScanFixture f;
        f.Write("a.wav", "RIFF");
        f.Write("b.wav", "RIFF");
        f.Write(kIndex, "a.wav\r\nb.wav\r\nd.wav\r\n../a.wav\r\n");
        QVERIFY(f.Scan({kRow}));
        QCOMPARE(f.found.size(), 1);
        const TRowRecordings r = f.FoundFor(kRow.RecNo);
        QCOMPARE(r.Names, (QStringList{"a", "b"}));
        QCOMPARE(r.ColumnText(), "a, b");
        QCOMPARE(r.Files, (QStringList{f.Path("a.wav"), f.Path("b.wav")}));
        QCOMPARE(r.Missing, QStringList{"d.wav"});
        QCOMPARE(r.Refused, QStringList{"../a.wav"});
        // Nothing changed: nothing is told again.
        QVERIFY(f.Scan({kRow}));
        QCOMPARE(f.found.size(), 0);
        // The missing one turns up.
        f.Write("d.wav", "RIFF");
        QVERIFY(f.Scan({kRow}));
        QCOMPARE(f.FoundFor(kRow.RecNo).Names, (QStringList{"a", "b", "d"}));
        QVERIFY(f.FoundFor(kRow.RecNo).Missing.isEmpty());
    }

    // An index of unchanged size is not read again; a changed size is.
    void index_read_again_only_when_its_size_changed() {
        TScanFixture f;
        for (const char* wav : {"a.wav", "b.wav", "bb.wav"})
            f.Write(wav, "RIFF");
        f.Write(kIndex, "a.wav\r\n");
        QVERIFY(f.Scan({kRow}));
        QCOMPARE(f.FoundFor(kRow.RecNo).Names, QStringList{"a"});
        f.Write(kIndex, "b.wav\r\n");
        QVERIFY(f.Scan({kRow}));
        QCOMPARE(f.found.size(), 0);
        QCOMPARE(f.scanner.Of(kRow.RecNo).Names, QStringList{"a"});
        f.Write(kIndex, "bb.wav\r\n");
        QVERIFY(f.Scan({kRow}));
        QCOMPARE(f.FoundFor(kRow.RecNo).Names, QStringList{"bb"});
    }

    // Results are told for the rows asked, and a newer request replaces one
    // that waited: rows of the older one alone are never told.
    void results_only_for_the_rows_asked() {
        TScanFixture f;
        const TRecordingRow other{8, "31.12.08", "15:00:00", "21"};
        const TRecordingRow third{9, "31.12.08", "16:00:00", "22"};
        f.Write("a.wav", "RIFF");
        for (const QString& index :
             {kIndex, QString("081231_150000_21.txt"), QString("081231_160000_22.txt")})
            f.Write(index, "a.wav\r\n");
        QVERIFY(f.Scan({other}));
        QCOMPARE(f.found.size(), 1);
        QCOMPARE(f.found.at(0).at(0).toLongLong(), other.RecNo);

        f.found.clear();
        QSignalSpy idle(&f.scanner, &TRecordingScanner::Idle);
        f.scanner.Scan({kRow});
        f.scanner.Scan({third});
        QVERIFY(idle.wait(5000));
        QCOMPARE(idle.size(), 1);
        for (const QList<QVariant>& args : std::as_const(f.found))
            QCOMPARE(args.at(0).toLongLong(), third.RecNo);
        QCOMPARE(f.FoundFor(third.RecNo).Names, QStringList{"a"});
        QVERIFY(f.scanner.Of(kRow.RecNo).IsEmpty());
        QVERIFY(f.scanner.Of(other.RecNo).IsEmpty());
    }

    // A folder that vanishes under a scanned row empties the row's list.
    void vanished_folder() {
        TScanFixture f;
        f.scanner.SetLayout(Layout(f.dir.path() + "/rec/", "day"));
        f.Write("rec/2008/12/31/a.wav", "RIFF");
        f.Write("rec/2008/12/31/" + kIndex, "a.wav\r\n");
        QVERIFY(f.Scan({kRow}));
        QCOMPARE(f.FoundFor(kRow.RecNo).Names, QStringList{"a"});
        QVERIFY(QDir(f.Path("rec")).removeRecursively());
        QVERIFY(f.Scan({kRow}));
        QCOMPARE(f.found.size(), 1);
        QVERIFY(f.FoundFor(kRow.RecNo).IsEmpty());
        // Rows without a date or an index file name are skipped.
        QVERIFY(f.Scan({{1, "", "10:00:00", "21"}, {2, "31.12.08", "", "21"}}));
        QCOMPARE(f.found.size(), 0);
    }

    // What the stand-in exchange's recorder writes is what the scan finds.
    void scan_finds_what_the_recorder_wrote_data() {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("yearFirst");
        for (const char* s : {"month", "week", "day", "none"}) {
            QTest::newRow(s) << QString(s) << false;
            QTest::newRow(qPrintable(QString(s) + ", year first")) << QString(s) << true;
        }
    }
    void scan_finds_what_the_recorder_wrote() {
        QFETCH(QString, scheme);
        QFETCH(bool, yearFirst);
        TScanFixture f;
        TRecorder recorder;
        TSimRecordings settings;
        settings.Folder = "calls";
        settings.Layout = scheme.toLatin1();
        settings.Every = 1;
        QVERIFY(recorder.Configure(f.dir.path(), settings));
        const QDateTime began(QDate(2026, 12, 17), QTime(9, 8, 7));
        // The third recorded call comes in two parts.
        QString index;
        for (int i = 0; i < 3; ++i)
            index = recorder.CallAnswered("21", began.addSecs(i), 2);
        QVERIFY(!index.isEmpty());
        const TRecordingLayout layout = Layout(f.dir.path() + "/calls/", scheme);
        f.scanner.SetLayout(layout, yearFirst ? TDateForm::YearFirst : TDateForm::DayFirst);
        const TRecordingRow row{3, QString::fromLatin1(TRecordLists::DateText(began.date(), yearFirst)),
                                began.addSecs(2).time().toString("HH:mm:ss"), "21"};
        QVERIFY(f.Scan({row}));
        const TRowRecordings r = f.FoundFor(3);
        QCOMPARE(r.Names, (QStringList{"261217_090809_21_1", "261217_090809_21_2"}));
        QVERIFY(r.Missing.isEmpty());
        QCOMPARE(QFileInfo(r.Files.at(0)).absolutePath(), QFileInfo(index).absolutePath());
    }

    void settings_confirmed_data() {
        QTest::addColumn<bool>("wasDay");
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("month");
        QTest::addColumn<bool>("week");
        QTest::addColumn<bool>("day");
        QTest::newRow("months") << true << 0 << true << false << false;
        QTest::newRow("weeks") << true << 1 << true << true << false;
        QTest::newRow("days") << false << 2 << true << false << true;
        QTest::newRow("no layout chosen") << true << -1 << false << false << true;
    }
    void settings_confirmed() {
        QFETCH(bool, wasDay);
        QFETCH(int, layout);
        QFETCH(bool, month);
        QFETCH(bool, week);
        QFETCH(bool, day);
        TRecordingSettings s;
        ResetSettings(s);
        s.RecDay = wasDay;
        s.Confirm(true, "rec", "idx", true, layout);
        TIniFile ini{QString()};
        WriteSettingsTo(s, ini);
        TRecordingSettings back;
        ReadSettingsFrom(back, ini);
        QCOMPARE(back.Wav, true);
        QCOMPARE(back.WavPath, "rec");
        QCOMPARE(back.TxtPath, "idx");
        QCOMPARE(back.RecYear, true);
        QCOMPARE(back.RecMonth, month);
        QCOMPARE(back.RecWeek, week);
        QCOMPARE(back.RecDay, day);
        QCOMPARE(ini.ReadString("Hist", "WavExt", "-"), "wav");
        QCOMPARE(ini.ReadString("Hist", "TxtExt", "-"), "txt");
    }

    // Play sets auto-advance; an end with it set opens the next recording
    // (after the last: the first) and clears it; with one nothing advances.
    // Events: P = Play pressed, E = the open recording ended.
    void auto_advance_order_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("events");
        QTest::addColumn<QList<int>>("currentAfterEachEnd");
        QTest::newRow("three, played through") << 3 << "PEPEPE" << QList<int>{1, 2, 0};
        QTest::newRow("an end without Play stays") << 3 << "PEEPE" << QList<int>{1, 1, 2};
        QTest::newRow("Play twice advances once") << 2 << "PPEE" << QList<int>{1, 1};
        QTest::newRow("one recording") << 1 << "PEPE" << QList<int>{0, 0};
    }
    void auto_advance_order() {
        QFETCH(int, count);
        QFETCH(QString, events);
        QFETCH(QList<int>, currentAfterEachEnd);
        TRecordingPlaylist p;
        QStringList files;
        for (int i = 0; i < count; ++i)
            files << QString("/r/%1.wav").arg(i);
        p.Load(files);
        QCOMPARE(p.ChoiceShown(), count > 1);
        QList<int> seen;
        for (QChar e : events) {
            if (e == u'P') {
                p.PressPlay();
                continue;
            }
            const int next = p.Ended();
            if (next >= 0) QCOMPARE(next, p.Current());
            seen << p.Current();
            QVERIFY(!p.AutoAdvance());
        }
        QCOMPARE(seen, currentAfterEachEnd);
        QCOMPARE(p.CurrentFile(), files.at(seen.last()));
    }
};

QTEST_GUILESS_MAIN(TestRecordings)
#include "test_recordings.moc"
