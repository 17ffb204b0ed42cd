#pragma once

#include <QString>
#include <QTime>

// The one-second clock: the hold count of a temporary display text and the
// clock label.
struct TClockTick {
    bool clearDisplay = false;
    bool showClock = false;
    QString clock;
};

// hold is decremented while above 0; reaching 0 clears the display.
TClockTick ClockTick(int& hold, bool sessionOpen, const QTime& now);
// The locale's time cut before its last ":" (hours and minutes).
QString ClockText(const QTime& now);
