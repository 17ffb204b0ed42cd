#include "shell/main_form_recordings.h"

#include "common/window_helpers.h"
#include "link/codec.h"
#include "platform/ini_file.h"
#include "platform/ini_keys.h"
#include "recordings/recording_scanner.h"
#include "recordings_ui/hist_set_form.h"
#include "recordings_ui/recording_panel.h"
#include "records/record_list.h"
#include "records_ui/record_forms.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

TMainRecordings::TMainRecordings(TFHist& window, TRecordList& list, const QString& ini,
                                 const QString& dataFolder, bool versionTwo)
    : QObject(&window), window_(window), list_(list), ini_(ini), dataFolder_(dataFolder),
      versionTwo_(versionTwo) {
    ReadSettingsFrom(settings_, TIniFile(ini_));
    scanner_ = new TRecordingScanner(this);
    auto* box = new QHBoxLayout(window.RecordingsArea);
    box->setContentsMargins(0, 0, 0, 0);
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &TMainRecordings::ScanShownRows);
    connect(scanner_, &TRecordingScanner::Found, this, &TMainRecordings::Found);
    connect(&window, &TFHist::recordingsSettingsRequested, this, &TMainRecordings::OpenSettings);
    connect(&window, &TFRecords::rowClicked, this, &TMainRecordings::LoadCurrent);
    connect(&list, &TRecordList::currentRowChanged, this, &TMainRecordings::LoadCurrent);
    // Scrolling shows other rows: look at them at once, not a second later.
    connect(window.StringGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { QTimer::singleShot(0, this, &TMainRecordings::ScanShownRows); });
    Apply(settings_);
}

TMainRecordings::~TMainRecordings() = default;

void TMainRecordings::Apply(const TRecordingSettings& s) {
    settings_ = s;
    scanner_->SetLayout(TRecordingLayout::Of(s, dataFolder_), versionTwo_
                                                                  ? RecordingIndex::TDateForm::YearFirst
                                                                  : RecordingIndex::TDateForm::DayFirst);
    window_.SetRecordings(s.Wav);
    loaded_ = -1;
    // The player (and with it the sound system) only once recordings are on.
    if (s.Wav && !panel_) window_.RecordingsArea->layout()->addWidget(panel_ = new TRecordingPanel);
    if (panel_) panel_->Close();
    if (s.Wav) {
        timer_->start();
        ScanShownRows();
    } else {
        timer_->stop();
    }
}

void TMainRecordings::ScanShownRows() {
    if (!settings_.Wav || !list_.HaveData()) return;
    QTableView* grid = window_.StringGrid1;
    const int first = grid->rowAt(0);
    if (first < 0) return;
    int last = grid->rowAt(grid->viewport()->height() - 1);
    if (last < 0) last = list_.rowCount() - 1;
    QList<TRecordingRow> rows;
    // From the bottom up, as the newest calls are the likeliest to change.
    for (int row = last; row >= first; --row) {
        const int recNo = list_.RecNoOfRow(row);
        const QByteArray record = list_.CachedRecord(recNo);
        if (record.isEmpty()) continue;
        TRecordingRow r;
        r.RecNo = recNo;
        r.Date = Veld::GetTextAttribute(record, "Date");
        r.Time = Veld::GetTextAttribute(record, "Time");
        r.Line = Veld::GetTextAttribute(record, "Line");
        if (r.Date.trimmed().isEmpty()) continue;
        rows << r;
        // A record fetched again has lost the column the scan gave it.
        const TRowRecordings known = scanner_->Of(recNo);
        if (!known.Names.isEmpty() && Veld::GetTextAttribute(record, "Wav") != known.ColumnText())
            list_.SetRecordAttribute(recNo, "Wav", known.ColumnText());
    }
    scanner_->Scan(rows);
}

void TMainRecordings::Found(qint64 recNo, const TRowRecordings& found) {
    list_.SetRecordAttribute(int(recNo), "Wav", found.ColumnText());
    const int current = list_.CurrentRow();
    if (current >= 0 && list_.RecNoOfRow(current) == recNo) {
        loaded_ = -1; // the current row's list changed: load it anew
        LoadCurrent();
    }
}

void TMainRecordings::LoadCurrent() {
    if (!settings_.Wav || !panel_) return;
    const int row = list_.CurrentRow();
    const qint64 recNo = row >= 0 && list_.HaveData() ? list_.RecNoOfRow(row) : -1;
    if (recNo == loaded_) return;
    loaded_ = recNo;
    const TRowRecordings found = recNo >= 0 ? scanner_->Of(recNo) : TRowRecordings();
    if (found.Files.isEmpty() && found.Missing.isEmpty())
        panel_->Close();
    else
        panel_->Load(found.Files, found.Missing);
}

void TMainRecordings::OpenSettings() {
    if (dialog_) return;
    dialog_ = new TFHistSet(&window_, settings_);
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog_, &QDialog::accepted, this, [this] {
        const TRecordingSettings s = dialog_->Settings();
        // A settings file that could not be read is never written over.
        TIniFile ini(ini_);
        if (ini.ReadError().isEmpty()) {
            WriteSettingsTo(s, ini);
            ini.UpdateFile();
        }
        Apply(s);
    });
    CenterForm(&window_, dialog_);
    dialog_->open();
}
