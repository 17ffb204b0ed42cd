#pragma once

#include "face/key_function_menus.h"

#include <QObject>

class TFMain;

// The main form's side of the key functions: the key menus of the face over
// the form's settings and the terminal, and the hints after a change.
class TMainKeys : public QObject, private TKeyFunctionHost {
    Q_OBJECT
public:
    explicit TMainKeys(TFMain* form);

    TKeyFunctionMenus* Menus = nullptr;

private:
    bool LocalKeysChangeable() const override;
    TCodeList Catalogue() const override;
    bool TerminalKeysChangeable() const override;
    void AssignTerminalKey(int index, int code) override;
    TFMain* form_;
};
