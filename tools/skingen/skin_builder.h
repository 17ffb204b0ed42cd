#pragma once

#include "face/skin_file.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

// Collects one skin while it is drawn: the background picture, the sprite
// sheet (identical frames are stored once) and the "Controls" lines.
class TSkinBuilder {
public:
    // base names the pictures: base + ".png" and base + "Keys.bmp".
    TSkinBuilder(const QString& base, int width, int height);
    ~TSkinBuilder();

    QPainter& Paint() { return *painter_; }
    int Width() const { return skin_.width; }
    int Height() const { return skin_.height; }

    // A key image; frames holds its frames side by side, each size.width() wide.
    void AddImage(const QString& name, QPoint at, QSize size, int code, const QImage& frames);
    void AddLabel(const QString& name, const QRect& box, TSkinAlign align, const QString& link,
                  const TFont& font);

    // Writes the skin file, its background and its sprite sheet into folder.
    // At a scale above 1 (Art::Scale) only the pictures are written, named
    // "Name@2x.png" and "NameKeys@2x.bmp", and checked against the skin file
    // written at scale 1.
    // outside is the colour of the window around the telephone, rim the colour
    // its antialiased edge is laid on. Label fonts are keyed by the control
    // names a slot creates, so a module's fonts are written for every slot
    // suffix it may be shown with.
    bool Write(const QString& folder, const QString& fileName, const QColor& outside, const QColor& rim,
               const QStringList& suffixes, QString* error);

private:
    QPoint Place(const QImage& frames);

    QString base_;
    TSkinFile skin_;
    QImage background_;
    std::unique_ptr<QPainter> painter_;
    QImage sheet_;
    QHash<QByteArray, QPoint> placed_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

// The file name of a picture drawn at scale: "Name@2x.png" beside "Name.png".
QString PictureName(const QString& name, int scale);

// A label font as the skin file keeps it.
TFont SkinFont(const QString& face, int size, const QColor& color, bool bold = false);
