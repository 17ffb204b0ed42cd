#include "records/record_window.h"

#include "link/codec.h"
#include "platform/ini_file.h"
#include "records/list_filter.h"

QString TRecordWindowSettings::Section(TRecordList::TKind kind) {
    switch (kind) {
    case TRecordList::Hist:
        return QStringLiteral("Hist");
    case TRecordList::Acc:
        return QStringLiteral("Acc");
    case TRecordList::Log:
        break;
    }
    return QStringLiteral("Log");
}

void TRecordWindowSettings::Read(const TIniFile& ini, TRecordList::TKind kind) {
    const QString s = Section(kind);
    *this = {};
    // The later button of a group wins, as pressing them in turn would.
    if (ini.ReadBool(s, QStringLiteral("Day"), false)) Dates = TDateRange::Day;
    if (ini.ReadBool(s, QStringLiteral("Week"), false)) Dates = TDateRange::Week;
    if (ini.ReadBool(s, QStringLiteral("Month"), false)) Dates = TDateRange::Month;
    if (kind == TRecordList::Log) return;
    My = ini.ReadBool(s, QStringLiteral("My"), true);
    if (kind == TRecordList::Acc) return;
    MyShown = ini.ReadBool(s, QStringLiteral("My-shown"), false);
    if (ini.ReadBool(s, QStringLiteral("Out"), false)) Direction = TDirection::Out;
    if (ini.ReadBool(s, QStringLiteral("In"), false)) Direction = TDirection::In;
    Wav = ini.ReadBool(s, QStringLiteral("Wav"), false);
    LinesFilter = ini.ReadString(s, QStringLiteral("LinesFilter"), QString());
}

void TRecordWindowSettings::Write(TIniFile& ini, TRecordList::TKind kind) const {
    const QString s = Section(kind);
    ini.WriteBool(s, QStringLiteral("Day"), Dates == TDateRange::Day);
    ini.WriteBool(s, QStringLiteral("Week"), Dates == TDateRange::Week);
    ini.WriteBool(s, QStringLiteral("Month"), Dates == TDateRange::Month);
    if (kind != TRecordList::Hist) return;
    ini.WriteBool(s, QStringLiteral("Out"), Direction == TDirection::Out);
    ini.WriteBool(s, QStringLiteral("In"), Direction == TDirection::In);
    ini.WriteString(s, QStringLiteral("LinesFilter"), LinesFilter);
}

TRecordWindow::TRecordWindow(TRecordList& list, const QString& ownLine, bool commandRight,
                             const QByteArray& version, QObject* parent)
    : QObject(parent), list_(list), ownLine_(ownLine), commandRight_(commandRight),
      versionTwo_(TListFilter::IsVersionTwo(version)), version_(version) {
    list_.SetCellText([this](int column, const QByteArray& record) { return CellText(column, record); });
}

void TRecordWindow::Configure(const TRecordWindowSettings& settings, const QList<TColumnDef>& columns) {
    settings_ = settings;
    columns_ = columns;
    // The history's Inn button always starts up.
    direction_ = Kind() == TRecordList::Hist ? settings.Direction : TDirection::All;
    dates_ = settings.Dates;
    // A hidden own-line button stays down; the log has none.
    ownLineOnly_ = Kind() != TRecordList::Log && (!OwnLineButtonShown() || settings.My);
    order_.clear();
    ApplyColumns();
}

void TRecordWindow::ReadSettings(const TIniFile& ini) {
    TRecordWindowSettings s;
    s.Read(ini, Kind());
    Configure(s, RecordColumns::Read(ini, Kind(), Kind() == TRecordList::Hist && s.Wav));
}

void TRecordWindow::WriteSettings(TIniFile& ini, const QList<int>& order) const {
    TRecordWindowSettings s = settings_;
    s.Direction = direction_;
    s.Dates = dates_;
    s.Write(ini, Kind());
    QList<TColumnDef> shown;
    for (const int i : order)
        if (i >= 0 && i < columns_.size()) shown << columns_[i];
    RecordColumns::Write(ini, Kind(), shown.size() == columns_.size() ? shown : columns_);
}

void TRecordWindow::SetRecordings(bool on) {
    if (Kind() != TRecordList::Hist || on == settings_.Wav) return;
    settings_.Wav = on;
    const auto wav = std::find_if(columns_.begin(), columns_.end(),
                                  [](const TColumnDef& c) { return c.Attribute == "Wav"; });
    if (!on && wav != columns_.end()) {
        wavWidth_ = wav->Width;
        columns_.erase(wav);
    } else if (on && wav == columns_.end()) {
        columns_.append(RecordColumns::RecordingsColumn(wavWidth_));
    }
    ApplyColumns();
}

void TRecordWindow::ApplyColumns() {
    QByteArrayList attributes;
    for (const TColumnDef& c : columns_)
        attributes << c.Attribute;
    list_.SetColumns(attributes);
    emit columnsChanged();
    emit headersChanged();
    QStringList titles;
    for (int i = 0; i < columns_.size(); ++i)
        titles << HeaderText(i);
    list_.SetHeaders(titles);
}

bool TRecordWindow::OwnLineButtonShown() const {
    if (Kind() == TRecordList::Hist) return settings_.MyShown;
    // The accounts' own-line filter can be switched off.
    return Kind() == TRecordList::Acc;
}

