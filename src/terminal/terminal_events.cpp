#include "terminal/terminal_events.h"

#include "terminal/element_reader.h"
#include "terminal/pbx.h"

namespace {

// An attribute name written in the code: the literal itself, not copied.
template <size_t N> QString Att(const char16_t (&name)[N]) {
    return QString::fromRawData(reinterpret_cast<const QChar*>(name), qsizetype(N - 1));
}

} // namespace

TEventOutcome TTerminalEvents::Apply(const QString& type, const TElementReader& e) {
    TEventOutcome out;
    out.Handled = true;
    const QString act = e.MarkedAttribute(Att(u"Act"));
    const int keyCount = pbx_.Line.KeyCount;
    if (type == u"STATE") {
        out.Call = view_.State(e.Attribute(Att(u"State")), e.IntAttribute(Att(u"Status")),
                               e.IntAttribute(Att(u"Hfree")), e.IntAttribute(Att(u"Mic")),
                               e.IntAttribute(Att(u"Menu")));
        out.RedrawKeyLamps = keyCount;
    } else if (type == u"INF") {
        view_.Inf(act, e.Attribute(Att(u"Key")), e.IntAttribute(Att(u"Rmn")), e.IntAttribute(Att(u"Tar")));
    } else if (type == u"DIAL") {
        out.Call = view_.Dial(e.TextAttribute(Att(u"PBXName")), e.Attribute(Att(u"Cid")), act);
    } else if (type == u"CALL") {
        out.Call = view_.Call(e.Attribute(Att(u"Cid")), e.TextAttribute(Att(u"PBXName")),
                              e.Attribute(Att(u"Port")), act);
    } else if (type == u"RING") {
        out.Call = view_.Ring(e.Attribute(Att(u"Port")), e.Attribute(Att(u"Cid")),
                              e.TextAttribute(Att(u"PBXName")), e.Attribute(Att(u"Dest")),
                              e.TextAttribute(Att(u"DestName")), e.IntAttribute(Att(u"Pos")), act);
    } else if (type == u"STATES") {
        pbx_.SetPortStates(e.Attribute(Att(u"States")));
        out.RedrawKeyLamps = keyCount;
    } else if (type == u"DN") {
        pbx_.SetGroupMode(act, e.IntAttribute(Att(u"Grp")), e.Attribute(Att(u"State")));
        out.RedrawKeyLamps = keyCount;
    } else if (type == u"SYSLED") {
        pbx_.SetLedCadences(act, e.Attribute(Att(u"Cad")));
        out.RedrawKeyLamps = keyCount;
        out.RedrawPanelLamps = true;
    } else if (type == u"PBXINFO") {
        if (!e.IsAnswerEnd())
            pbx_.AddPortInfo(e.Attribute(Att(u"Pbx")), e.UnitAttribute(Att(u"Port")),
                             e.UnitAttribute(Att(u"Type")), e.UnitAttribute(Att(u"Dsc")),
                             e.UnitAttribute(Att(u"Num")), e.UnitAttribute(Att(u"Name")),
                             e.UnitIntAttribute(Att(u"Grp")));
    } else if (type == u"SYSINFO") {
        if (act != u"GET" && act != u"CHG") return out;
        TSysInfo info;
        info.Dss = e.Attribute(Att(u"Dss"));
        info.Flg = e.Attribute(Att(u"Flg"));
        info.Key = e.IntAttribute(Att(u"Key"));
        info.LCD = e.IntAttribute(Att(u"LCD"));
        info.SPK = e.IntAttribute(Att(u"SPK"));
        info.Ringer = e.IntAttribute(Att(u"Ringer"));
        info.Head = e.IntAttribute(Att(u"Head"));
        info.Hand = e.IntAttribute(Att(u"Hand"));
        info.Tones = e.Attribute(Att(u"Tones"));
        info.Dsc = e.Attribute(Att(u"Dsc"));
        out.NewSkin = pbx_.ApplySysInfo(act, info);
        out.RedrawKeyLabels = true;
        out.RedrawKeyLamps = TLine::kKeyCount;
        out.ShortLists = true;
        out.ShortAct = act;
        out.Personals = e.Attribute(Att(u"Personals"));
        out.Shorts = e.Attribute(Att(u"Shorts"));
    } else if (type == u"PARAM") {
        if (e.Attribute(Att(u"What")) != u"IL-FORW") {
            out.Handled = false;
            return out;
        }
        pbx_.SetForwarding(e.Attribute(Att(u"CFU")), e.Attribute(Att(u"CFB")), e.Attribute(Att(u"BabyDest")),
                           e.Attribute(Att(u"ExtDest")), e.Attribute(Att(u"Follow")),
                           e.Attribute(Att(u"CFN")));
    } else if (type == u"ME") {
        pbx_.SetTrunkList(e.Attribute(Att(u"Trks")), true);
        pbx_.SetMobility(act, e.TextAttribute(Att(u"Text")), e.Attribute(Att(u"Call")),
                         e.IntAttribute(Att(u"Night")), e.IntAttribute(Att(u"Day")),
                         e.Attribute(Att(u"Bits")), e.Attribute(Att(u"Num")));
        out.RedrawKeyLamps = keyCount;
    } else {
        out.Handled = false;
    }
    return out;
}
