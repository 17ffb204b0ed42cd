#include "terminal/features.h"
#include "terminal/pbx.h"

#include "common/texts.h"

namespace {

constexpr int kDssBase = KeyKind::Dss * 256;
constexpr int kFunctionBase = KeyKind::Function * 256;
constexpr int kPersonalBase = KeyKind::Personal * 256;
constexpr int kCommonBase = KeyKind::Common * 256;
constexpr int kFeatureBase = KeyKind::Feature * 256;
constexpr int kPersonalCount = 112;
constexpr int kCommonCount = 200;
// Feature listed right after feature 24 rather than on its own place.
constexpr int kFeatureAfter24 = 72;

TKey Function(int f) {
    return {KeyKind::Function, uint8_t(f)};
}

void AddNamed(TCodeList& list, const std::function<QStringList()>& names, int count, int base) {
    if (!names) return;
    const QStringList texts = names();
    for (int i = 0; i < count && i < texts.size(); ++i)
        if (!texts[i].isEmpty()) list.append({texts[i], base + i});
}

} // namespace

void TPBX::BuildCatalogue() {
    Catalogue.clear();
    for (int i = 0; i < PortCount; ++i) {
        const TPortDesc& p = Ports[i];
        if (p.Code == TPortDesc::kNoCode) continue; // no key can select it
        const bool line = p.Port.startsWith(u"IL") && !p.Num.isEmpty();
        Catalogue.append({line ? p.Num : p.Port, kDssBase + p.Code});
    }
    for (int i = 0; i < Features::kFunctionNameCount; ++i)
        Catalogue.append(
            {Text(Features::kFunctionNames[i].text), kFunctionBase + Features::kFunctionNames[i].function});
    for (int n = 1; n <= 8; ++n)
        Catalogue.append({Text(120012) + QString::number(n), kFunctionBase + 3 + n});
    if (Line.Flag(TLineFlag::ARP)) Catalogue.append({Text(120013), kFunctionBase + 3});
    for (int f = 0; f < Features::kFeatureCount; ++f) {
        const bool listed = Features::Offered(f) && !Features::NeverListed(f) &&
                            !(SmallModel && Features::MissingOnSmallModel(f));
        if (listed) Catalogue.append({Text(6200 + f), kFeatureBase + f});
        if (f == 24) Catalogue.append({Text(6200 + kFeatureAfter24), kFeatureBase + kFeatureAfter24});
    }
    AddNamed(Catalogue, PersonalNames, kPersonalCount, kPersonalBase);
    AddNamed(Catalogue, CommonNames, kCommonCount, kCommonBase);
}

QString TPBX::KeyLabel(int index) const {
    if (index < 0 || index >= TLine::kKeyCount || Line.Keys[index].Kind == KeyKind::None) return QString();
    const int code = Line.Keys[index].Kind * 256 + Line.Keys[index].Param;
    for (const TNamedCode& entry : Catalogue)
        if (entry.Code == code) return entry.Text.section(u'|', 0, 0);
    return QString();
}

int TPBX::SetLineKeys(int from, int count) {
    const int n = qMin<int>(qMin<int>(IlCount, PortCount), count);
    for (int i = 0; i < n && from + i < TLine::kKeyCount; ++i)
        Line.Keys[from + i] = {KeyKind::Dss, uint8_t(i)};
    return n;
}

int TPBX::AddTrunkKeys(int from, int limit) {
    limit = qMin(limit, TLine::kKeyCount);
    int key = from;
    auto add = [&](uint8_t param) {
        if (key >= limit) return;
        Line.Keys[key++] = {KeyKind::Dss, param};
    };
    auto addKind = [&](TPortKind kind, int step) {
        int seen = 0;
        for (int i = 0; i < PortCount; ++i) {
            const TPortCode code = PortCodeOf(Ports[i].Port);
            if (code.Kind != kind) continue;
            if (seen++ % step == 0 && Ports[i].Code != TPortDesc::kNoCode) add(uint8_t(Ports[i].Code));
        }
    };
    addKind(TPortKind::IS, 2);
    addKind(TPortKind::GS, 1);
    addKind(TPortKind::CO, 1);
    for (int i = 16; i < IlCount && i < PortCount; ++i)
        add(uint8_t(i));
    return key - from;
}

void TPBX::LoadDefaultKeys() {
    switch (Line.Terminal) {
    case 255:
        return;
    case 0:
    case 3: {
        Line.ClearKeys(0);
        SetLineKeys(0, 16);
        Line.KeyCount = 16 + (Line.Terminal == 3 ? AddTrunkKeys(16, 20) : 0);
        return;
    }
    default:
        break;
    }
    static constexpr int functions[16] = {21, 30, 22, 27, 24, 26, 23, 28, 25, 21, 24, 26, 23, 32, 28, 36};
    static constexpr int lines[7] = {0, 6, 1, 5, 2, 4, 3};
    Line.ClearKeys(23);
    for (int i = 0; i < 16; ++i)
        Line.Keys[i] = Function(functions[i]);
    for (int i = 0; i < 7; ++i)
        Line.Keys[16 + i] = {lines[i] < qMin<int>(IlCount, PortCount) ? KeyKind::Dss : KeyKind::None,
                             uint8_t(lines[i])};
    const int added = SetLineKeys(23, 16);
    Line.KeyCount = 23 + added + AddTrunkKeys(23 + added, TLine::kKeyCount);
}

void TPBX::LoadManagerKeys(const std::array<uint8_t, 4>& functions) {
    switch (Line.Terminal) {
    case 255:
        return;
    case 0:
    case 3:
        Line.ClearKeys(0);
        SetLineKeys(0, 8);
        for (int i = 0; i < 4; ++i)
            Line.Keys[11 + i] = Function(functions[i]);
        Line.Keys[15] = Function(0);
        Line.KeyCount = 16;
        return;
    default: {
        Line.ClearKeys(23);
        SetLineKeys(23, 8);
        const int b = Line.Ext[0] == 2 ? 36 : 34;
        for (int i = 0; i < 4; ++i)
            Line.Keys[b + i] = Function(functions[i]);
        Line.Keys[b + 4] = Function(0);
        Line.KeyCount = b + 5;
    }
    }
}

void TPBX::LoadDirectorKeys() {
    LoadManagerKeys({15, 12, 13, 2});
}

void TPBX::LoadOperatorKeys() {
    LoadManagerKeys({4, 14, 16, 1});
}

bool TPBX::ApplySysInfo(const QString& act, const TSysInfo& info) {
    if (act != u"GET" && act != u"CHG") return false;
    if (act == u"GET") SysInfoRead = true;
    Line.ApplySysInfoValues(info);
    const uint8_t terminal = Line.Terminal;
    const auto ext = Line.Ext;
    if (OwnPort >= 0 && OwnPort < kMaxPorts) Ports[OwnPort].Dsc = info.Dsc;
    DetectTerminal();
    BuildCatalogue();
    // The keys may hold other functions now: no lamp keeps the old one's state.
    RecomputeKeyLamps();
    return terminal != Line.Terminal || ext != Line.Ext;
}

void TPBX::SetForwarding(const QString& cfu, const QString& cfb, const QString& babyDest,
                         const QString& extDest, const QString& follow, const QString& cfn) {
    Line.SetForwarding(cfu, cfb, babyDest, extDest, follow, cfn);
}

void TPBX::SetMobility(const QString& /*act*/, const QString& text, const QString& call, int night, int day,
                       const QString& bits, const QString& num) {
    Line.SetMobilityValues(text, call, night, day, bits, num);
    UpdateFunctionLamps();
}
