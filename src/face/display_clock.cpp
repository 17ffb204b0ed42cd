#include "face/display_clock.h"

#include <QLocale>

QString ClockText(const QTime& now) {
    const QString full = QLocale::system().toString(now, QLocale::LongFormat);
    const qsizetype colon = full.lastIndexOf(u':');
    return colon > 0 ? full.left(colon) : full;
}

TClockTick ClockTick(int& hold, bool sessionOpen, const QTime& now) {
    TClockTick out;
    if (hold > 0) {
        --hold;
        out.clearDisplay = hold == 0;
    }
    if (sessionOpen) {
        out.showClock = true;
        out.clock = ClockText(now);
    }
    return out;
}
