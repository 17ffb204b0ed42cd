#pragma once

#include "face/skin_descriptor.h"
#include "platform/font.h"

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

// The pictures of a skin slot that its images draw from.
struct TSkinPictures {
    QImage sheet;    // the sprite sheet
    QImage sheet2x;  // the same at twice the size, for screens that scale; may be null
    QImage ground;   // the background picture as the face shows it; may be null
    QImage ground2x; // the same at twice the size; may be null
    QPoint groundAt; // where the background picture lies on the face
};

// Which function menu a right click on a key image opens, by its file code:
// terminal keys (600-711) the terminal key menu, other keys (below 900) the
// key function menu, lamps and pictures none.
enum class TKeyMenuKind { None, Function, Terminal };

// A key or lamp image of a skin: shows one frame of the slot's sprite sheet.
// A lamp or state picture over a background picture is opaque: each frame is
// laid on the part of the picture under the image, so drawing a frame paints
// this image alone.
class TSkinImage : public QWidget {
    Q_OBJECT
public:
    TSkinImage(QWidget* parent, const TSkinPictures* pictures, const TImageDescriptor& key);

    // Frame k of the key, cut from the sprite sheet at the image's current
    // size; the frame already shown is not drawn again.
    void ShowFrame(int frame);
    // Any picture instead of a frame (the state icon).
    void ShowPicture(const QImage& picture);
    int Frame() const { return frame_; }
    // A lamp or state picture (file code 1000 and above), not a key.
    bool DrawnByProgram() const { return key_.code >= 1000; }
    TKeyMenuKind MenuKind() const;
    const QPixmap& Shown() const { return shown_; }

signals:
    void KeyDown(int tag);
    void KeyUp(int tag);
    void Clicked(int tag, const QString& name);
    void DoubleClicked(int tag, const QString& name);
    void MenuRequested(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent*) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void moveEvent(QMoveEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    // The frames cut so far are for this place, size and scale.
    bool CutsAreCurrent() const;
    QPixmap Compose(const QImage& top) const;
    bool UsesDoubleSize() const;
    void Recut();

    const TSkinPictures* skin_;
    TImageDescriptor key_;
    int frame_ = -1;
    qint64 picture_ = 0; // cache key of the picture shown instead of a frame
    QPixmap shown_;
    QHash<int, QPixmap> frames_;      // cut frames, by index
    QHash<qint64, QPixmap> pictures_; // pictures shown, by cache key
    QRect cutFor_;
    bool cutDouble_ = false;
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
