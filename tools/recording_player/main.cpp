// The recordings player over the stand-in exchange's recorder: three
// answered calls recorded into a folder, the last call's row scanned as the
// history shows it, its recordings loaded and played.
#include "record_lists.h"
#include "recorder.h"
#include "recordings/recording_scanner.h"
#include "recordings_ui/hist_set_form.h"
#include "recordings_ui/recording_panel.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTextStream>
#include <QVBoxLayout>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool dialog = args.size() == 3 && args.at(2) == QStringLiteral("--settings");
    if (args.size() != 2 && !dialog) {
        QTextStream(stderr) << "usage: lindar-recording-player FOLDER [--settings]\n";
        return 2;
    }
    const QString base = QDir(args.at(1)).absolutePath();
    TRecorder recorder;
    TSimRecordings settings;
    settings.Folder = QStringLiteral("rec");
    settings.Layout = "week";
    settings.Every = 1;
    if (!recorder.Configure(base, settings)) return 1;
    const QDateTime began = QDateTime::currentDateTime().addSecs(-600);
    for (int i = 0; i < 3; ++i)
        recorder.CallAnswered("21", began.addSecs(i), 4);

    TRecordingLayout layout;
    layout.WavFolder = layout.TxtFolder = TRecordingLayout::ResolveFolder(QStringLiteral("rec"), base);
    layout.RecYear = layout.RecWeek = true;
    const TRecordingRow row{3, QString::fromLatin1(TRecordLists::DateText(began.date(), false)),
                            began.addSecs(2).time().toString(QStringLiteral("HH:mm:ss")),
                            QStringLiteral("21")};

    QWidget window;
    window.setWindowTitle(QStringLiteral("Recordings"));
    auto* caption = new QLabel(&window);
    caption->setText(QStringLiteral("Call %1 %2, line %3").arg(row.Date, row.Time, row.Line));
    auto* column = new QLabel(&window);
    auto* panel = new TRecordingPanel(&window);
    auto* layoutBox = new QVBoxLayout(&window);
    layoutBox->addWidget(caption);
    layoutBox->addWidget(column);
    layoutBox->addWidget(panel);
    window.resize(420, 150);
    window.show();

    TRecordingScanner scanner;
    scanner.SetLayout(layout);
    QObject::connect(&scanner, &TRecordingScanner::Found, panel,
                     [panel, column](qint64, const TRowRecordings& r) {
                         column->setText(QStringLiteral("Wav: ") + r.ColumnText());
                         panel->Load(r.Files, r.Missing);
                         panel->Play();
                     });
    scanner.Scan({row});
    if (dialog) {
        TRecordingSettings shown;
        shown.Wav = shown.RecYear = shown.RecWeek = true;
        shown.WavPath = shown.TxtPath = QStringLiteral("rec");
        (new TFHistSet(&window, shown))->open();
    }
    return app.exec();
}
