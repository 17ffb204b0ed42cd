#include "terminal/call_view.h"

#include "common/texts.h"
#include "terminal/lamp.h"
#include "terminal/pbx.h"
#include "terminal/phone_face.h"

namespace {

const QString kDisp = QStringLiteral("LabelDISP");
const QString kStat = QStringLiteral("LabelSTAT");
const QString kDest = QStringLiteral("LabelDEST");
const QString kTar = QStringLiteral("LabelTAR");
const QString kKeys = QStringLiteral("LabelKEYS");
const QString kHand = QStringLiteral("ImageHAND");
const QString kFront = QStringLiteral("ImageFRONT");
const QString kLineBreak = QStringLiteral("\n");

// Party and status modes.
constexpr int kRinging = 1000;
constexpr int kDialling = 1001;
constexpr int kConnected = 1002;
constexpr int kFromState = -1;

int LedFrame(int value) {
    return value > 0 ? 1 : 0;
}

} // namespace

TCallView::TCallView(TPBX& pbx, TPhoneFace& face) : pbx_(pbx), face_(face) {}

QString TCallView::StateStatusText(const QString& state, const QString& tariffText) {
    if (state == u"REL") return Text(1003);
    if (state == u"PCK") return Text(1004);
    if (state == u"DIA") return Text(1001);
    if (state == u"CAL") return Text(1002) + tariffText;
    if (state == u"RNG") return Text(1000);
    if (state == u"ERR") return Text(1005);
    return Text(1006);
}

std::pair<int, int> TCallView::StateIcons(const QString& state, int status) {
    if (state == u"DIA") return {1, 2};
    if (state == u"CAL") return {9, 10};
    if (state == u"RNG") return {3, 4};
    if (state == u"ERR") return {7, 8};
    if (state == u"BUS") return {5, 6};
    if (state == u"WTG") return status == 5 ? std::pair{11, 14} : std::pair{5, 6};
    return {0, 0};
}

bool TCallView::HandsetShown(const QString& state) {
    for (const char16_t* s : {u"PCK", u"DIA", u"CAL", u"ERR", u"BUS", u"WTG"})
        if (state == QStringView(s)) return true;
    return false;
}

QString TCallView::LookUp(const QString& number, const QString& def, const QString& separator) const {
    if (!Settings.LocalDBF || number.isEmpty() || !PhoneBookName) return def;
    return PhoneBookName(number, def, separator);
}

void TCallView::SetKeys(const QString& text) {
    face_.SetLabelText(kKeys, text);
}

void TCallView::ClearDisplay() {
    if (!Settings.StableDisp) ShowParty(QString(), QString(), kFromState);
}

TCallEffects TCallView::State(const QString& state, int status, int hfree, int mic, int menu) {
    TCallEffects fx;
    pbx_.SetMenuState(menu);
    if (state == u"REL" && CallState != u"REL") {
        SetKeys(QString());
        ShowTariff(-1);
    }
    if (state == u"CAL" && CallState != u"CAL") SetKeys(QString());
    fx.StateReported = true;
    fx.PreviousState = CallState;
    CallState = state;
    CallStatus = status;
    Handsfree = hfree;
    MuteOn = mic;
    MenuOn = menu;
    ShowStatus(kFromState, state);
    const int icon = StateIcons(state, status).first;
    if (icon != stateIcon_) {
        stateIcon_ = icon;
        face_.SetStateIcon(icon);
    }
    face_.SetImageVisible(kHand, HandsetShown(state));
    fx.InCall = state == u"CAL";
    face_.SetImageFrame(QStringLiteral("ImageLEDSPK"), LedFrame(hfree));
    face_.SetImageFrame(QStringLiteral("ImageLEDMUTE"), LedFrame(mic));
    // The panel lamps draw the same images again: they keep these states.
    pbx_.PanelLamps[TPBX::kPanelSpeaker] = LedFrame(hfree) ? Lamp::RON : Lamp::OFF;
    pbx_.PanelLamps[TPBX::kPanelMute] = LedFrame(mic) ? Lamp::RON : Lamp::OFF;
    fx.RedrawKeyLamps = true;
    return fx;
}

