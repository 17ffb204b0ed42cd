#pragma once

#include "selection/global_hot_key.h"

#include <QObject>
#include <QString>

class QAction;
class TFMain;

// Dialling the selected text: the global hot key (or the action it runs)
// reads the primary selection, dials a plain number at once and asks first,
// window-modal, when the text holds more than a number.
class TMainSelection : public QObject {
    Q_OBJECT
public:
    explicit TMainSelection(TFMain* form);

    TGlobalHotKey HotKey;
    QAction* DialAction = nullptr; // what the hot key runs

    // Grabs the key of the settings (0: none); a key that cannot be had is told.
    void Apply(int code);
    void DialSelection();

private:
    void Report(TGlobalHotKey::TState state);
    void Dial(const QString& number);
    TFMain& f_;
    bool started_ = false;
    int code_ = 0; // the key of the settings
};
