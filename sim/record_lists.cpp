#include "record_lists.h"

#include "call_model.h"
#include "element_text.h"
#include "link/codec.h"
#include "platform/code_page.h"
#include "scenario.h"

#include <algorithm>

using namespace Veld;
using namespace SimText;

namespace {
const QByteArray kTypes[TRecordLists::KindCount] = {"HIST", "ACC", "LOG"};

} // namespace

const QList<QByteArray>& TRecordLists::Fields(TKind kind) {
    static const QList<QByteArray> fields[KindCount] = {
        {"Line", "Id", "Way", "SOO_Port", "SOO_Line", "Park", "RingTime", "CallTime"},
        {"Way", "State", "Line", "Cid", "Tar"},
        {"Txt"}};
    return fields[kind];
}

bool TRecordLists::KindOf(const QByteArray& type, TKind& kind) {
    for (int k = 0; k < KindCount; ++k)
        if (type == kTypes[k]) return kind = TKind(k), true;
    return false;
}

TRecordLists::TRecordLists(const TScenario& scenario) : s_(scenario) {
    Intern({});
}

void TRecordLists::Seed(const std::function<void(int line, const QDateTime& began, int callSecs)>& answered) {
    const QDateTime now = QDateTime::currentDateTime();
    for (const TSimRecordSeed& seed : s_.Records) {
        const TSimPort* port = s_.FindLine(seed.Line);
        if (!port) continue;
        const int line = int(port - s_.Ports.constData());
        TKind kind = seed.Kind == "Hist" ? Hist : seed.Kind == "Acc" ? Acc : Log;
        // "<days ago> <hh:mm:ss>,<values>"; the log's text may hold commas.
        const qsizetype comma = seed.Text.indexOf(',');
        const QByteArrayList when = seed.Text.left(comma).simplified().split(' ');
        bool ok = false;
        const int days = when.value(0).toInt(&ok);
        const QTime time = QTime::fromString(QString::fromLatin1(when.value(1)), QStringLiteral("HH:mm:ss"));
        if (!ok || days < 0 || !time.isValid() || comma < 0) continue;
        QList<QByteArray> values;
        const QByteArray rest = seed.Text.mid(comma + 1);
        if (kind == Log) {
            values = {rest.trimmed()};
        } else {
            for (const QByteArray& v : rest.split(','))
                values.append(v.trimmed());
            // The own line is the line's number.
            values.insert(kind == Hist ? 0 : 2, port->Num);
            if (kind == Hist) values.insert(1, QByteArray()); // the identifier is given here
        }
        Add(line, kind, QDateTime(now.date().addDays(-days), time), values);
    }
    // Seeds come in any order; each list is kept oldest first.
    nextId_ = 1;
    for (auto& [key, list] : lists_) {
        std::stable_sort(list.Records.begin(), list.Records.end(),
                         [](const TRecord& a, const TRecord& b) { return a.When < b.When; });
        for (TRecord& r : list.Records) {
            r.Id = nextId_++;
            // Answered calls: a call time and a way that is not "not answered".
            const int callSecs = texts_[int(r.Values[7])].toInt();
            if (answered && key.second == Hist && callSecs > 0 && !texts_[int(r.Values[2])].startsWith("INN"))
                answered(key.first, QDateTime::fromSecsSinceEpoch(r.When), callSecs);
        }
    }
    for (const auto& [num, count] : s_.Generate)
        if (const TSimPort* port = s_.FindLine(num))
            Generate(int(port - s_.Ports.constData()), Hist, count, 60);
}

quint32 TRecordLists::Intern(const QByteArray& text) {
    const auto it = textIndex_.constFind(text);
    if (it != textIndex_.constEnd()) return *it;
    const quint32 i = quint32(texts_.size());
    texts_.append(text);
    textIndex_.insert(text, i);
    return i;
}

bool TRecordLists::YearFirst() const {
    return s_.Ver.startsWith('2');
}

TRecordLists::TList& TRecordLists::ListOf(int line, TKind kind) {
    return lists_[{line, int(kind)}];
}

const TRecordLists::TList* TRecordLists::FindList(int line, TKind kind) const {
    const auto it = lists_.find({line, int(kind)});
    return it == lists_.end() ? nullptr : &it->second;
}

int TRecordLists::Count(int line, TKind kind) const {
    const TList* l = FindList(line, kind);
    return l ? int(l->Records.size()) : 0;
}

