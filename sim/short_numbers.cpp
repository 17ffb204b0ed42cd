#include "short_numbers.h"

#include "call_model.h"
#include "element_text.h"
#include "link/codec.h"
#include "platform/code_page.h"

using namespace Veld;
using namespace SimText;

namespace {
bool IsCall(const QByteArray& call) {
    if (call == "-" || call == "Internal" || call == "Automatic") return true;
    return call.startsWith("Trunk") && call.size() > 5 && ParseDecimal(call.mid(5)).value_or(-1) >= 0;
}
bool IsNumber(const QByteArray& num) {
    for (const char c : num)
        if (!((c >= '0' && c <= '9') || c == '*' || c == '#')) return false;
    return num.size() <= 62;
}
} // namespace

TShortNumbers::TShortNumbers(TScenario& scenario) : s_(scenario) {}

QList<TSimShort>& TShortNumbers::Personal(int line) {
    while (s_.Shorts.size() <= line)
        s_.Shorts.append(QList<TSimShort>());
    QList<TSimShort>& l = s_.Shorts[line];
    if (l.size() != kPersonal) l.resize(kPersonal);
    return l;
}

int TShortNumbers::MePos(int line) const {
    if (line < 0 || line >= s_.Lines.size() || s_.Lines[line].MeText.isEmpty()) return -1;
    // The last common entries, one per extension line from the end.
    int il = 0;
    for (int i = 0; i < line; ++i)
        il += s_.Ports[i].Port.startsWith("IL");
    return il < kCommon ? kCommon - 1 - il : -1;
}

QByteArray TShortNumbers::MeAttributes(int line) const {
    const int pos = MePos(line);
    return pos < 0 ? QByteArray() : Att("Pos", QByteArray::number(pos)) + Att("User", s_.Ports[line].Num);
}

TSimShort TShortNumbers::Entry(int line, bool common, int pos) const {
    if (!common) {
        const QList<TSimShort> l = s_.Shorts.value(line);
        return pos >= 0 && pos < l.size() ? l[pos] : TSimShort{};
    }
    for (int i = 0; i < s_.Lines.size(); ++i)
        if (MePos(i) == pos) {
            const TSimLineSettings& ls = s_.Lines[i];
            return {ls.MeText, ls.MeNum, ls.MeBits, ls.MeCall.isEmpty() ? "-" : ls.MeCall, s_.Ports[i].Num};
        }
    return s_.Mems.value(pos);
}

QByteArray TShortNumbers::Bitmap(const QList<int>& positions, int size) {
    QByteArray bytes((size + 7) / 8, '\0');
    for (const int p : positions)
        if (p >= 0 && p < size) bytes[p / 8] = char(uchar(bytes[p / 8]) | (1u << (p % 8)));
    return bytes.toHex().toUpper();
}

QByteArray TShortNumbers::Bitmaps(int line) const {
    QList<int> personal, common;
    for (int p = 0; p < kPersonal; ++p)
        if (!Entry(line, false, p).Empty()) personal << p;
    for (int p = 0; p < kCommon; ++p)
        if (!Entry(line, true, p).Empty()) common << p;
    return Att("Personals", Bitmap(personal, kPersonal)) + Att("Shorts", Bitmap(common, kCommon));
}

QByteArray TShortNumbers::DialString(int line, bool common, int pos) const {
    if (pos < 0 || pos >= (common ? kCommon : kPersonal)) return {};
    const TSimShort e = Entry(line, common, pos);
    if (e.Num.isEmpty()) return {};
    // An extension of this exchange is dialled as it is, any other number
    // through an outside line.
    if (e.Call == "Internal" || s_.FindLine(e.Num)) return e.Num;
    return s_.Calls.ToPSTN + e.Num;
}

void TShortNumbers::MeChanged(int line, const TAnnounce& announce) const {
    const int pos = MePos(line);
    if (pos < 0) return;
    for (int i = 0; i < s_.Ports.size(); ++i)
        announce(i, Att("Shorts", Bitmap({pos}, kCommon)));
}

