#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// Renders a telephone skin with its modules as the face places them (each
// module 15 pixels inside the previous picture's right edge), with sample
// texts in the display and on the key labels and a few lamps lit.
QImage RenderFace(const QString& skinsFolder, const QStringList& files, QStringList* errors);