QByteArray TRecordLists::DateText(QDate d, bool yearFirst) {
    const QString yy = QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'));
    const QString mm = QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
    const QString dd = QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
    return (yearFirst ? yy + u'.' + mm + u'.' + dd : dd + u'.' + mm + u'.' + yy).toLatin1();
}

TRecordFilter::TRecordView TRecordLists::View(TKind kind, const TRecord& r) const {
    const int idField = kind == Hist ? 1 : -1;
    return {[this, &r, idField](int field) {
                return field == idField ? QByteArray::number(r.Id) : texts_[int(r.Values[size_t(field)])];
            },
            QDate::fromJulianDay(r.Day)};
}

void TRecordLists::Add(int line, TKind kind, const QDateTime& when, const QList<QByteArray>& values) {
    TRecord r{when.toSecsSinceEpoch(), when.date().toJulianDay(), nextId_++, {}};
    for (qsizetype i = 0; i < Fields(kind).size() && i < qsizetype(r.Values.size()); ++i)
        r.Values[size_t(i)] = Intern(values.value(i));
    TList& list = ListOf(line, kind);
    list.Records.push_back(r);
    const int index = int(list.Records.size()) - 1;
    for (auto& [key, sel] : selections_) {
        if (key.second != kind || !sel.Lines.contains(line) || !sel.Filter.Matches(View(kind, r))) continue;
        sel.Rows.push_back({line, index});
        if (ToSession)
            ToSession(key.first, "<ans Type=\"" + kTypes[kind] + "\"" + Att("Act", "CHG") +
                                     Att("RecordCount", int(sel.Rows.size())) + " />");
    }
}

void TRecordLists::Generate(int line, TKind kind, int count, int spacingSecs) {
    static const QByteArray numbers[] = {"0601234567", "0257000111", "0775123456", "22", "24"};
    static const QByteArray ports[] = {"CO1", "CO2", "CO1", "IL2", "IL4"};
    static const QByteArray ways[] = {"IN", "OUT", "INN"};
    TList& list = ListOf(line, kind);
    list.Records.reserve(list.Records.size() + size_t(count));
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 end = now.toSecsSinceEpoch();
    // The local date by today's offset from UTC: a made-up history need not
    // follow daylight saving time.
    const qint64 offset = now.offsetFromUtc();
    const qint64 epochDay = QDate(1970, 1, 1).toJulianDay();
    const QByteArray own = s_.Ports.value(line).Num;
    for (int i = 0; i < count; ++i) {
        const int k = i % 5;
        QList<QByteArray> v;
        if (kind == Hist)
            v = {own,
                 {},
                 ways[i % 3],
                 ports[k],
                 numbers[k],
                 "0",
                 QByteArray::number(i % 20),
                 QByteArray::number(i % 300)};
        else if (kind == Acc)
            v = {ways[i % 2], "OK", own, numbers[k], QByteArray::number(i % 400)};
        else
            v = {"Event " + QByteArray::number(i + 1)};
        const qint64 when = end - qint64(count - i) * spacingSecs;
        const qint64 local = when + offset;
        TRecord r{when, epochDay + (local >= 0 ? local / 86400 : (local - 86399) / 86400), nextId_++, {}};
        for (qsizetype f = 0; f < v.size(); ++f)
            r.Values[size_t(f)] = Intern(v[f]);
        list.Records.push_back(r);
    }
}

void TRecordLists::Select(TSelection& sel, TKind kind, int orderField) {
    sel.Rows.clear();
    std::vector<const TList*> lists(size_t(s_.Ports.size()), nullptr);
    for (const int line : sel.Lines)
        if (line >= 0 && line < int(lists.size())) lists[size_t(line)] = FindList(line, kind);
    auto record = [&lists](const std::pair<int, int>& row) -> const TRecord& {
        return lists[size_t(row.first)]->Records[size_t(row.second)];
    };
    auto when = [&record](const std::pair<int, int>& row) { return record(row).When; };
    for (const int line : sel.Lines) {
        const TList* list = line >= 0 && line < int(lists.size()) ? lists[size_t(line)] : nullptr;
        if (!list) continue;
        const size_t before = sel.Rows.size();
        for (int i = 0; i < int(list->Records.size()); ++i)
            if (sel.Filter.Matches(View(kind, list->Records[size_t(i)]))) sel.Rows.push_back({line, i});
        // Each list is in time order already: merge it with the lines before.
        std::inplace_merge(sel.Rows.begin(), sel.Rows.begin() + qsizetype(before), sel.Rows.end(),
                           [&](const auto& a, const auto& b) { return when(a) < when(b); });
    }
    if (orderField < 0) return;
    auto text = [&](const std::pair<int, int>& row) -> const QByteArray& {
        return texts_[int(record(row).Values[size_t(orderField)])];
    };
    std::stable_sort(sel.Rows.begin(), sel.Rows.end(),
                     [&](const auto& a, const auto& b) { return text(a) < text(b); });
}