void TShortNumbers::Request(int line, bool cmd, const QByteArray& unit,
                            const std::function<void(const QByteArray&)>& reply, const TAnnounce& announce) {
    const QByteArray type = GetAttribute(unit, "Type");
    const QByteArray act = GetAttribute(unit, "Act");
    const bool common = type == "MEM";
    const int size = common ? kCommon : kPersonal;
    const int pos = GetIntAttribute(unit, "Pos");
    const QByteArray head = "<ans Type=\"" + type + "\"" + Att("Act", act);
    auto refuse = [&](const char* ret) {
        reply(head + Att("Ret", ret) + Att("Pos", QByteArray::number(pos)) + " />");
    };
    if (act != "GET" && act != "SET") return refuse("BADACT");
    if (pos < 0 || pos >= size) return refuse("BADPOS");
    if (act == "GET") {
        const TSimShort e = Entry(line, common, pos);
        QByteArray a = head + Att("Pos", QByteArray::number(pos)) +
                       Att("Text", EncodeText(Ansi::ToUnicode(e.Text))) + Att("Num", e.Num) +
                       Att("Bits", e.Bits) + Att("Call", e.Call);
        if (common) a += Att("User", e.User);
        reply(a + Att("Trks", s_.Calls.Trunks) + " />");
        return;
    }
    if (!cmd) return refuse("BADRIGHTS");
    if (common && !Entry(line, true, pos).User.isEmpty()) return refuse("USED");
    const QByteArray num = TCallModel::Value(unit, "Num");
    const QString text = GetTextAttribute(unit, "Text");
    QByteArray call = GetAttribute(unit, "Call");
    if (call.isEmpty()) call = "-";
    if (!IsNumber(num)) return refuse("BADNUM");
    if (text.size() > 16) return refuse("BADTEXT");
    if (!IsCall(call)) return refuse("BADCALL");
    const QByteArray bits = GetAttribute(unit, "Bits");
    for (const QByteArray& b : bits.split('-'))
        if (common && !bits.isEmpty() && b != "BC0" && b != "BC1" && b != "FSH" && b != "LSH")
            return refuse("BADBITS");
    if (common && s_.Mems.size() < kCommon) s_.Mems.resize(kCommon);
    TSimShort& e = common ? s_.Mems[pos] : Personal(line)[pos];
    e.Num = num;
    e.Text = Ansi::FromUnicode(text);
    e.Call = call;
    // A personal entry keeps its flags: the client does not send them.
    if (common) e.Bits = bits;
    reply(head + Att("Ret", "OK") + Att("Pos", QByteArray::number(pos)) + " />");
    const QByteArray bitmap = Att(common ? "Shorts" : "Personals", Bitmap({pos}, size));
    if (!common) return announce(line, bitmap);
    for (int i = 0; i < s_.Ports.size(); ++i)
        announce(i, bitmap);
}

int TShortNumbers::FillAll(int line, QByteArray& bitmaps) {
    int n = 0;
    QList<TSimShort>& personal = Personal(line);
    if (s_.Mems.size() < kCommon) s_.Mems.resize(kCommon);
    QList<int> all;
    for (int p = 0; p < kCommon; ++p) {
        all << p;
        TSimShort* e[2] = {p < kPersonal ? &personal[p] : nullptr,
                           Entry(line, true, p).Empty() ? &s_.Mems[p] : nullptr};
        for (int k = 0; k < 2; ++k) {
            if (!e[k] || !e[k]->Empty()) continue;
            e[k]->Text = (k ? "Common " : "Personal ") + QByteArray::number(p);
            e[k]->Num = QByteArray::number((k ? 800000 : 700000) + p);
            e[k]->Call = "Automatic";
            ++n;
        }
    }
    bitmaps = Att("Personals", Bitmap(all, kPersonal)) + Att("Shorts", Bitmap(all, kCommon));
    return n;
}
