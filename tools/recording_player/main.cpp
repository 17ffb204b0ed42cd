// The recordings player over what the stand-in exchange's recorder wrote:
// one history row scanned as the history window does, its recordings loaded
// and played.
#include "recordings/recording_scanner.h"
#include "recordings_ui/hist_set_form.h"
#include "recordings_ui/recording_panel.h"

#include <QApplication>
#include <QLabel>
#include <QTextStream>
#include <QVBoxLayout>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool dialog = args.removeAll(QStringLiteral("--settings")) > 0;
    const QStringList layouts{QStringLiteral("month"), QStringLiteral("week"), QStringLiteral("day"),
                              QStringLiteral("none")};
    if (args.size() != 6 || !layouts.contains(args.at(2))) {
        QTextStream(stderr)
            << "usage: lindar-recording-player FOLDER month|week|day|none DD.MM.YY HH:MM:SS LINE"
               " [--settings]\n";
        return 2;
    }
    TRecordingSettings settings;
    settings.Wav = true;
    settings.WavPath = settings.TxtPath = args.at(1);
    settings.RecYear = args.at(2) != QStringLiteral("none");
    settings.Confirm(true, args.at(1), args.at(1), settings.RecYear, int(layouts.indexOf(args.at(2))) % 3);
    const TRecordingRow row{1, args.at(3), args.at(4), args.at(5)};

    QWidget window;
    window.setWindowTitle(QStringLiteral("Recordings"));
    auto* caption =
        new QLabel(QStringLiteral("Call %1 %2, line %3").arg(row.Date, row.Time, row.Line), &window);
    auto* column = new QLabel(QStringLiteral("Wav: (looking)"), &window);
    auto* panel = new TRecordingPanel(&window);
    auto* box = new QVBoxLayout(&window);
    box->addWidget(caption);
    box->addWidget(column);
    box->addWidget(panel);
    window.resize(460, 150);
    window.show();

    TRecordingScanner scanner;
    scanner.SetLayout(TRecordingLayout::Of(settings, QStringLiteral("/")));
    QObject::connect(&scanner, &TRecordingScanner::Found, panel,
                     [panel, column](qint64, const TRowRecordings& r) {
                         column->setText(QStringLiteral("Wav: ") + r.ColumnText());
                         panel->Load(r.Files, r.Missing);
                         panel->Play();
                     });
    scanner.Scan({row});
    if (dialog) (new TFHistSet(&window, settings))->open();
    return app.exec();
}
