#include "linesettings/short_tables.h"

#include "link/codec.h"
#include "platform/code_page.h"
#include "terminal/element_reader.h"
#include "terminal/terminal_session.h"

#include <QTimer>

namespace {

// How long a burst may pause before what came is settled without the rest.
constexpr int kAnswerPause = 250;

template <size_t N> QString Att(const char16_t (&name)[N]) {
    return QString::fromRawData(reinterpret_cast<const QChar*>(name), qsizetype(N - 1));
}

// A text attribute's value: characters the code page lacks as references.
QString TextValue(const QString& text) {
    return Ansi::ToUnicode(Veld::EncodeText(text));
}

} // namespace

TShortTables::TShortTables(TTerminalSession& terminal, QObject* parent)
    : QObject(parent), terminal_(terminal) {
    settle_ = new QTimer(this);
    settle_->setSingleShot(true);
    connect(settle_, &QTimer::timeout, this, &TShortTables::Settle);
    entries_[0].resize(ShortNumbers::kPersonalCount);
    entries_[1].resize(ShortNumbers::kCommonCount);
}

TShortTables::~TShortTables() {
    if (open_) {
        terminal_.Pbx.PersonalNames = nullptr;
        terminal_.Pbx.CommonNames = nullptr;
    }
}

void TShortTables::Open() {
    for (auto& table : entries_)
        std::fill(table.begin(), table.end(), TShortEntry());
    for (auto* sets : {&asked_, &changed_})
        for (std::set<int>& s : *sets)
            s.clear();
    open_ = true;
    terminal_.Pbx.PersonalNames = [this] { return Names(TShortKind::Personal); };
    terminal_.Pbx.CommonNames = [this] { return Names(TShortKind::Common); };
}

void TShortTables::Close() {
    if (!open_) return;
    open_ = false;
    settle_->stop();
    for (auto* sets : {&asked_, &changed_})
        for (std::set<int>& s : *sets)
            s.clear();
    terminal_.Pbx.PersonalNames = nullptr;
    terminal_.Pbx.CommonNames = nullptr;
    terminal_.Pbx.BuildCatalogue();
}

TRequests TShortTables::ProcessList(TShortKind kind, const QString& act, const QString& bitmap) {
    TRequests sent;
    if (!open_ || (act != u"GET" && act != u"CHG")) return sent;
    std::set<int>& asked = asked_[size_t(Index(kind))];
    for (const int pos : ShortNumbers::BitmapPositions(bitmap, ShortNumbers::Count(kind))) {
        // An entry asked already is answered as it is now: the exchange
        // answers in order, after the change it announced.
        if (asked.count(pos)) continue;
        TRequest r;
        r.Add(QStringLiteral("Type"), ShortNumbers::TypeName(kind))
            .Add(QStringLiteral("Handle"), terminal_.Commands.Handle)
            .Add(QStringLiteral("Act"), QStringLiteral("GET"))
            .Add(QStringLiteral("Pos"), pos);
        if (!terminal_.Send(r)) break;
        asked.insert(pos);
        sent.append(r);
    }
    return sent;
}

void TShortTables::ProcessEntry(TShortKind kind, const TElementReader& e) {
    terminal_.Pbx.SetTrunkList(e.Attribute(Att(u"Trks")), false);
    ApplyEntry(kind, e);
}

void TShortTables::ProcessMobility(const TElementReader& e) {
    if (!e.Attribute(Att(u"Pos")).isEmpty()) ApplyEntry(TShortKind::Common, e);
}

