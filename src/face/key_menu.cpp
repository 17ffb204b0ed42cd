#include "face/key_menu.h"

#include "common/helpers.h"

#include <algorithm>

namespace {

TKeyMenuItem Assigning(const char* name, int code, const char* caption) {
    return {name, code + TKeyMenuItem::kTagBase, QString::fromUtf8(caption), code, {}};
}

// The keypad in three columns: 1 4 7 *, 2 5 8 0, 3 6 9 #, listed by column.
std::vector<TKeyMenuItem> KeypadItems() {
    static constexpr int kColumns[3][4] = {{1, 4, 7, 11}, {2, 5, 8, 10}, {3, 6, 9, 12}};
    static const char* const kNames[12] = {"PopupNum1", "PopupNum2", "PopupNum3",    "PopupNum4",
                                           "PopupNum5", "PopupNum6", "PopupNum7",    "PopupNum8",
                                           "PopupNum9", "PopupNum0", "PopupNumStar", "PopupNumHash"};
    static const char* const kCaptions[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "*", "#"};
    std::vector<TKeyMenuItem> out;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 4; ++r) {
            const int code = kColumns[c][r];
            TKeyMenuItem item = Assigning(kNames[code - 1], code, kCaptions[code - 1]);
            item.row = r;
            item.column = c;
            out.push_back(std::move(item));
        }
    return out;
}

std::vector<TKeyMenuItem> DssItems() {
    static const auto names = [] {
        std::vector<QByteArray> n;
        for (int i = 1; i <= 56; ++i)
            n.push_back("PopupDSS" + QByteArray::number(i));
        return n;
    }();
    std::vector<TKeyMenuItem> out;
    for (int i = 0; i < 56; ++i)
        out.push_back({names[size_t(i)].constData(),
                       TKeyMenuItem::kTagBase + 600 + i,
                       QStringLiteral("DSS %1").arg(i + 1),
                       600 + i,
                       {}});
    return out;
}

TKeyMenuItem Build() {
    TKeyMenuItem root{"Piazenfunkce1",
                      TKeyMenuItem::kTagBase,
                      QStringLiteral("Přiřazená funkce"),
                      TKeyMenuItem::kNoCode,
                      {}};
    root.items = {
        {"PopupNum", 2020, QStringLiteral("Číselnice"), TKeyMenuItem::kNoCode, KeypadItems()},
        Assigning("PopupImgDial", kDialKeyCode, "Vytočit číslo"),
        {"PopupDSS", 0, QStringLiteral("DSS"), TKeyMenuItem::kNoCode, DssItems()},
        Assigning("Zvedbutzavenlinky1", 202, "Zvednutí / zavěšení linky"),
        Assigning("Zvednutlinky1", 200, "Zvednutí linky"),
        Assigning("Zavenlinky1", 201, "Zavěšení linky"),
        Assigning("Yvithlasitost1", 102, "Zvýšit hlasitost"),
        Assigning("Snithlasitost1", 103, "Snížit hlasitost"),
        Assigning("MUTE1", 100, "MUTE"),
        Assigning("Park1", 303, "Hold"),
        Assigning("Transfer1", 305, "Transfer"),
        Assigning("Flash1", 306, "Flash"),
        Assigning("DND1", 307, "DND"),
        Assigning("Yavenmenu1", 503, "Zavěšené menu"),
        Assigning("Minimalizovat1", 502, "Minimalizovat"),
        Assigning("Skrt1", 501, "Skrýt"),
        Assigning("Nastaven1", 504, "Nastavení"),
        Assigning("Ukonenaplikace1", 500, "Ukončit aplikace"),
        Assigning("dnfunkce1", 899, "Žádná funkce"),
    };
    return root;
}

} // namespace

bool TKeyMenuItem::Checked(int keyCode) const {
    if (!items.empty())
        return std::any_of(items.begin(), items.end(),
                           [&](const TKeyMenuItem& i) { return i.Checked(keyCode); });
    return tag != 0 && tag == keyCode + kTagBase;
}

const TKeyMenuItem& KeyFunctionMenu() {
    static const TKeyMenuItem menu = Build();
    return menu;
}

const TKeyMenuItem* FindKeyMenuItem(const TKeyMenuItem& menu, const QString& name) {
    for (const TKeyMenuItem& item : menu.items) {
        if (QLatin1String(item.name) == name) return &item;
        if (const TKeyMenuItem* found = FindKeyMenuItem(item, name)) return found;
    }
    return nullptr;
}

QString DialItemCaption(const QString& caption, int keyCode, const QString& number) {
    const QString clean = CleanNumber(caption);
    if (keyCode != kDialKeyCode || number.isEmpty()) return clean;
    return clean + QStringLiteral(" \"") + number + u'"';
}
