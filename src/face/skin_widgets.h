#pragma once

#include "face/skin_descriptor.h"
#include "platform/font.h"

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

// A key or lamp image of a skin: shows one frame of the slot's sprite sheet.
class TSkinImage : public QWidget {
    Q_OBJECT
public:
    TSkinImage(QWidget* parent, const QImage* sheet, const TImageDescriptor& key);

    // Frame k of the key, cut from the sprite sheet at the image's current size.
    void ShowFrame(int frame);
    // Any picture instead of a frame (the state icon).
    void ShowPicture(const QImage& picture);
    int Frame() const { return frame_; }
    const QPixmap& Shown() const { return shown_; }

signals:
    void KeyDown(int tag);
    void KeyUp(int tag);
    void Clicked(int tag, const QString& name);
    void DoubleClicked(int tag, const QString& name);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    const QImage* sheet_;
    TImageDescriptor key_;
    int frame_ = -1;
    QPixmap shown_;
    QHash<int, QPixmap> frames_; // cut frames, by index
    QSize framesSize_;
};

// A text label of a skin; keeps the font as the skin file holds it.
class TSkinLabel : public QLabel {
    Q_OBJECT
public:
    TSkinLabel(QWidget* parent, const TLabelDescriptor& d, const TFont& font);

    TFont SkinFont;
    bool Transparent() const { return transparent_; }
    TSkinAlign Align() const { return align_; }
    void SetSkinFont(const TFont& font);

signals:
    void Clicked(const QString& name);
    void DoubleClicked(const QString& name);
    void MenuRequested(const QPoint& globalPos);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    bool transparent_;
    TSkinAlign align_;
};
