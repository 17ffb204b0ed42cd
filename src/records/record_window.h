#pragma once

#include "records/record_columns.h"
#include "records/record_list.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <functional>

class TIniFile;

// The tool bar's toggle groups: at most one button of a group is down.
enum class TDirection { All, Out, In, Inn };
enum class TDateRange { All, Day, Week, Month };

// The settings of one record window ([Hist], [Acc] or [Log]).
struct TRecordWindowSettings {
    bool MyShown = false; // history: the own-line button is shown
    bool My = true;       // the own-line button starts down
    TDirection Direction = TDirection::All;
    TDateRange Dates = TDateRange::All;
    // History: recordings on, read only; the recordings' own settings keep
    // their keys, Wav among them.
    bool Wav = false;
    QString LinesFilter; // history: lines shown with the own-line button up

    static QString Section(TRecordList::TKind kind);
    void Read(const TIniFile& ini, TRecordList::TKind kind);
    // The keys a window writes back when it closes (never My, My-shown or Wav).
    void Write(TIniFile& ini, TRecordList::TKind kind) const;
};

// A record window without its widgets: the filter from the tool bar, the
// columns and their cell texts, the order by a header click, the number to
// dial back. The window shows TRecordList and this, and tells this what the
// user does.
class TRecordWindow : public QObject {
    Q_OBJECT
public:
    // version: the exchange's interface version (CONNECT Ver).
    TRecordWindow(TRecordList& list, const QString& ownLine, bool commandRight, const QByteArray& version,
                  QObject* parent = nullptr);

    TRecordList& List() const { return list_; }
    TRecordList::TKind Kind() const { return list_.Kind(); }
    const QString& OwnLine() const { return ownLine_; }
    bool CommandRight() const { return commandRight_; }

    // The settings and columns read, the tool bar set from them; no request yet.
    void Configure(const TRecordWindowSettings& settings, const QList<TColumnDef>& columns);
    void ReadSettings(const TIniFile& ini);
    // Widths and captions as the window shows them (captions without any sort
    // mark); order: the columns as they stand, by index (empty: as defined).
    void WriteSettings(TIniFile& ini, const QList<int>& order = {}) const;
    const TRecordWindowSettings& Settings() const { return settings_; }
    // History: recordings on or off; the Wav column comes and goes with them.
    void SetRecordings(bool on);

    // The phone book's name of a number ("Contact(Firm)"), or empty; unset: no
    // phone book, the number itself is shown.
    std::function<QString(const QString& number)> LookupName;
    // Whether a number is one of the exchange's internal lines (accounts' dial kind).
    std::function<bool(const QString& number)> IsInternalNumber;

    // Tool bar
    TDirection Direction() const { return direction_; }
    TDateRange Dates() const { return dates_; }
    bool OwnLineOnly() const { return ownLineOnly_; }
    // Whether the window offers the own-line button (the history by My-shown,
    // the accounts always, the log never).
    bool OwnLineButtonShown() const;
    void SetDirection(TDirection d);
    void SetDates(TDateRange d);
    void SetOwnLineOnly(bool on);
    // The filter the buttons choose, for the day given as today.
    QByteArray Filter(QDate today) const;
    // SET with the filter for today and the order.
    void RequestSelection();
    // The lines clause of LinesFilter (items that are not line numbers are left out).
    QByteArrayList FilterLines() const;

    // Columns
    const QList<TColumnDef>& Columns() const { return columns_; }
    int ColumnOf(const QString& id) const;
    void SetWidth(int column, int width);
    // The caption in the language of the run.
    void SetCaption(int column, const QString& caption);
    // The caption, with " ^" on the column the list is ordered by.
    QString HeaderText(int column) const;
    QString CellText(int column, const QByteArray& record) const;
    // History: a click on the title of the other party's port or number
    // orders by it (and marks it); any other title orders as the exchange keeps them.
    void HeaderClicked(int column);
    const QByteArray& Order() const { return order_; }

    // Dialling back: the other party's number of the current row and its
    // dial kind, 'L' internal or 'T' outside; an empty number without one.
    QString SelectedNumber() const;
    QChar SelectedKind() const;

    // The first show: the top row that fills the view with the last rows.
    static int FirstShowTopRow(int rows, int rowsThatFit);

signals:
    // The captions or the columns changed.
    void headersChanged();
    void columnsChanged();

private:
    void ApplyColumns();
    QByteArray CurrentRecord() const;

    TRecordList& list_;
    const QString ownLine_;
    const bool commandRight_;
    const bool versionTwo_;
    const QByteArray version_;
    TRecordWindowSettings settings_;
    QList<TColumnDef> columns_;
    int wavWidth_ = 80; // the recordings column's width while it is off
    TDirection direction_ = TDirection::All;
    TDateRange dates_ = TDateRange::All;
    bool ownLineOnly_ = true;
    QByteArray order_;
};
