// The stall probe: what a run of timer ticks says about the event loop.
#include "common/stall_probe.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class TestStallProbe : public QObject {
    Q_OBJECT
private slots:
    void Ticks_data() {
        QTest::addColumn<QList<qint64>>("ticks");
        QTest::addColumn<qint64>("longest");
        QTest::addColumn<QList<qint64>>("told");
        constexpr qint64 i = TStallProbe::kIntervalMs;
        QTest::newRow("on time") << QList<qint64>{0, i, 2 * i, 3 * i} << qint64(0) << QList<qint64>{};
        QTest::newRow("early tick") << QList<qint64>{0, i - 2, 2 * i} << qint64(2) << QList<qint64>{};
        QTest::newRow("first tick has no gap") << QList<qint64>{500, 500 + i} << qint64(0) << QList<qint64>{};
        QTest::newRow("one long stall")
            << QList<qint64>{0, i, i + 60 + i, 2 * i + 60 + i} << qint64(60) << QList<qint64>{60};
        QTest::newRow("short ones not told")
            << QList<qint64>{0, i + 10, 2 * i + 10 + 16, 3 * i + 26 + 17} << qint64(17) << QList<qint64>{17};
        QTest::newRow("longest of several")
            << QList<qint64>{0, 40, 140, 170} << qint64(95) << QList<qint64>{35, 95, 25};
    }
    void Ticks() {
        QFETCH(QList<qint64>, ticks);
        QFETCH(qint64, longest);
        QFETCH(QList<qint64>, told);
        TStallProbe probe;
        QSignalSpy spy(&probe, &TStallProbe::stalled);
        for (qint64 t : ticks)
            probe.Tick(t);
        QCOMPARE(probe.Longest(), longest);
        QList<qint64> seen;
        for (const QList<QVariant>& s : spy)
            seen << s.at(0).toLongLong();
        QCOMPARE(seen, told);
        // A report takes the figure; the run's longest stays.
        QCOMPARE(probe.TakeLongest(), longest);
        QCOMPARE(probe.Longest(), qint64(0));
        QCOMPARE(probe.LongestOfRun(), longest);
    }

    // The running timer sees a loop held up by work in a handler.
    void SeesBlockedLoop() {
        TStallProbe probe;
        probe.Start();
        QTimer::singleShot(4 * TStallProbe::kIntervalMs, &probe, [] {
            QElapsedTimer busy;
            busy.start();
            while (busy.elapsed() < 40) {
            }
        });
        QTRY_VERIFY(probe.Longest() >= 40 - TStallProbe::kIntervalMs);
    }
};

QTEST_GUILESS_MAIN(TestStallProbe)
#include "test_stall_probe.moc"
