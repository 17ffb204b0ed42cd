#include "records/record_columns.h"

#include "platform/ini_file.h"

TColumnDef TColumnDef::Parse(const QString& id, const QString& definition) {
    TColumnDef c;
    c.Id = id.trimmed();
    const qsizetype first = definition.indexOf(u',');
    c.Attribute = definition.left(first).trimmed().toLatin1();
    if (first >= 0) {
        const qsizetype second = definition.indexOf(u',', first + 1);
        bool ok = false;
        const int width =
            definition.mid(first + 1, second < 0 ? -1 : second - first - 1).trimmed().toInt(&ok);
        if (ok && width >= 0) c.Width = width;
        if (second >= 0) c.Caption = definition.mid(second + 1);
    }
    return c;
}

QString TColumnDef::Definition(int width, const QString& caption) const {
    return QString::fromLatin1(Attribute) + u',' + QString::number(width) + u',' + caption;
}

int TColumnDef::Tag() const {
    bool ok = false;
    const int n = Id.toInt(&ok);
    return ok ? n : 0;
}

QByteArray TColumnDef::RecordAttribute() const {
    // "DBF:" and a four-character look-up name with its colon.
    return IsLookup() ? Attribute.mid(8) : Attribute;
}

namespace RecordColumns {

QString Section(TRecordList::TKind kind) {
    switch (kind) {
    case TRecordList::Hist:
        return QStringLiteral("Hist-List");
    case TRecordList::Acc:
        return QStringLiteral("Acc-List");
    case TRecordList::Log:
        break;
    }
    return QStringLiteral("Log-List");
}

TColumnDef RecordingsColumn(int width) {
    return {QStringLiteral("10212"), "Wav", width, QStringLiteral("Wav")};
}

QList<TColumnDef> Defaults(TRecordList::TKind kind, bool recordings) {
    struct TRow {
        int id;
        const char* definition;
    };
    static const TRow hist[] = {{10200, "RecNo,60,No"},
                                {10201, "Date,53,Date"},
                                {10202, "Time,50,Time"},
                                {10203, "Line,56,Line"},
                                {10204, "Id,57,Id"},
                                {10205, "Way,58,Way"},
                                {10206, "SOO_Port,55,Port"},
                                {10207, "SOO_Line,100,Cid"},
                                {10208, "DBF:Nam:SOO_Line,100,Name"},
                                {10209, "Park,30,Par."},
                                {10210, "RingTime,30,RingTime"},
                                {10211, "CallTime,30,CallTime"}};
    static const TRow acc[] = {{10400, "RecNo,60,No"},    {10401, "Date,53,Date"},
                               {10402, "Time,50,Time"},   {10403, "Way,35,Way"},
                               {10404, "State,29,State"}, {10405, "Line,35,Line"},
                               {10406, "Cid,159,Cid"},    {10407, "DBF:Nam:Cid,100,Name"}};
    static const TRow log[] = {
        {10300, "RecNo,60,No"}, {10301, "Date,53,Date"}, {10302, "Time,50,Time"}, {10303, "Txt,322,Txt"}};
    QList<TColumnDef> out;
    auto add = [&out](const auto& rows) {
        for (const TRow& r : rows)
            out.append(TColumnDef::Parse(QString::number(r.id), QLatin1String(r.definition)));
    };
    if (kind == TRecordList::Hist) add(hist);
    if (kind == TRecordList::Acc) add(acc);
    if (kind == TRecordList::Log) add(log);
    if (kind == TRecordList::Hist && recordings) out.append(RecordingsColumn(30));
    return out;
}

QList<TColumnDef> Read(const TIniFile& ini, TRecordList::TKind kind, bool recordings) {
    const QString section = Section(kind);
    if (!ini.SectionExists(section)) return Defaults(kind, recordings);
    QList<TColumnDef> out;
    for (const QString& line : ini.ReadSectionValues(section)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) continue;
        out.append(TColumnDef::Parse(line.left(eq), line.mid(eq + 1)));
    }
    if (kind != TRecordList::Hist) return out;
    // The recordings column follows the recordings setting, whatever the
    // list was written with.
    const auto wav =
        std::find_if(out.begin(), out.end(), [](const TColumnDef& c) { return c.Attribute == "Wav"; });
    if (!recordings && wav != out.end()) out.erase(wav);
    if (recordings && wav == out.end()) out.append(RecordingsColumn());
    return out;
}

void Write(TIniFile& ini, TRecordList::TKind kind, const QList<TColumnDef>& columns) {
    const QString section = Section(kind);
    ini.EraseSection(section);
    for (const TColumnDef& c : columns)
        ini.WriteString(section, c.Id, c.Definition(c.Width, c.Caption));
}

} // namespace RecordColumns