QByteArray TRecordLists::RecordElement(const QByteArray& type, TKind kind, int recNo,
                                       const TRecord& r) const {
    const QDateTime when = QDateTime::fromSecsSinceEpoch(r.When);
    QByteArray e = "<ans Type=\"" + type + "\"" + Att("Act", "REC") + Att("RecNo", recNo) +
                   Att("Date", DateText(when.date(), YearFirst())) +
                   Att("Time", when.time().toString(QStringLiteral("HH:mm:ss")).toLatin1());
    const QList<QByteArray>& fields = Fields(kind);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QByteArray& v = texts_[int(r.Values[size_t(i)])];
        if (kind == Hist && fields[i] == "Id")
            e += Att("Id", r.Id);
        else if (kind == Log)
            e += Att(fields[i].constData(), EncodeText(Ansi::ToUnicode(v)));
        else
            e += Att(fields[i].constData(), v);
    }
    return e + " />";
}

void TRecordLists::Request(int session, int line, const QByteArray& unit,
                           const std::function<void(const QByteArray&)>& reply, const QList<int>& visible) {
    const QByteArray type = GetAttribute(unit, "Type");
    TKind kind;
    if (!KindOf(type, kind)) return;
    const QByteArray act = GetAttribute(unit, "Act");
    const QByteArray head = "<ans Type=\"" + type + "\"" + Att("Act", act);
    const auto found = selections_.find({session, int(kind)});
    const QList<int> lines = kind == Log || visible.isEmpty() ? QList<int>{line} : visible;
    if (act == "SET") {
        TSelection& sel = selections_[{session, int(kind)}];
        sel.Lines = lines;
        const QList<QByteArray>& fields = Fields(kind);
        const TRecordFilter::TFieldIndex index = [&fields](const QByteArray& upper) {
            for (qsizetype i = 0; i < fields.size(); ++i)
                if (fields[i].toUpper() == upper) return int(i);
            return -1;
        };
        const QByteArray order = GetAttribute(unit, "Order").trimmed();
        qsizetype orderField = -1;
        for (qsizetype i = 0; i < fields.size(); ++i)
            if (fields[i].compare(order, Qt::CaseInsensitive) == 0) orderField = i;
        if (!sel.Filter.Parse(TCallModel::Value(unit, "Filter"), YearFirst(), index)) {
            sel.Rows.clear();
            reply(head + Att("Ret", "BADFILTER") + Att("RecordCount", 0) + " />");
            return;
        }
        if (!order.isEmpty() && orderField < 0) {
            sel.Filter.SelectNone();
            sel.Rows.clear();
            reply(head + Att("Ret", "BADORDER") + Att("RecordCount", 0) + " />");
            return;
        }
        Select(sel, kind, int(orderField));
        reply(head + Att("RecordCount", int(sel.Rows.size())) + " />");
    } else if (act == "REC") {
        // Without a SET the selection is the whole list in its own order.
        if (found == selections_.end()) {
            TSelection& sel = selections_[{session, int(kind)}];
            sel.Lines = lines;
            sel.Filter.Parse({}, false, {});
            Select(sel, kind, -1);
        }
        const TSelection& sel = selections_[{session, int(kind)}];
        const int recNo = GetIntAttribute(unit, "RecNo");
        if (recNo < 1 || recNo > int(sel.Rows.size())) {
            reply(head + Att("Ret", "BADRECNO") + " />");
            return;
        }
        const auto [recLine, index] = sel.Rows[size_t(recNo - 1)];
        reply(RecordElement(type, kind, recNo, FindList(recLine, kind)->Records[size_t(index)]));
    } else {
        reply(head + Att("Ret", "BADACT") + " />");
    }
}

void TRecordLists::EndSession(int session) {
    for (int k = 0; k < KindCount; ++k)
        selections_.erase({session, k});
}
