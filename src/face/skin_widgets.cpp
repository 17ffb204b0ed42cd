#include "face/skin_widgets.h"

#include "face/skin_render.h"
#include "platform/tag.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

TSkinImage::TSkinImage(QWidget* parent, const QImage* sheet, const TImageDescriptor& key)
    : QWidget(parent), sheet_(sheet), key_(key) {
    setProperty("VclClass", QByteArrayLiteral("TImage"));
    setProperty("SkinControl", true); // its Tag is an action code
    setAttribute(Qt::WA_NoSystemBackground);
}

void TSkinImage::ShowFrame(int frame) {
    if (size() != framesSize_) {
        frames_.clear();
        framesSize_ = size();
    }
    auto it = frames_.find(frame);
    if (it == frames_.end()) {
        TImageDescriptor d = key_;
        d.width = width();
        d.height = height();
        const QImage cut = sheet_ && !sheet_->isNull() ? SkinFrame(*sheet_, d, frame) : QImage();
        it = frames_.insert(frame, QPixmap::fromImage(cut));
    }
    frame_ = frame;
    shown_ = *it;
    update();
}

void TSkinImage::ShowPicture(const QImage& picture) {
    frame_ = -1;
    shown_ = QPixmap::fromImage(picture);
    update();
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
