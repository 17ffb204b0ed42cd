// The stall probe: what a run of timer ticks says about the event loop.
#include "common/stall_probe.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using TTicks = QList<QPair<qint64, qint64>>; // (time, processor time) of each tick, ms

class TestStallProbe : public QObject {
    Q_OBJECT
private slots:
    void Ticks_data() {
        QTest::addColumn<TTicks>("ticks");
        QTest::addColumn<qint64>("longest");
        QTest::addColumn<qint64>("busy");
        QTest::addColumn<QList<qint64>>("told");
        constexpr qint64 i = TStallProbe::kIntervalMs;
        QTest::newRow("on time") << TTicks{{0, 0}, {i, 1}, {2 * i, 2}} << qint64(0) << qint64(0)
                                 << QList<qint64>{};
        QTest::newRow("early tick") << TTicks{{0, 0}, {i - 2, 0}, {2 * i, 0}} << qint64(2) << qint64(0)
                                    << QList<qint64>{};
        QTest::newRow("first tick has no gap")
            << TTicks{{500, 300}, {500 + i, 300}} << qint64(0) << qint64(0) << QList<qint64>{};
        QTest::newRow("own work") << TTicks{{0, 10}, {i, 11}, {2 * i + 60, 70}, {3 * i + 60, 71}}
                                  << qint64(60) << qint64(59) << QList<qint64>{60};
        QTest::newRow("busy machine, idle program")
            << TTicks{{0, 10}, {i + 80, 10}} << qint64(80) << qint64(0) << QList<qint64>{80};
        QTest::newRow("short ones not told")
            << TTicks{{0, 0}, {i + 10, 10}, {2 * i + 26, 26}, {3 * i + 43, 43}} << qint64(17) << qint64(17)
            << QList<qint64>{17};
        QTest::newRow("longest of several") << TTicks{{0, 0}, {40, 30}, {140, 50}, {170, 75}} << qint64(95)
                                            << qint64(30) << QList<qint64>{35, 95, 25};
    }
    void Ticks() {
        QFETCH(TTicks, ticks);
        QFETCH(qint64, longest);
        QFETCH(qint64, busy);
        QFETCH(QList<qint64>, told);
        TStallProbe probe;
        QSignalSpy spy(&probe, &TStallProbe::stalled);
        for (const auto& [t, cpu] : ticks)
            probe.Tick(t, cpu);
        QCOMPARE(probe.Longest(), longest);
        QCOMPARE(probe.LongestBusy(), busy);
        QList<qint64> seen;
        for (const QList<QVariant>& s : spy)
            seen << s.at(0).toLongLong();
        QCOMPARE(seen, told);
        // A report takes the figures; the run's longest stays.
        QCOMPARE(probe.TakeLongest(), std::make_pair(longest, busy));
        QCOMPARE(probe.Longest(), qint64(0));
        QCOMPARE(probe.LongestBusy(), qint64(0));
        QCOMPARE(probe.LongestOfRun(), longest);
    }

    // The running timer sees a loop held up by work in a handler, and the
    // processor time that work took.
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
        QVERIFY(probe.LongestBusy() > 0);
    }
};

QTEST_GUILESS_MAIN(TestStallProbe)
#include "test_stall_probe.moc"
