#pragma once

#include <QString>

#include <functional>

// The forwarding texts of the line ("-" or "" when not set).
struct TForwardingTexts {
    QString follow, cfu, cfb, cfn, babyDest;
};

// The idle status line's cycle between the normal status text and one
// forwarding text at a time (every 3 s).
class TForwardingCycle {
public:
    struct TTick {
        bool showNormal = false; // write the normal status text of the state
        QString text;            // else, when not empty, the status line's text
    };
    // text gives the language texts 1110..1114.
    TTick Tick(int statusMode, const QString& callState, const TForwardingTexts& f,
               const std::function<QString(int)>& text);
    int Counter() const { return counter_; }
    bool NormalShown() const { return normal_; }

private:
    int counter_ = 0;
    bool normal_ = false;
};
