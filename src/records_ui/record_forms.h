#pragma once

#include "records/record_window.h"

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QKeyEvent;
class QTableView;
class QToolButton;

// A record window: the tool bar's toggle groups and the grid over the
// shared record list. The grid tells the list which rows it shows, so only
// those are asked for; the rules (TRecordWindow) decide everything else.
class TFRecords : public QWidget {
    Q_OBJECT
public:
    TFRecords(TRecordWindow& rules, QWidget* parent);

    TRecordWindow& Rules() const { return rules_; }
    QTableView* StringGrid1 = nullptr;
    // The phone face's keyboard: keys typed here go to the face.
    std::function<bool(QKeyEvent*)> FaceKeys;

    // Caption, hints and column titles in the language of the run.
    void Translate();
    // The settings and the columns as shown now (widths, order, captions).
    void WriteSettings(TIniFile& ini) const;
    // The rows the grid shows now, first and last (-1 without rows).
    std::pair<int, int> ShownRows() const;

signals:
    // The other party of the current row, to dial back (never empty).
    void dialRequested(const QString& number, QChar kind);
    // A click (show false) or double click on a row with a number.
    void phoneBookRequested(const QString& number, bool show);
    void speakerRequested();
    // A row was clicked (the recordings follow the current row).
    void rowClicked(int row);

protected:
    // Buttons of the tool bar, in the order they stand.
    QToolButton* Button(const char* name, int tag, const QString& glyph, const char* hint, bool checkable);
    void AddDateButtons();
    void AddOwnLineButton(int tag);
    void AddDialButton();
    void Finish(const char* name, int tag, const char* caption, QSize size);
    void Dial();
    // A toggle group: pressing a button down lets the others up; a button
    // pressed again comes up, and the group has none down.
    void Group(std::initializer_list<QToolButton*> buttons, std::function<void(int down)> chosen);
    QHBoxLayout* bar_ = nullptr;
    QToolButton* SpeedButtonDay = nullptr;
    QToolButton* SpeedButtonWeek = nullptr;
    QToolButton* SpeedButtonMonth = nullptr;
    QToolButton* SpeedButtonMy = nullptr;
    QToolButton* SpeedButtonDialFirm = nullptr;

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyColumns();
    void ReportShownRows();
    void ScheduleShownRows();
    void FollowCurrent(int row);
    TRecordWindow& rules_;
    double scale_ = 1.0; // shown widths per width in the settings
    bool shownOnce_ = false;
    bool reportPending_ = false;
    int previousClickRow_ = -1;
};

// The line's call history.
class TFHist final : public TFRecords {
    Q_OBJECT
public:
    TFHist(TRecordWindow& rules, QWidget* parent);
    ~TFHist() override;

    QToolButton* SpeedButtonOut = nullptr;
    QToolButton* SpeedButtonIn = nullptr;
    QToolButton* SpeedButtonInn = nullptr;
    QToolButton* SpeedButtonHangRepre = nullptr;
    // The recordings: SpeedButtonSet asks for their settings dialog, and the
    // player's controls go into RecordingsArea; both only with recordings on.
    QToolButton* SpeedButtonSet = nullptr;
    QWidget* RecordingsArea = nullptr;
    // Recordings on or off: the Wav column and the recordings' controls.
    void SetRecordings(bool on);

signals:
    void recordingsSettingsRequested();
};

// The line's call accounts.
class TFAcc final : public TFRecords {
    Q_OBJECT
public:
    TFAcc(TRecordWindow& rules, QWidget* parent);
    ~TFAcc() override;
};

// The exchange's log.
class TFLog final : public TFRecords {
    Q_OBJECT
public:
    TFLog(TRecordWindow& rules, QWidget* parent);
    ~TFLog() override;
};

extern TFHist* FHist;
extern TFAcc* FAcc;
extern TFLog* FLog;
