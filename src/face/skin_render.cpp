#include "face/skin_render.h"

#include "face/skin_folders.h"

#include <QPainter>

QImage WithLowerLeftTransparent(const QImage& picture) {
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    if (out.isNull()) return out;
    const QRgb key = out.pixel(0, out.height() - 1) | 0xFF000000u;
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] | 0xFF000000u) == key) line[x] = 0;
    }
    return out;
}

QImage SkinFrame(const QImage& sheet, const TImageDescriptor& key, int frame) {
    if (key.width <= 0 || key.height <= 0 || key.width > 4096 || key.height > 4096) return QImage();
    const qint64 x = qint64(key.spriteX) + qint64(frame) * key.width;
    if (x < -(1 << 20) || x > (1 << 20) || key.spriteY < -(1 << 20) || key.spriteY > (1 << 20))
        return QImage();
    return WithLowerLeftTransparent(sheet.copy(int(x), key.spriteY, key.width, key.height));
}

Qt::Alignment SkinTextAlignment(TSkinAlign align, Qt::Alignment vertical) {
    switch (align) {
    case TSkinAlign::Right:
        return Qt::AlignRight | vertical;
    case TSkinAlign::Center:
        return Qt::AlignHCenter | vertical;
    case TSkinAlign::Left:
        break;
    }
    return Qt::AlignLeft | vertical;
}

void PaintSkin(QPainter& painter, const TSkinFile& skin, const TSkinFolders& folders, QPoint origin,
               const TSkinScene& scene, QStringList* errors) {
    auto fail = [&](const QString& error) {
        if (errors) errors->append(error);
    };
    if (!skin.background.isEmpty()) {
        const TSkinPicture bg = LoadSkinPicture(folders, skin.background, TPictureKind::Background);
        if (!bg.error.isEmpty()) return fail(bg.error);
        painter.drawImage(QRect(origin, QSize(skin.width, skin.height)), WithLowerLeftTransparent(bg.image),
                          QRect(0, 0, skin.width, skin.height));
    }
    const TSkinPicture sheet = LoadSkinPicture(folders, skin.foreground, TPictureKind::SpriteSheet);
    if (!sheet.error.isEmpty()) return fail(sheet.error);
    for (const TSkinControl& control : skin.controls) {
        if (scene.visible && !scene.visible(control)) continue;
        if (control.IsImage()) {
            const TImageDescriptor& d = control.image;
            const QImage frame = SkinFrame(sheet.image, d, scene.frame ? scene.frame(control) : 0);
            if (!frame.isNull()) painter.drawImage(origin + QPoint(d.left, d.top), frame);
        } else {
            const TLabelDescriptor& d = control.label;
            const QRect box(origin + QPoint(d.left, d.top), QSize(d.width, d.height));
            if (!d.transparent) painter.fillRect(box, ColorToQColor(int(0xFF00000Fu)));
            const QString caption = scene.text ? scene.text(control) : QString();
            if (caption.isEmpty()) continue;
            painter.save();
            painter.setClipRect(box);
            painter.setFont(ToQFont(control.font));
            painter.setPen(ColorToQColor(control.font.color));
            // As the face's labels show it: centred upright, a line per line break.
            painter.drawText(box, int(SkinTextAlignment(d.align, Qt::AlignVCenter)), caption);
            painter.restore();
        }
    }
}
