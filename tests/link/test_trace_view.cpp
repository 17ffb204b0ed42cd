#include "link/link_settings.h"
#include "link/link_trace.h"
#include "link/trace_view.h"
#include "platform/ini_file.h"
#include "support/test_home.h"

#include <QFile>
#include <QFontMetrics>
#include <QTest>

// The link window's trace list and the trace file.
class TestTraceView : public QObject {
    Q_OBJECT

private slots:
    // Hidden, the list measures nothing; shown, it has measured every line
    // once and shows the end; it follows the end while its last line is selected.
    void measures_once_and_only_when_shown() {
        TLinkTrace trace;
        trace.MaxList = 50;
        TTraceView view(trace);
        view.resize(300, 200);
        const QByteArray wide(120, 'w');
        for (int i = 0; i < 80; ++i)
            trace.TraceAdd(i == 40 ? wide : QByteArray::number(i));
        QCOMPARE(view.WidestLine(), 0);
        view.show();
        QCOMPARE(view.WidestLine(), QFontMetrics(view.font()).horizontalAdvance(QString::fromLatin1(wide)));
        QCOMPARE(view.LineCount(), 51);
        QCOMPARE(view.CurrentRow(), 50);
        trace.TraceAdd("next");
        QCOMPARE(view.CurrentRow(), 50); // still the last line, the first one went
        view.SetCurrentRow(10);
        trace.TraceAdd("more");
        QCOMPARE(view.CurrentRow(), 9); // the same line, one place up
        view.hide();
        trace.TraceAdd(QByteArray(400, 'x'));
        QVERIFY(view.WidestLine() < QFontMetrics(view.font()).horizontalAdvance(QString(400, u'x')));
    }

    void list_length_is_bounded_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("maxList");
        QTest::newRow("default") << QByteArray() << 500;
        QTest::newRow("huge") << QByteArray("2000000000") << TLinkSettings::kMaxListLimit;
        QTest::newRow("negative") << QByteArray("-5") << 0;
    }
    void list_length_is_bounded() {
        QFETCH(QByteArray, value);
        QFETCH(int, maxList);
        TIniFile ini{QString()};
        ini.LoadFromBytes(value.isEmpty() ? QByteArray() : "[XML]\nMaxList=" + value + "\n");
        TLinkSettings s;
        s.Read(ini);
        QCOMPARE(s.MaxList, maxList);
    }

    // The file stays open while tracing: lines in order, owner-only.
    void trace_file_in_order_and_private() {
        TTestHome home;
        TLinkTrace trace;
        trace.FileEnabled = true;
        trace.FilePath = home.Path() + "/XML.trc";
        QByteArray expected;
        for (int i = 0; i < 200; ++i) {
            trace.TraceAdd("line " + QByteArray::number(i));
            expected += "line " + QByteArray::number(i) + "\r\n";
        }
        QCOMPARE(ReadFile(trace.FilePath), expected);
        QCOMPARE(QFile::permissions(trace.FilePath) & 0x0077, QFileDevice::Permissions());
        trace.FileEnabled = false;
        trace.TraceAdd("not written");
        QCOMPARE(ReadFile(trace.FilePath), expected);
    }
};

QTEST_MAIN(TestTraceView)
#include "test_trace_view.moc"
