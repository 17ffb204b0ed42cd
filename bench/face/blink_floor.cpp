// The floor of what a face costs: a trivial widget program that blinks one
// small widget at 20 Hz. tools/measure_face.sh runs it beside the program on
// the same display and compares their CPU use.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setGeometry(0, 580, 400, 400); // below the face on the measuring display
    auto* lamp = new QWidget(&window);
    lamp->setGeometry(20, 20, 8, 8);
    lamp->setAutoFillBackground(true);
    bool lit = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, lamp, [&] {
        lit = !lit;
        QPalette pal = lamp->palette();
        pal.setColor(QPalette::Window, lit ? Qt::red : Qt::darkGray);
        lamp->setPalette(pal);
    });
    timer.start(50);
    window.show();
    return app.exec();
}
