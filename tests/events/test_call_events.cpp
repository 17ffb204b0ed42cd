#include "events/call_events.h"
#include "events/hook_command.h"
#include "events/missed_calls.h"
#include "platform/ini_file.h"
#include "support/test_home.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The call events from the line's states, the hook command's words, the
// missed-call list and its file.
class TestCallEvents : public QObject {
    Q_OBJECT

private slots:
    // A sequence of inputs: "S:<state>" a STATE, "C:<number>" a RING naming
    // the caller; each gives the events it produced, as "event number direction".
    void derives_events_data() {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("answered and ended")
            << QStringList{"S:RNG", "C:601", "S:CAL", "S:REL"}
            << QStringList{"ringing 601 in", "answered 601 in", "ended 601 in"};
        QTest::newRow("missed") << QStringList{"S:RNG", "C:601", "S:REL"}
                                << QStringList{"ringing 601 in", "missed 601 in"};
        QTest::newRow("caller named before the state")
            << QStringList{"C:602", "S:RNG", "S:REL"} << QStringList{"ringing 602 in", "missed 602 in"};
        QTest::newRow("no caller named: told when the ringing ends")
            << QStringList{"S:RNG", "S:REL"} << QStringList{"ringing  in", "missed  in"};
        QTest::newRow("a second RING list tells nothing new")
            << QStringList{"S:RNG", "C:601", "C:601", "S:CAL"}
            << QStringList{"ringing 601 in", "answered 601 in"};
        QTest::newRow("made from here") << QStringList{"S:PCK", "S:DIA", "S:CAL:22", "S:REL"}
                                        << QStringList{"answered 22 out", "ended 22 out"};
        QTest::newRow("dialled, never connected")
            << QStringList{"S:PCK", "S:DIA", "S:BUS", "S:REL"} << QStringList{};
        QTest::newRow("other party hung up, handset still lifted")
            << QStringList{"S:RNG", "C:601", "S:CAL", "S:PCK", "S:REL"}
            << QStringList{"ringing 601 in", "answered 601 in", "ended 601 in"};
        QTest::newRow("ringing left for dialling is missed")
            << QStringList{"S:RNG", "C:601", "S:PCK", "S:DIA", "S:REL"}
            << QStringList{"ringing 601 in", "missed 601 in"};
        QTest::newRow("a repeated state tells nothing") << QStringList{"S:RNG", "C:601", "S:RNG", "S:REL"}
                                                        << QStringList{"ringing 601 in", "missed 601 in"};
        QTest::newRow("the last caller is not the next one")
            << QStringList{"S:RNG", "C:601", "S:REL", "S:RNG", "S:REL"}
            << QStringList{"ringing 601 in", "missed 601 in", "ringing  in", "missed  in"};
        QTest::newRow("a caller named while idle is forgotten by a call of its own")
            << QStringList{"C:603", "S:PCK", "S:REL", "S:RNG", "S:REL"}
            << QStringList{"ringing  in", "missed  in"};
        QTest::newRow("reset forgets the call")
            << QStringList{"S:RNG", "C:601", "X", "S:REL"} << QStringList{"ringing 601 in"};
    }
    void derives_events() {
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, events);
        TCallEventDeriver d;
        d.Line = "21";
        QString state = "REL";
        QStringList got;
        for (const QString& in : inputs) {
            const QStringList w = in.split(':');
            QList<TCallFacts> out;
            if (w[0] == "S") {
                out = d.State(state, w[1], w.value(2), "Name " + w.value(2));
                state = w[1];
            } else if (w[0] == "C") {
                out = d.Caller(w[1], "Name " + w[1]);
            } else {
                d.Reset();
            }
            for (const TCallFacts& f : out) {
                got << CallEventName(f.Event) + " " + f.Number + " " + f.Direction;
                QCOMPARE(f.Line, QString("21"));
                QCOMPARE(f.Name, f.Number.isEmpty() ? QString() : "Name " + f.Number);
            }
        }
        QCOMPARE(got, events);
    }

    // Words as a shell without its dangers would split them.
    void splits_commands_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "/usr/bin/notify  a b" << QStringList{"/usr/bin/notify", "a", "b"} << true;
        QTest::newRow("single quotes") << "prog 'a b' 'it''s'" << QStringList{"prog", "a b", "its"} << true;
        QTest::newRow("double quotes")
            << "prog \"a \\\"b\\\" c\" \"\"" << QStringList{"prog", "a \"b\" c", ""} << true;
        QTest::newRow("backslash") << "prog a\\ b c\\\\d" << QStringList{"prog", "a b", "c\\d"} << true;
        QTest::newRow("no shell: separators stay words")
            << "prog; rm -rf ~ | cat && $HOME `id` *"
            << QStringList{"prog;", "rm", "-rf", "~", "|", "cat", "&&", "$HOME", "`id`", "*"} << true;
        QTest::newRow("quoted metacharacters")
            << "prog '; rm -rf /'" << QStringList{"prog", "; rm -rf /"} << true;
        QTest::newRow("empty") << "   " << QStringList{} << true;
        QTest::newRow("unclosed single") << "prog 'a" << QStringList{} << false;
        QTest::newRow("unclosed double") << "prog \"a" << QStringList{} << false;
        QTest::newRow("trailing backslash") << "prog a\\" << QStringList{} << false;
    }
    void splits_commands() {
        QFETCH(QString, command);
        QFETCH(QStringList, words);
        QFETCH(bool, valid);
        const std::optional<QStringList> got = SplitCommand(command);
        QCOMPARE(got.has_value(), valid);
        if (valid) QCOMPARE(*got, words);
    }

    // The [Hooks] section: one command per event, the time limit clamped.
    void reads_hook_settings() {
        TTestHome home;
        const QString path = home.DataHome() + "/hooks.ini";
        QVERIFY(WriteFile(path, "[Hooks]\nRinging=/bin/echo 'a b'\nmissed=/bin/true\nEnded=  \nTimeout=0\n"));
        const THookSettings s = THookSettings::Read(TIniFile(path));
        QCOMPARE(s.Commands.value(TCallEvent::Ringing), QString("/bin/echo 'a b'"));
        QCOMPARE(s.Commands.value(TCallEvent::Missed), QString("/bin/true"));
        QVERIFY(!s.Commands.contains(TCallEvent::Ended));
        QVERIFY(!s.Commands.contains(TCallEvent::Answered));
        QCOMPARE(s.TimeoutSeconds, 1);
        QVERIFY(WriteFile(path, "[Hooks]\nTimeout=abc\n"));
        QCOMPARE(THookSettings::Read(TIniFile(path)).TimeoutSeconds, THookSettings::kDefaultTimeout);
    }

    // One entry per number, newest first; saved and read back.
    void keeps_missed_calls() {
        QTemporaryDir dir;
        const QString path = dir.filePath("MissedCalls.txt");
        const QDateTime t0(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC);
        TMissedCalls list(path);
        list.Add("601", "Alpha\tInc.\nSecond line", t0);
        list.Add("602", "", t0.addSecs(60));
        list.Add("601", "", t0.addSecs(120)); // again: moved up, counted, name kept
        list.Add("", "Nobody", t0);           // nobody to call back
        QCOMPARE(list.Entries().size(), 2);
        QCOMPARE(list.Entries()[0].Number, QString("601"));
        QCOMPARE(list.Entries()[0].Times, 2);
        QCOMPARE(list.Entries()[0].Name, QString("Alpha Inc. Second line"));
        QCOMPARE(list.Entries()[0].When, t0.addSecs(120));
        list.Flush();

        TMissedCalls again(path);
        again.Load();
        QCOMPARE(again.Entries(), list.Entries());
        QVERIFY(again.Remove("601"));
        QVERIFY(!again.Remove("601"));
        TMissedCalls third(path);
        third.Load();
        QCOMPARE(third.Entries().size(), 1);
        QCOMPARE(third.Entries()[0].Number, QString("602"));
    }

    // A burst of missed calls is saved and told once at its start and once
    // when the interval after it ends, then holds every call; the file never
    // lags behind by more than the interval, nor after the list is freed.
    void burst_saves_and_tells_seldom_data() {
        QTest::addColumn<bool>("flushByDestructor");
        QTest::newRow("interval ends") << false;
        QTest::newRow("list freed") << true;
    }
    void burst_saves_and_tells_seldom() {
        QFETCH(bool, flushByDestructor);
        QTemporaryDir dir;
        const QString path = dir.filePath("MissedCalls.txt");
        const QDateTime t0(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC);
        auto saved = [&path] {
            TMissedCalls read(path);
            read.Load();
            return read.Entries().size();
        };
        auto list = std::make_unique<TMissedCalls>(path);
        QSignalSpy told(list.get(), &TMissedCalls::changed);
        for (int i = 0; i < 40; ++i)
            list->Add(QString::number(600 + i), "", t0.addSecs(i));
        QCOMPARE(told.size(), 1);
        QCOMPARE(saved(), 1);
        if (flushByDestructor) {
            list.reset();
        } else {
            QTRY_COMPARE(told.size(), 2);
            QCOMPARE(list->Entries().size(), 40);
        }
        QCOMPARE(saved(), 40);
    }

    // A damaged file gives what can be read and never a crash.
    void reads_damaged_files_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("numbers");
        const QByteArray h = "# Lindar missed calls 1\n";
        QTest::newRow("missing header") << QByteArray("2026-03-01T09:30:00Z\t1\t601\tA\n") << QStringList{};
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe\t\t\t\n", 8) << QStringList{};
        QTest::newRow("bad lines skipped")
            << h + "2026-03-01T09:30:00Z\t1\t601\tA\nnot a line\n2026-13-01T09:30:00Z\t1\t602\tB\n"
                   "2026-03-01T09:30:00Z\t0\t603\tC\n2026-03-01T09:30:00Z\t1\t\tD\n2026-03-01T09:30:"
                   "00Z\t1\t601\tE\n"
                   "2026-03-01T09:30:00Z\t2\t604\t\xff\xfe\n2026-03-01T09:30:00Z\t1\t605"
            << QStringList{"601", "604"};
        QTest::newRow("empty") << QByteArray() << QStringList{};
    }
    void reads_damaged_files() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, numbers);
        QStringList got;
        for (const TMissedCall& e : TMissedCalls::Parse(bytes))
            got << e.Number;
        QCOMPARE(got, numbers);
    }

    // A file too big to be ours is not read, and a list is never longer than its limit.
    void limits() {
        QTemporaryDir dir;
        const QString path = dir.filePath("MissedCalls.txt");
        QVERIFY(WriteFile(path, "# Lindar missed calls 1\n" + QByteArray(TMissedCalls::kMaxFileSize, 'x')));
        TMissedCalls big(path);
        big.Load();
        QVERIFY(big.Entries().isEmpty());
        for (int i = 0; i < TMissedCalls::kMaxEntries + 5; ++i)
            big.Add(QString::number(100 + i), "", QDateTime::currentDateTimeUtc());
        QCOMPARE(big.Entries().size(), TMissedCalls::kMaxEntries);
        QCOMPARE(big.Entries().last().Number, QString::number(105));
        big.Flush();
        TMissedCalls back(path);
        back.Load();
        QCOMPARE(back.Entries(), big.Entries());
    }
};

QTEST_GUILESS_MAIN(TestCallEvents)
#include "test_call_events.moc"
