#pragma once

#include "platform/tag.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

// Small pieces shared by the link's dialogs.
namespace LinkDialogs {
// Result codes of the dialogs, as their callers know them.
enum { mrOk = 1, mrCancel = 2, mrRetry = 4, mrYes = 6 };
// A dialog without title-bar buttons.
inline Qt::WindowFlags BareDialogFlags() {
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}
// A child control with its object name, its tag when not 0, and its text.
template <class W> W* Named(QWidget* parent, const char* name, int tag = 0, const QString& text = QString()) {
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    if (tag) SetTag(w, tag);
    if constexpr (requires { w->setText(text); })
        if (!text.isEmpty()) w->setText(text);
    return w;
}
inline QPushButton* Button(QWidget* parent, const char* name, int tag, const QString& text) {
    return Named<QPushButton>(parent, name, tag, text);
}
// The address field: an IPv4 or IPv6 address or a host name.
QLineEdit* AddressEdit(QWidget* parent, const char* name);
} // namespace LinkDialogs
