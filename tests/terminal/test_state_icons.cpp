#include "terminal/state_icons.h"

#include <QtTest>

namespace {

int OpaquePixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0;
    return n;
}

} // namespace

class TestStateIcons : public QObject {
    Q_OBJECT

private slots:
    void lists_data() {
        QTest::addColumn<bool>("second");
        QTest::newRow("first list") << false;
        QTest::newRow("second list") << true;
    }
    void lists() {
        QFETCH(bool, second);
        const QList<QImage> icons = StateIcons::List(second);
        QCOMPARE(icons.size(), StateIcons::kCount);
        for (int i = 0; i < icons.size(); ++i) {
            QCOMPARE(icons[i].size(), QSize(24, 24));
            QVERIFY2(OpaquePixels(icons[i]) > 20, qPrintable(QString("icon %1 is empty").arg(i)));
            QCOMPARE(icons[i], StateIcons::Icon(i, second)); // the same picture every time
        }
        // The two pictures of a blinking state differ, and so do the states.
        for (auto [a, b] : {std::pair{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 14}})
            QVERIFY(icons[a] != icons[b]);
        for (int a : {0, 1, 3, 5, 7, 9, 11})
            for (int b : {0, 1, 3, 5, 7, 9, 11})
                if (a < b) QVERIFY2(icons[a] != icons[b], qPrintable(QString("%1 = %2").arg(a).arg(b)));
    }

    void listsDiffer() {
        const QList<QImage> first = StateIcons::List(false);
        const QList<QImage> second = StateIcons::List(true);
        for (int i = 0; i < StateIcons::kCount; ++i)
            QVERIFY(first[i] != second[i]);
    }

    void outsideTheList() {
        for (int i : {-1, StateIcons::kCount, 1000}) {
            const QImage icon = StateIcons::Icon(i, false);
            QCOMPARE(icon.size(), QSize(24, 24));
            QCOMPARE(OpaquePixels(icon), 0);
        }
    }
};

QTEST_MAIN(TestStateIcons)
#include "test_state_icons.moc"
