#pragma once

#include "recordings/recording_settings.h"

#include <QObject>
#include <QPointer>

class QTimer;
class TFHist;
class TFHistSet;
class TRecordList;
class TRecordingPanel;
class TRecordingScanner;
struct TRowRecordings;

// The recordings of the history's calls: the scan of the rows the history
// shows (every second and after scrolling, off the GUI thread), the Wav
// column filled from it, the player for the current row, and the recordings'
// settings dialog. Lives as long as the history window.
class TMainRecordings : public QObject {
    Q_OBJECT
public:
    // ini: the settings file; dataFolder: where relative recording folders lie;
    // versionTwo: the exchange sends dates year first.
    TMainRecordings(TFHist& window, TRecordList& list, const QString& ini, const QString& dataFolder,
                    bool versionTwo);
    ~TMainRecordings() override;

    // The player; none until recordings are first turned on.
    TRecordingPanel* Panel() const { return panel_; }
    TRecordingScanner& Scanner() const { return *scanner_; }
    const TRecordingSettings& Settings() const { return settings_; }
    // Scans the rows shown now (the timer does it every second).
    void ScanShownRows();
    // The recordings' settings dialog, window-modal.
    void OpenSettings();

private:
    void Apply(const TRecordingSettings& s);
    void Found(qint64 recNo, const TRowRecordings& found);
    void LoadCurrent();

    TFHist& window_;
    TRecordList& list_;
    const QString ini_, dataFolder_;
    const bool versionTwo_;
    TRecordingSettings settings_;
    TRecordingScanner* scanner_ = nullptr;
    TRecordingPanel* panel_ = nullptr;
    QTimer* timer_ = nullptr;
    QPointer<TFHistSet> dialog_;
    qint64 loaded_ = -1; // the record whose recordings the player holds
};
