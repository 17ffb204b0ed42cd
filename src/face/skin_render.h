#pragma once

#include "face/skin_file.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>

// The alignment of a skin label's text, with the given vertical part.
Qt::Alignment SkinTextAlignment(TSkinAlign align, Qt::Alignment vertical);

class QPainter;
class TSkinFolders;

// Frame k of a key image: the sprite sheet rectangle (x + k*W, y, W, H), its
// lower-left pixel's colour made transparent as a transparent bitmap shows it.
QImage SkinFrame(const QImage& sheet, const TImageDescriptor& key, int frame);
// A picture drawn transparent: the colour of its lower-left pixel shows through.
QImage WithLowerLeftTransparent(const QImage& picture);

// What to show on a rendered face.
struct TSkinScene {
    std::function<int(const TSkinControl&)> frame;    // frame of each key image; 0 when unset
    std::function<QString(const TSkinControl&)> text; // caption of each label; "" when unset
    std::function<bool(const TSkinControl&)> visible; // all shown when unset
};

// Paints a skin as the face shows it: the background, every key image with
// its frame and every label with its caption, at origin. Pictures that cannot
// be read are skipped and their errors appended to errors.
void PaintSkin(QPainter& painter, const TSkinFile& skin, const TSkinFolders& folders, QPoint origin,
               const TSkinScene& scene, QStringList* errors);