void TCallView::Inf(const QString& act, const QString& key, int rmn, int tar) {
    if (act == u"KEY") {
        const QString keys = face_.LabelText(kKeys);
        if (CallState == u"PCK" || CallState == u"CAL" || CallState == u"DIA") {
            if (key != u"CLR" && key != u"SPD") SetKeys(keys + key);
        } else if (CallState == u"REL") {
            if (key == u"CLR")
                SetKeys(QString());
            else if (key == u"SPD" || key == u"CNC")
                SetKeys(keys.left(keys.size() - 1));
            else
                SetKeys(keys + key);
        }
    } else if (act == u"SERVICE") {
        const QString keys = face_.LabelText(kKeys);
        if (rmn == 1000) return;
        if (rmn == 1001)
            SetKeys(QString());
        else if (rmn == 1002)
            SetKeys(keys.left(keys.size() - 1));
        else if (rmn >= 0 && keys.size() >= rmn)
            SetKeys(keys.right(rmn));
    } else if (act == u"TARIMPULS") {
        ShowTariff(tar);
    }
}

TCallEffects TCallView::Dial(const QString& pbxName, const QString& cid, const QString& act) {
    if (act == u"ACT") {
        if (cid.isEmpty()) {
            DialArmed = true;
        } else if (DialArmed) {
            ShowParty(cid, pbxName.isEmpty() ? LookUp(cid, pbxName, kLineBreak) : pbxName, kDialling);
            DialArmed = false;
        }
    } else if (act == u"END") {
        ClearDisplay();
    }
    return {};
}

TCallEffects TCallView::Call(const QString& cid, const QString& pbxName, const QString& port,
                             const QString& act) {
    TCallEffects fx;
    if (act == u"ACT") {
        if (cid.isEmpty() && port.isEmpty()) {
            CallParties.clear();
            PartyCount = 0;
        } else {
            if (CallParties.size() < kMaxParties) {
                const QString name = cid.isEmpty() ? Text(270) + kLineBreak + pbx_.PortDisplayName(port)
                                                   : LookUp(cid, pbxName, kLineBreak);
                CallParties.append({name, cid, port});
            }
            ++PartyCount;
        }
        fx.StopTimerDest = true;
    } else if (act == u"/ACT") {
        if (PartyCount >= 3) {
            ShowParty(QString(), Text(230) + QStringLiteral(" ") + QString::number(PartyCount + 1),
                      kConnected);
        } else if (!CallParties.isEmpty()) {
            const bool second = CallParties.size() == 2 && pbx_.IsAudioPort(CallParties[0].Port);
            const TCallParty& party = CallParties[second ? 1 : 0];
            ShowParty(party.Number, party.Name, kConnected);
        } else {
            // A list with no party: the party of the list before is gone.
            ShowParty(QString(), QString(), kFromState);
        }
    } else if (act == u"END") {
        ShowTariff(-1);
        ClearDisplay();
        if (Settings.ShowDest) ShowDestination(QString(), QString());
    }
    return fx;
}