void TRecordWindow::SetDirection(TDirection d) {
    if (Kind() != TRecordList::Hist) return;
    direction_ = d;
    RequestSelection();
}

void TRecordWindow::SetDates(TDateRange d) {
    dates_ = d;
    RequestSelection();
}

void TRecordWindow::SetOwnLineOnly(bool on) {
    if (!OwnLineButtonShown()) return;
    ownLineOnly_ = on;
    RequestSelection();
}

QByteArrayList TRecordWindow::FilterLines() const {
    QByteArrayList lines;
    for (const QString& item : settings_.LinesFilter.split(u',')) {
        const QByteArray line = item.trimmed().toLatin1();
        if (TListFilter::IsLineNumber(line)) lines << line;
    }
    return lines;
}

QByteArray TRecordWindow::Filter(QDate today) const {
    TListFilter f(version_);
    if (Kind() == TRecordList::Hist) {
        if (direction_ == TDirection::In) f.Incoming();
        if (direction_ == TDirection::Inn) f.InnClass();
        if (direction_ == TDirection::Out) f.Outgoing();
    }
    if (Kind() != TRecordList::Log) {
        const QByteArray own = ownLine_.toLatin1();
        if (ownLineOnly_) {
            // A line that is no line number selects nothing rather than everything.
            if (!f.Lines({own})) f.Lines({"0"});
        } else if (Kind() == TRecordList::Hist) {
            f.Lines(FilterLines());
        }
    }
    if (dates_ == TDateRange::Day) f.Today(today);
    if (dates_ == TDateRange::Week) f.LastWeek(today);
    if (dates_ == TDateRange::Month) f.LastMonth(today);
    return f.Text();
}

void TRecordWindow::RequestSelection() {
    list_.RequestSelection(Filter(QDate::currentDate()), order_);
}

int TRecordWindow::ColumnOf(const QString& id) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].Id == id) return i;
    return -1;
}

void TRecordWindow::SetWidth(int column, int width) {
    if (column >= 0 && column < columns_.size() && width >= 0) columns_[column].Width = width;
}

void TRecordWindow::SetCaption(int column, const QString& caption) {
    if (column < 0 || column >= columns_.size() || columns_[column].Caption == caption) return;
    columns_[column].Caption = caption;
    QStringList titles;
    for (int i = 0; i < columns_.size(); ++i)
        titles << HeaderText(i);
    list_.SetHeaders(titles);
    emit headersChanged();
}

QString TRecordWindow::HeaderText(int column) const {
    if (column < 0 || column >= columns_.size()) return {};
    const TColumnDef& c = columns_[column];
    return !order_.isEmpty() && c.Attribute == order_ ? c.Caption + QStringLiteral(" ^") : c.Caption;
}

void TRecordWindow::HeaderClicked(int column) {
    if (Kind() != TRecordList::Hist || column < 0 || column >= columns_.size()) return;
    const QByteArray& a = columns_[column].Attribute;
    order_ = a == "SOO_Port" || a == "SOO_Line" ? a : QByteArray();
    QStringList titles;
    for (int i = 0; i < columns_.size(); ++i)
        titles << HeaderText(i);
    list_.SetHeaders(titles);
    emit headersChanged();
    RequestSelection();
}

QString TRecordWindow::CellText(int column, const QByteArray& record) const {
    if (column < 0 || column >= columns_.size()) return {};
    const TColumnDef& c = columns_[column];
    const QString value = Veld::GetTextAttribute(record, c.RecordAttribute());
    if (c.IsLookup()) return LookupName && !value.isEmpty() ? LookupName(value) : value;
    // Version 2 sends the year first; every window shows the day first, so a
    // date never reads as another one.
    if (c.Attribute == "Date" && versionTwo_ && value.size() == 8)
        return value.mid(6, 2) + value.mid(2, 4) + value.left(2);
    return value;
}

QByteArray TRecordWindow::CurrentRecord() const {
    const int row = list_.CurrentRow();
    if (!list_.HaveData() || row < 0 || row >= list_.rowCount()) return {};
    return list_.CachedRecord(list_.RecNoOfRow(row));
}

QString TRecordWindow::SelectedNumber() const {
    const int cid = ColumnOf(Kind() == TRecordList::Hist ? QStringLiteral("10207") : QStringLiteral("10406"));
    if (cid < 0 || Kind() == TRecordList::Log) return {};
    const QByteArray record = CurrentRecord();
    return record.isEmpty() ? QString()
                            : Veld::GetTextAttribute(record, columns_[cid].RecordAttribute()).trimmed();
}

QChar TRecordWindow::SelectedKind() const {
    if (Kind() == TRecordList::Hist) {
        const int port = ColumnOf(QStringLiteral("10206"));
        if (port < 0) return u'T';
        const QString text = Veld::GetTextAttribute(CurrentRecord(), columns_[port].RecordAttribute());
        return text.startsWith(QStringLiteral("IL")) ? u'L' : u'T';
    }
    // The accounts know no port: an exchange's own line is dialled as one.
    const QString number = SelectedNumber();
    return IsInternalNumber && !number.isEmpty() && IsInternalNumber(number) ? u'L' : u'T';
}

int TRecordWindow::FirstShowTopRow(int rows, int rowsThatFit) {
    return rows - qBound(0, rowsThatFit, rows);
}
