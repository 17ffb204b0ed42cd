#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// Pictures the program draws itself.
QIcon LindarIcon();
// The icon of a tool bar button, by the button's name.
QIcon ToolIcon(const QString& buttonName);
// The about box logos: 0 the system's own, 1 the partner brand.
QPixmap Logo(int which, QSize size);
