#include "face/tray_popup_rules.h"

#include <algorithm>
#include <utility>

TTrayButtons TrayButtons(const TTrayButtonInput& in) {
    TTrayButtons b;
    b.answer = in.lineAllowed && !in.inCall;
    b.refuse = b.answer;
    b.end = in.lineAllowed && in.inCall;
    b.phoneBook = in.localDbf;
    b.callsWork = in.lineAllowed && in.commandsAllowed;
    b.phoneBookWorks = in.localDbf && in.phoneBookHandler;
    return b;
}

QString TrayCaption(const QString& modelDisplayName, const QString& forText) {
    const QString program = QStringLiteral("K7 PBX Lindar");
    return modelDisplayName.isEmpty() ? program : program + forText + modelDisplayName;
}

TTrayPlacement TrayPopupPlacement(const QRect& screen, const QRect& available, const QSize& size) {
    // A free area that is not on the screen (a stale work area) is the screen.
    QRect free = available.intersected(screen);
    if (free.isEmpty()) free = screen;
    const int w = std::max(size.width(), 0), h = std::max(size.height(), 0);
    const int x = std::max(free.right() - w + 1, free.left());
    const int y = std::max(free.bottom() - h + 1, free.top());
    return {QPoint(x, free.bottom() + 1), QRect(x, y, w, h)};
}

int TraySlideMilliseconds(int height) {
    return std::max(height, 0) * 10 / 4;
}

bool TClickGate::Release(qint64 ms, bool inside) {
    if (!std::exchange(armed_, false) || !inside) return false;
    if (acted_ && ms >= lastAct_ && ms - lastAct_ < interval_) return false;
    acted_ = true;
    lastAct_ = ms;
    return true;
}

bool PopupAsNotification(const QString& platformName) {
    return platformName.startsWith(u"wayland", Qt::CaseInsensitive);
}

TTrayNotification TrayNotification(const TTrayTexts& texts, const TTrayButtons& buttons,
                                   const TTrayActionLabels& labels) {
    TTrayNotification n;
    n.summary = texts.disp.isEmpty() ? texts.caption : texts.disp;
    QStringList lines;
    for (const QString& line : {texts.stat, texts.dest})
        if (!line.isEmpty()) lines << line;
    n.body = lines.join(u'\n').toHtmlEscaped(); // servers may read the body as markup
    auto add = [&n](const QString& key, const QString& label) { n.actions << key << label; };
    add(kTrayActionRestore, labels.restore);
    if (buttons.callsWork) {
        if (buttons.answer) add(kTrayActionAnswer, labels.answer);
        if (buttons.refuse) add(kTrayActionRefuse, labels.refuse);
        if (buttons.end) add(kTrayActionEnd, labels.end);
    }
    if (buttons.phoneBook && buttons.phoneBookWorks) add(kTrayActionPhoneBook, labels.phoneBook);
    return n;
}
