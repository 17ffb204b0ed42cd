#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

// Small pieces shared by the link's dialogs.
namespace LinkDialogs {
// Result codes of the dialogs, as their callers know them.
enum { mrOk = 1, mrCancel = 2, mrRetry = 4, mrYes = 6 };
// A dialog without title-bar buttons.
inline Qt::WindowFlags BareDialogFlags() {
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}
// The address field: digits, dots and blanks, at most 15 characters.
QLineEdit* AddressEdit(QWidget* parent, const char* name);
QPushButton* Button(QWidget* parent, const char* name, int tag, const QString& text);
} // namespace LinkDialogs