TCallEffects TCallView::Ring(const QString& port, const QString& cid, const QString& pbxName,
                             const QString& dest, const QString& destName, int pos, const QString& act) {
    TCallEffects fx;
    QString display = pbxName;
    if (cid.isEmpty())
        display = Text(270) + kLineBreak + pbx_.PortDisplayName(port);
    else if (Settings.LocalDBF)
        display = LookUp(cid, pbxName, kLineBreak);
    const QString fronts = FrontsName(port, cid, pbxName);
    if (act == u"ACT") {
        // The list's opening unit names no caller: the last one stays.
        const bool caller = !cid.isEmpty() || !port.isEmpty();
        if (caller && cid != RingNumber) {
            RingNumber = cid;
            if (Settings.Hiding == 3) fx.ShowPhoneBook = true;
        }
        if (pos == -1) {
            RingPos = -1;
            FrontsWaiting = false;
        } else if (pos == 0) {
            ShowParty(cid, display, kRinging);
            RingName = display;
            ShowDestination(dest, destName);
            RingShown = true;
            RingPos = 0;
        } else if (pos >= 1 && pos <= 4) {
            FrontsWaiting = true;
        }
    } else if (act == u"/ACT") {
        face_.SetImageFrame(kFront, FrontsWaiting ? 1 : 0);
        if (RingPos < 0 && RingShown) {
            ClearDisplay();
            fx.StartTimerDest = true;
            RingShown = false;
        }
    } else if (act == u"END") {
        FrontsWaiting = false;
        face_.SetImageFrame(kFront, 0);
        if (RingShown) {
            ClearDisplay();
            fx.StartTimerDest = true;
            RingShown = false;
        }
    }
    fx.FrontsEvent = true;
    fx.FrontsAct = act;
    fx.FrontsPos = pos;
    fx.FrontsName = fronts;
    fx.FrontsCid = cid;
    fx.FrontsPort = port;
    return fx;
}

QString TCallView::FrontsName(const QString& port, const QString& cid, const QString& pbxName) const {
    if (cid.isEmpty()) return pbx_.PortDisplayName(port);
    if (!Settings.LocalDBF) return QString();
    return LookUp(cid, LookUp(cid, pbxName, kLineBreak), QStringLiteral("("));
}

void TCallView::ShowParty(const QString& number, const QString& name, int mode) {
    ShownNumber = number;
    const bool unnamed = pbx_.IsUnnamed(name);
    ShownName = unnamed || TPBX::IsDefaultName(name) ? QString() : name;
    const QString text = unnamed ? number : name;
    QString shown;
    if (mode == kRinging && text.isEmpty())
        shown = Text(270);
    else
        shown = TPBX::IsDefaultName(name) ? number : text;
    face_.SetLabelText(kDisp, shown);
    face_.SetTrayLabelText(QStringLiteral("LabelDisp"), shown);
    ShowStatus(mode, QString());
}

void TCallView::NameShownParty() {
    if (ShownNumber.isEmpty() || !Settings.LocalDBF) return;
    const QString name = LookUp(ShownNumber, QString(), kLineBreak);
    if (name.isEmpty()) return;
    ShownName = name;
    face_.SetLabelText(kDisp, name);
    face_.SetTrayLabelText(QStringLiteral("LabelDisp"), name);
}

void TCallView::ShowStatus(int mode, const QString& state) {
    const QString s = state.isEmpty() ? CallState : state;
    QString text;
    switch (mode) {
    case kFromState:
        text = StateStatusText(s, TariffText);
        break;
    case kRinging:
        text = Text(1000);
        break;
    case kDialling:
        text = Text(1001);
        break;
    case kConnected:
        text = Text(1002) + TariffText;
        break;
    default:
        text = Text(1003);
        break;
    }
    face_.SetLabelText(kStat, text);
    face_.SetTrayLabelText(QStringLiteral("LabelStat"), text);
    StatusMode = mode;
}

void TCallView::ShowDestination(const QString& dest, const QString& destName) {
    if (!Settings.ShowDest) return;
    const QString text = destName.isEmpty() ? dest : destName;
    face_.SetLabelText(kDest, text);
    face_.SetTrayLabelText(QStringLiteral("LabelDest"), text);
}

QString TCallView::TariffAmount(int tar) const {
    return QString::number(tar / 100) + Settings.Delimiter +
           QStringLiteral("%1").arg(tar % 100, 2, 10, QLatin1Char('0')) + QStringLiteral(" ") +
           Settings.Currency;
}

void TCallView::ShowTariff(int tar) {
    // A negative amount is no tariff (the exchange sends -1 to clear).
    if (tar < 0) {
        TariffText.clear();
        face_.SetLabelText(kTar, QString());
        return;
    }
    const QString text = TariffAmount(tar);
    if (face_.HasElement(kTar)) {
        face_.SetLabelText(kTar, text);
        TariffText.clear();
    } else {
        TariffText = QStringLiteral(":") + text;
        ShowStatus(kFromState, CallState);
    }
}
