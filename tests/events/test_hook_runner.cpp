#include "events/hook_runner.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Hooks as real processes: what they receive, and what happens when they
// fail or hang.
class TestHookRunner : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QStringList traced;

    QString Script(const QString& name, const QByteArray& body) {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.write("#!/bin/sh\n" + body);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void Wire(THookRunner& r) {
        traced.clear();
        r.Trace = [this](const QString& t) { traced << t; };
    }
    static TCallFacts Facts(TCallEvent e) {
        return {e, "0601 234; rm -rf x", "Alpha \"A\" $HOME", "21", "in"};
    }

private slots:
    // The command's own words, then the call's fields, as arguments and in
    // the environment; nothing of them is read by a shell.
    void passes_the_fields() {
        const QString out = dir.filePath("args.txt");
        const QString hook =
            Script("args.sh", "for a in \"$@\"; do printf '%s|' \"$a\"; done > \"$1\"\n"
                              "printf '\\n%s|%s|%s|%s|%s' \"$LINDAR_EVENT\" \"$LINDAR_NUMBER\" "
                              "\"$LINDAR_NAME\" \"$LINDAR_LINE\" \"$LINDAR_DIRECTION\" >> \"$1\"\n");
        THookRunner r;
        Wire(r);
        r.Settings.Commands.insert(TCallEvent::Answered, "'" + hook + "' '" + out + "' 'two words'");
        QSignalSpy done(&r, &THookRunner::hookFinished);
        QVERIFY(!r.Run(Facts(TCallEvent::Ringing))); // no hook for this event
        QVERIFY(r.Run(Facts(TCallEvent::Answered)));
        QVERIFY(done.wait(5000));
        QCOMPARE(done[0][1].toInt(), 0);
        QCOMPARE(QString::fromUtf8(Read(out)),
                 out + "|two words|answered|0601 234; rm -rf x|Alpha \"A\" $HOME|21|in|\n"
                       "answered|0601 234; rm -rf x|Alpha \"A\" $HOME|21|in");
        QVERIFY(QFile::exists(dir.filePath("x")) == false);
        QVERIFY(traced.isEmpty());
    }

    // A hook that fails, cannot start or cannot be read is traced.
    void traces_failures_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("started");
        QTest::addColumn<QString>("trace");
        QTest::newRow("exit code") << "/bin/sh -c 'exit 3'" << true << "Hook missed: ended with exit code 3";
        QTest::newRow("missing program")
            << "/nonexistent/hook" << true << "Hook missed: cannot start /nonexistent/hook";
        QTest::newRow("unreadable command")
            << "/bin/true 'open" << false << "Hook missed: the command cannot be read";
    }
    void traces_failures() {
        QFETCH(QString, command);
        QFETCH(bool, started);
        QFETCH(QString, trace);
        THookRunner r;
        Wire(r);
        r.Settings.Commands.insert(TCallEvent::Missed, command);
        QSignalSpy done(&r, &THookRunner::hookFinished);
        QCOMPARE(r.Run(Facts(TCallEvent::Missed)), started);
        if (started) QVERIFY(done.wait(5000));
        QCOMPARE(traced.size(), 1);
        QVERIFY2(traced[0].startsWith(trace), qPrintable(traced[0]));
        QCOMPARE(r.Running(), 0);
    }

    // A hook that hangs is killed at the limit with what it started, and the
    // caller never waits for it.
    void kills_a_hanging_hook() {
        const QString pidFile = dir.filePath("child.pid");
        const QString hook = Script("hang.sh", "sleep 60 &\necho $! > \"$1\"\nwait\n");
        THookRunner r;
        Wire(r);
        r.Settings.TimeoutSeconds = 1;
        r.Settings.Commands.insert(TCallEvent::Ringing, hook + " " + pidFile);
        QSignalSpy done(&r, &THookRunner::hookFinished);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(r.Run(Facts(TCallEvent::Ringing)));
        QVERIFY(clock.elapsed() < 500); // started, not waited for
        QCOMPARE(r.Running(), 1);
        QVERIFY(done.wait(5000));
        QVERIFY(clock.elapsed() >= 900); // at the limit, not before
        QCOMPARE(done[0][1].toInt(), -1);
        QCOMPARE(traced, QStringList{"Hook ringing: killed after 1 s"});
        QCOMPARE(r.Running(), 0);
        const QByteArray child = Read(pidFile).trimmed();
        QVERIFY(!child.isEmpty());
        QTRY_VERIFY(!QFile::exists("/proc/" + child + "/cmdline") ||
                    Read("/proc/" + child + "/stat").contains(") Z "));
    }
};

QTEST_GUILESS_MAIN(TestHookRunner)
#include "test_hook_runner.moc"