void TShortTables::ApplyEntry(TShortKind kind, const TElementReader& e) {
    if (!open_) return;
    const int pos = e.IntAttribute(Att(u"Pos"));
    const size_t i = size_t(Index(kind));
    const bool wasAsked = asked_[i].erase(pos) > 0;
    if (e.Attribute(Att(u"Act")) == u"GET" && pos >= 0 && pos < entries_[i].size() &&
        e.Attribute(Att(u"Ret")).isEmpty()) {
        TShortEntry& entry = entries_[i][pos];
        entry.Number = e.Attribute(Att(u"Num"));
        entry.Text = e.TextAttribute(Att(u"Text"));
        entry.CallType = TPBX::ParseLineChoice(e.Attribute(Att(u"Call")));
        entry.Flags = ShortNumbers::FlagsFromBits(e.Attribute(Att(u"Bits")));
        entry.Enabled = kind == TShortKind::Personal || e.Attribute(Att(u"User")).isEmpty();
        Changed(kind, pos);
    } else if (wasAsked && Outstanding() == 0) {
        settle_->start(0); // the burst ended with a refusal
    }
}

void TShortTables::Changed(TShortKind kind, int pos) {
    changed_[size_t(Index(kind))].insert(pos);
    // Once everything asked came, at the next turn of the event loop; while
    // answers are still due, only when they pause.
    settle_->start(Outstanding() == 0 ? 0 : kAnswerPause);
}

void TShortTables::Settle() {
    if (changed_[0].empty() && changed_[1].empty()) return;
    terminal_.Pbx.BuildCatalogue();
    terminal_.RedrawKeyLabels();
    for (const TShortKind kind : {TShortKind::Personal, TShortKind::Common}) {
        std::set<int>& changed = changed_[size_t(Index(kind))];
        if (changed.empty()) continue;
        const QList<int> positions(changed.begin(), changed.end());
        changed.clear();
        emit entriesChanged(kind, positions);
    }
    emit settled();
}

const TShortEntry& TShortTables::Entry(TShortKind kind, int pos) const {
    static const TShortEntry none;
    const QList<TShortEntry>& table = entries_[size_t(Index(kind))];
    return pos >= 0 && pos < table.size() ? table[pos] : none;
}

QString TShortTables::EntryName(TShortKind kind, int pos) const {
    return Entry(kind, pos).Name();
}

QStringList TShortTables::Names(TShortKind kind) const {
    QStringList names;
    const QList<TShortEntry>& table = entries_[size_t(Index(kind))];
    names.reserve(table.size());
    for (const TShortEntry& e : table)
        names.append(e.Name());
    return names;
}

TRequest TShortTables::SetRequest(TShortKind kind, int pos, const TShortEntry& entry) const {
    TRequest r;
    r.Add(QStringLiteral("Type"), ShortNumbers::TypeName(kind))
        .Add(QStringLiteral("Handle"), terminal_.Commands.Handle)
        .Add(QStringLiteral("Act"), QStringLiteral("SET"))
        .Add(QStringLiteral("Pos"), pos)
        .Add(QStringLiteral("Num"), entry.Number)
        .Add(QStringLiteral("Text"), TextValue(entry.Text))
        .Add(QStringLiteral("Bits"), ShortNumbers::BitsText(entry.Flags))
        .Add(QStringLiteral("Call"), TPBX::LineChoiceText(entry.CallType));
    return r;
}

bool TShortTables::Store(TShortKind kind, int pos, const TShortEntry& entry) {
    if (!open_ || pos < 0 || pos >= ShortNumbers::Count(kind)) return false;
    TShortEntry& stored = entries_[size_t(Index(kind))][pos];
    const bool enabled = stored.Enabled;
    stored = entry;
    stored.Enabled = enabled;
    changed_[size_t(Index(kind))].insert(pos);
    settle_->start(0);
    return terminal_.Send(SetRequest(kind, pos, entry));
}

bool TShortTables::Dial(TShortKind kind, int pos) {
    if (!open_ || pos < 0 || pos >= ShortNumbers::Count(kind)) return false;
    const TTerminalCommands& c = terminal_.Commands;
    return terminal_.SendAll(kind == TShortKind::Personal ? c.SendShort(pos) : c.SendMemory(pos)) > 0;
}

const TPBX& TShortTables::Pbx() const {
    return terminal_.Pbx;
}
