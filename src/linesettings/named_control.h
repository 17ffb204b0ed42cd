#pragma once

#include "platform/tag.h"

#include <QAbstractButton>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <type_traits>

// A dialog's control with its object name, its Tag (none for 0) and, for a
// label or button, its text.
template <class W> W* Named(QWidget* parent, const char* name, int tag, const QString& text = {}) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    if (tag) SetTag(w, tag);
    if constexpr (std::is_same_v<W, QLabel> || std::is_base_of_v<QAbstractButton, W>)
        if (!text.isEmpty()) w->setText(text);
    return w;
}
