#pragma once

#include "face/skin_widgets.h"
#include "terminal/pbx.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QWidget;
class TFaceController;
struct TKeyMenuItem;

// What the key function menus need of the program.
class TKeyFunctionHost {
public:
    virtual ~TKeyFunctionHost() = default;
    // The key function menu of local keys pops up ("ChangeFixFce").
    virtual bool LocalKeysChangeable() const = 0;
    // The functions a terminal key can be given.
    virtual TCodeList Catalogue() const = 0;
    // Terminal keys can be given functions now (the line's settings may be written).
    virtual bool TerminalKeysChangeable() const = 0;
    // Gives terminal key `index` the key code; the host tells the user when it cannot.
    virtual void AssignTerminalKey(int index, int code) = 0;
};

// The menus on the key images of the face: the key function menu of local
// keys (PopupMenuImgFce, with the keypad in three columns and a check mark at
// the key's function) and the terminal key menu (PopupMenuImgDss), whose one
// item opens the function chooser. The menus and dialogs open without
// waiting; their answers arrive as signals.
class TKeyFunctionMenus : public QObject {
    Q_OBJECT
public:
    TKeyFunctionMenus(QWidget* window, TFaceController& face, TKeyFunctionHost& host);
    ~TKeyFunctionMenus() override;

    QMenu* PopupMenuImgFce;
    QMenu* PopupMenuImgDss;
    QAction* MenuItemSetFce;
    // The item of the key function menu of that name, nullptr when none.
    QAction* Item(const QString& name) const;
    // The key the last menu was opened on (nullptr once it went with a skin change).
    TSkinImage* MenuKey() const { return key_; }

    // The menu of that key, as a right click opens it: the key function menu
    // only while local keys may be changed; none for other images.
    void ShowKeyMenu(TSkinImage* image, const QPoint& globalPos);
    // Prepares the key function menu for a key: dial caption and check marks.
    void PrepareFunctionMenu(TSkinImage* image);

private:
    QMenu* BuildMenu(QMenu* parent, const TKeyMenuItem& item);
    void AddKeypad(QMenu* menu, const TKeyMenuItem& pad);
    void Choose(const TKeyMenuItem& item);
    void AskDialNumber();
    void ChooseTerminalFunction();

    QWidget* window_;
    TFaceController& face_;
    TKeyFunctionHost& host_;
    QHash<QAction*, const TKeyMenuItem*> items_;
    QPointer<TSkinImage> key_;
};
