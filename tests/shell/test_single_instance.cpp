#include "shell/single_instance.h"
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

// One program per data folder.
class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    // A second start on the folder asks the first to come up and gets no
    // hold of it; once the first has ended, the folder is free again.
    void second_start_hands_over() {
        TTestHome home;
        const QString folder = home.Path() + "/data/";
        QVERIFY(QDir().mkpath(folder));
        auto first = std::make_unique<TSingleInstance>(folder);
        QVERIFY(first->Acquire());
        QSignalSpy raised(first.get(), &TSingleInstance::raiseRequested);
        TSingleInstance second(folder);
        QVERIFY(!second.Acquire());
        QTRY_COMPARE(raised.size(), 1);
        // Another folder is another program.
        const QString other = home.Path() + "/other/";
        QVERIFY(QDir().mkpath(other));
        TSingleInstance elsewhere(other);
        QVERIFY(elsewhere.Acquire());
        first.reset();
        TSingleInstance third(folder);
        QVERIFY(third.Acquire());
    }

    // The lock of a process that was killed does not keep the folder.
    void stale_lock_is_taken_over() {
        TTestHome home;
        const QString folder = home.Path() + "/data/";
        QVERIFY(QDir().mkpath(folder));
        QProcess dead;
        dead.start("true");
        QVERIFY(dead.waitForFinished());
        const qint64 pid = dead.processId() > 0 ? dead.processId() : 999999;
        // A lock file as a process that is gone left it.
        QVERIFY(WriteFile(folder + "lindar.lock", QByteArray::number(pid) + "\nlindar\n" +
                                                      QSysInfo::machineHostName().toLatin1() + "\n"));
        TSingleInstance instance(folder);
        QVERIFY(instance.Acquire());
    }

    // The program: a second start on the same data folder ends at once and
    // leaves the first running.
    void the_program_runs_once_per_data_folder() {
        TTestHome home;
        const QString exe = InstallDir() + "/lindar";
        if (!QFile::exists(exe)) QSKIP("the program is not built");
        // No line, so no connection; the search would stay on loopback.
        QVERIFY(WriteFile(home.DataHome() + "/K7 Varnostel a.s./Torva Lindar/Lindar/lindar.ini",
                          "[TCP]\nIP=127.0.0.1\nPort=1\nBroadcast=127.255.255.255\n[USR]\nLine=\n"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess first, second;
        for (QProcess* p : {&first, &second}) {
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        }
        first.start(exe);
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            QFile::exists(home.DataHome() + "/K7 Varnostel a.s./Torva Lindar/Lindar/lindar.lock"), 10000);
        second.start(exe);
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        first.terminate(); // quits as from the menu
        QVERIFY(first.waitForFinished(10000));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
