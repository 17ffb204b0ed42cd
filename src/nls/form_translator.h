#pragma once

#include <QList>

class QAction;
class QWidget;
class TNLS;

// Translation of windows by the Tag of their controls, from the open
// language file of a TNLS. Sections: "Common" (captions and contents),
// "CommonHint" (hints, shown as tool tips), "Menu" and "MenuHint".
//
// Each control is handled as the designer class it stands for: the widget's
// dynamic property "VclClass" names it ("TImage", "TRadioGroup", ...), or
// else its exact Qt class is looked up in the table in form_translator.cpp
// (subclasses are not recognised unless listed). Grids: a QTableView's
// column field name (and a string grid's text number) is the model's
// horizontal header data under Qt::UserRole.

// What a control stands for; None for classes that are not translated.
enum class TControlClass {
    None,
    Panel,
    ToolBar,
    PageControl,
    TabSheet,
    GroupBox,
    Label,
    StaticText,
    SpeedButton,
    Button,
    Image,
    Memo,
    RadioGroup,
    ComboBox,
    TabControl,
    Edit,
    CheckBox,
    DBGrid,
    StringGrid,
    DBNavigator,
    ScrollBox
};
TControlClass ControlClass(const QWidget* control);

// The form's caption and all its controls. openClose: open the language
// file before and close it after (otherwise it must be open).
void TranslateForm(TNLS& nls, QWidget* form, bool openClose);
// The same with the run's language object; does nothing without one.
void TranslateForm(QWidget* form, bool openClose);

// Hints only, over the same controls (after a skin load or a key change).
void TranslateHints(TNLS& nls, QWidget* mainWindow, bool openClose);

// Captions and hints of menu items with a Tag, and of all their sub-items.
void TranslateMenu(TNLS& nls, const QList<QAction*>& items);
