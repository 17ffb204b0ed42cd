#include "face/skin_widgets.h"

#include "face/skin_render.h"
#include "platform/tag.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

TSkinImage::TSkinImage(QWidget* parent, const TSkinPictures* pictures, const TImageDescriptor& key)
    : QWidget(parent), skin_(pictures), key_(key) {
    setProperty("VclClass", QByteArrayLiteral("TImage"));
    setProperty("SkinControl", true); // its Tag is an action code
    setAttribute(Qt::WA_NoSystemBackground);
    // What the program draws often is opaque, so that it repaints alone; keys
    // change only under the mouse and stay see-through.
    if (skin_ && !skin_->ground.isNull() && DrawnByProgram()) setAttribute(Qt::WA_OpaquePaintEvent);
}

bool TSkinImage::UsesDoubleSize() const {
    return skin_ && !skin_->sheet2x.isNull() && devicePixelRatioF() > 1.0;
}

bool TSkinImage::CutsAreCurrent() const {
    return cutFor_ == geometry() && cutDouble_ == UsesDoubleSize();
}

// What the face shows at the image: the background picture under it, then top.
QPixmap TSkinImage::Compose(const QImage& top) const {
    if (!testAttribute(Qt::WA_OpaquePaintEvent) || width() <= 0 || height() <= 0)
        return QPixmap::fromImage(top);
    const qreal scale = cutDouble_ ? 2.0 : 1.0;
    const bool groundTwice = cutDouble_ && !skin_->ground2x.isNull();
    const QImage& ground = groundTwice ? skin_->ground2x : skin_->ground;
    const qreal groundScale = groundTwice ? 2.0 : 1.0;
    QImage out(size() * scale, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(scale);
    QPainter p(&out);
    const QRectF box(0, 0, width(), height());
    p.fillRect(box, palette().brush(QPalette::Window));
    const QPointF at = QPointF(pos() - skin_->groundAt) * groundScale;
    p.drawImage(box, ground, QRectF(at, QSizeF(size()) * groundScale));
    if (!top.isNull()) p.drawImage(QPointF(0, 0), top);
    p.end();
    // A copy without the paint engine that an image keeps once painted on.
    return QPixmap::fromImage(out.copy());
}

void TSkinImage::ShowFrame(int frame) {
    if (!CutsAreCurrent()) {
        frames_.clear();
        pictures_.clear();
        cutFor_ = geometry();
        cutDouble_ = UsesDoubleSize();
    } else if (frame == frame_) {
        return;
    }
    auto it = frames_.find(frame);
    if (it == frames_.end()) {
        TImageDescriptor d = key_;
        d.width = width();
        d.height = height();
        const QImage* sheet = skin_ ? &skin_->sheet : nullptr;
        if (cutDouble_) {
            sheet = &skin_->sheet2x;
            d.spriteX *= 2;
            d.spriteY *= 2;
            d.width *= 2;
            d.height *= 2;
        }
        QImage cut = sheet && !sheet->isNull() ? SkinFrame(*sheet, d, frame) : QImage();
        if (cutDouble_) cut.setDevicePixelRatio(2.0);
        it = frames_.insert(frame, Compose(cut));
    }
    frame_ = frame;
    picture_ = 0;
    shown_ = *it;
    update();
}

void TSkinImage::ShowPicture(const QImage& picture) {
    if (frame_ == -1 && picture_ != 0 && picture_ == picture.cacheKey() && CutsAreCurrent()) return;
    if (!CutsAreCurrent()) {
        frames_.clear();
        pictures_.clear();
        cutFor_ = geometry();
        cutDouble_ = UsesDoubleSize();
    }
    frame_ = -1;
    picture_ = picture.cacheKey();
    // A blinking state shows the same few pictures over and over.
    auto it = pictures_.find(picture_);
    if (it == pictures_.end()) {
        if (pictures_.size() >= 16) pictures_.clear();
        it = pictures_.insert(picture_, Compose(picture));
    }
    shown_ = *it;
    update();
}

// A frame laid on the background is cut again where the image now lies.
void TSkinImage::Recut() {
    if (frame_ < 0 || CutsAreCurrent()) return;
    const int frame = frame_;
    frame_ = -1;
    ShowFrame(frame);
}

void TSkinImage::moveEvent(QMoveEvent*) {
    Recut();
}

void TSkinImage::resizeEvent(QResizeEvent*) {
    Recut();
}

void TSkinImage::paintEvent(QPaintEvent*) {
    if (shown_.isNull()) return;
    QPainter p(this);
    p.drawPixmap(0, 0, shown_);
}

void TSkinImage::mousePressEvent(QMouseEvent* e) {
    const int tag = Tag(this);
    if (tag < 900) {
        if (e->button() == Qt::LeftButton) {
            ShowFrame(1);
            emit KeyDown(tag);
        } else {
            ShowFrame(0);
        }
    }
    e->accept();
}

void TSkinImage::mouseReleaseEvent(QMouseEvent* e) {
    const int tag = Tag(this);
    if (tag < 900) {
        ShowFrame(0);
        emit KeyUp(tag);
        repaint();
    }
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit Clicked(tag, objectName());
    e->accept();
}

TKeyMenuKind TSkinImage::MenuKind() const {
    if (key_.code >= 600 && key_.code <= 711) return TKeyMenuKind::Terminal;
    return key_.code < 900 ? TKeyMenuKind::Function : TKeyMenuKind::None;
}

// A key's menu replaces the face's own; lamps and pictures leave it to the face.
void TSkinImage::contextMenuEvent(QContextMenuEvent* e) {
    if (MenuKind() == TKeyMenuKind::None) {
        e->ignore();
        return;
    }
    emit MenuRequested(e->globalPos());
    e->accept();
}

void TSkinImage::mouseDoubleClickEvent(QMouseEvent* e) {
    emit DoubleClicked(Tag(this), objectName());
    e->accept();
}

TSkinLabel::TSkinLabel(QWidget* parent, const TLabelDescriptor& d, const TFont& font)
    : QLabel(parent), transparent_(d.transparent), align_(d.align) {
    setProperty("SkinControl", true); // its Tag is an action code
    setAlignment(SkinTextAlignment(d.align, Qt::AlignVCenter));
    setAutoFillBackground(!d.transparent);
    setWordWrap(false);
    setTextFormat(Qt::PlainText);
    SetSkinFont(font);
}

void TSkinLabel::SetSkinFont(const TFont& font) {
    SkinFont = font;
    setFont(ToQFont(font));
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, ColorToQColor(font.color));
    if (!transparent_) pal.setColor(QPalette::Window, ColorToQColor(int(0xFF00000Fu)));
    setPalette(pal);
}

void TSkinLabel::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit Clicked(objectName());
    QLabel::mouseReleaseEvent(e);
}

void TSkinLabel::mouseDoubleClickEvent(QMouseEvent* e) {
    emit DoubleClicked(objectName());
    QLabel::mouseDoubleClickEvent(e);
}

void TSkinLabel::contextMenuEvent(QContextMenuEvent* e) {
    emit MenuRequested(e->globalPos());
    e->accept();
}
