#include "shell/tray_info_form.h"

#include "common/texts.h"
#include "nls/form_translator.h"
#include "platform/tag.h"
#include "shell/about_form.h"
#include "shell/tool_icons.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyleHints>
#include <QVariantAnimation>

TFTrayInfo* FTrayInfo = nullptr;

namespace {

constexpr int kButton = 40;

// A telephone handset across the picture, turned by angle degrees.
void DrawHandset(QPainter& p, qreal angle) {
    p.save();
    p.translate(kButton / 2.0, kButton / 2.0);
    p.rotate(angle);
    QPainterPath path;
    path.moveTo(-11, 3);
    path.cubicTo(-11, -7, 11, -7, 11, 3);
    p.setPen(QPen(Qt::white, 4.5, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(-14, 1, 8, 5), 2, 2);
    p.drawRoundedRect(QRectF(6, 1, 8, 5), 2, 2);
    p.restore();
}

QPixmap Picture(TFTrayInfo::TAction action) {
    QPixmap pm(kButton, kButton);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QColor back;
    switch (action) {
    case TFTrayInfo::TAction::Answer:
        back = QColor(0x2e, 0x9d, 0x3c);
        break;
    case TFTrayInfo::TAction::Refuse:
        back = QColor(0xd9, 0x7a, 0x12);
        break;
    case TFTrayInfo::TAction::End:
        back = QColor(0xc6, 0x28, 0x28);
        break;
    case TFTrayInfo::TAction::Restore:
        back = QColor(0x3d, 0x5a, 0x80);
        break;
    case TFTrayInfo::TAction::PhoneBook:
        back = QColor(0x7a, 0x55, 0x30);
        break;
    }
    p.setPen(QPen(back.darker(130), 1));
    p.setBrush(back);
    p.drawEllipse(QRectF(1, 1, kButton - 2, kButton - 2));
    switch (action) {
    case TFTrayInfo::TAction::Answer:
        DrawHandset(p, -25);
        break;
    case TFTrayInfo::TAction::Refuse:
        DrawHandset(p, 0);
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(13, 27), QPointF(27, 27));
        break;
    case TFTrayInfo::TAction::End:
        DrawHandset(p, 180);
        break;
    case TFTrayInfo::TAction::Restore: // the telephone: body and keys
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(10, 11, 20, 19), 3, 3);
        p.setBrush(back);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                p.drawEllipse(QRectF(13.5 + c * 5, 17 + r * 4, 3, 3));
        p.setBrush(back.lighter(160));
        p.drawRect(QRectF(12, 12.5, 16, 3));
        break;
    case TFTrayInfo::TAction::PhoneBook: // an open book
        p.setPen(QPen(back.darker(150), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 12, 11, 16));
        p.drawRect(QRectF(20, 12, 11, 16));
        for (int i = 0; i < 3; ++i) {
            p.drawLine(QPointF(11, 16 + i * 4), QPointF(18, 16 + i * 4));
            p.drawLine(QPointF(22, 16 + i * 4), QPointF(29, 16 + i * 4));
        }
        break;
    }
    return pm;
}

QLabel* Label(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignCenter);
    l->setFocusPolicy(Qt::NoFocus);
    return l;
}

} // namespace

TFTrayInfo::TFTrayInfo(QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint),
      gate_(QGuiApplication::styleHints()->mouseDoubleClickInterval()) {
    FTrayInfo = this;
    setObjectName(QStringLiteral("FTrayInfo"));
    setWindowTitle(QStringLiteral("K7 PBX Lindar"));
    setWindowIcon(LindarIcon());
    // Shown, it leaves the keyboard where the user types; its hints show although it is never active.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(340, 138);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(rect());
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(0xd4, 0xd0, 0xc8));
    pal.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(pal);

    Image1 = Label(panel, "Image1");
    Image1->setGeometry(8, 8, 32, 32);
    Image1->setPixmap(LindarIcon().pixmap(32, 32));
    LabelStat = Label(panel, "LabelStat");
    LabelStat->setGeometry(44, 6, 252, 18);
    QFont bold = LabelStat->font();
    bold.setBold(true);
    LabelStat->setFont(bold);
    LabelDest = Label(panel, "LabelDest");
    LabelDest->setGeometry(44, 24, 252, 16);
    LabelDisp = Label(panel, "LabelDisp");
    LabelDisp->setGeometry(8, 42, 324, 46);
    QFont big = bold;
    big.setPointSizeF(bold.pointSizeF() * 1.35);
    LabelDisp->setFont(big);
    LabelDisp->setWordWrap(true);
    LabelDisp->installEventFilter(this);

    auto* row = new QWidget(panel);
    row->setObjectName(QStringLiteral("PanelButtons"));
    row->setGeometry(0, 92, 340, 44);
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(8, 0, 8, 2);
    buttons->setSpacing(14);
    buttons->addStretch(1);
    auto button = [&](const char* name, int tag, TAction action, const char* hint) {
        QLabel* b = Label(row, name);
        b->setProperty("VclClass", QStringLiteral("TImage"));
        SetTag(b, tag);
        b->setFixedSize(kButton, kButton);
        b->setPixmap(Picture(action));
        b->setCursor(Qt::PointingHandCursor);
        b->setToolTip(QString::fromUtf8(hint));
        b->installEventFilter(this);
        buttons->addWidget(b);
        return b;
    };
    ImageSPK = button("ImageSPK", 5000, TAction::Answer, "Answer by speaker");
    ImageRefuse = button("ImageRefuse", 5001, TAction::Refuse, "Refuse the call");
    ImageCancel = button("ImageCancel", 5004, TAction::End, "End the call");
    ImagePhone = button("ImagePhone", 5002, TAction::Restore, "Show the telephone");
    ImageDBF = button("ImageDBF", 5003, TAction::PhoneBook, "Show the caller in the phone book");
    buttons->addStretch(1);
    ImageDBF->hide();
    UpdateTrayButtons({});

    slide_ = new QVariantAnimation(this);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { move(v.toPoint()); });
    connect(slide_, &QVariantAnimation::finished, this, [this] {
        if (std::exchange(slidingOut_, false)) hide();
    });
    Retranslate();
}

TFTrayInfo::~TFTrayInfo() {
    if (FTrayInfo == this) FTrayInfo = nullptr;
}

void TFTrayInfo::SetLabelText(const QString& name, const QString& text) {
    if (name == u"LabelDisp")
        LabelDisp->setText(text);
    else if (name == u"LabelStat")
        LabelStat->setText(text);
    else if (name == u"LabelDest")
        LabelDest->setText(text);
}

TTrayTexts TFTrayInfo::Texts() const {
    return {windowTitle(), LabelDisp->text(), LabelStat->text(), LabelDest->text()};
}

QLabel* TFTrayInfo::ButtonOf(TAction action) const {
    switch (action) {
    case TAction::Answer:
        return ImageSPK;
    case TAction::Refuse:
        return ImageRefuse;
    case TAction::End:
        return ImageCancel;
    case TAction::Restore:
        return ImagePhone;
    case TAction::PhoneBook:
        return ImageDBF;
    }
    return nullptr;
}

bool TFTrayInfo::PhoneBookConnected() const {
    return isSignalConnected(QMetaMethod::fromSignal(&TFTrayInfo::phoneBookRequested));
}

void TFTrayInfo::UpdateTrayButtons(const TTrayButtons& b) {
    buttons_ = b;
    ImageSPK->setVisible(b.answer);
    ImageRefuse->setVisible(b.refuse);
    ImageCancel->setVisible(b.end);
    ImageDBF->setVisible(b.phoneBook);
    for (QLabel* call : {ImageSPK, ImageRefuse, ImageCancel})
        call->setEnabled(b.callsWork);
    ImageDBF->setEnabled(b.phoneBookWorks);
    ShowHints();
}

void TFTrayInfo::ShowHints() {
    // A button that is off says why under its hint.
    for (auto [button, hint] : hints_.asKeyValueRange()) {
        QString why;
        if (!button->isEnabled()) why = button == ImageDBF ? Text(8300) : Text(8301);
        button->setToolTip(why.isEmpty() ? hint : hint + u'\n' + why);
    }
}

void TFTrayInfo::SetTrayCaption(const QString& model) {
    model_ = model;
    setWindowTitle(TrayCaption(ModelDisplayName(model), Text(269)));
}

void TFTrayInfo::Retranslate() {
    for (auto [button, hint] : hints_.asKeyValueRange())
        button->setToolTip(hint);
    TranslateForm(this, true);
    SetTrayCaption(model_);
    hints_.clear();
    for (QLabel* b : {ImageSPK, ImageRefuse, ImageCancel, ImagePhone, ImageDBF})
        hints_.insert(b, b->toolTip());
    ShowHints();
}

TTrayActionLabels TFTrayInfo::ActionLabels() const {
    return {hints_.value(ImageSPK), hints_.value(ImageRefuse), hints_.value(ImageCancel),
            hints_.value(ImagePhone), hints_.value(ImageDBF)};
}

void TFTrayInfo::Act(TAction action) {
    QLabel* b = ButtonOf(action);
    if (!b || b->isHidden() || !b->isEnabled()) return;
    switch (action) {
    case TAction::Answer:
        emit answerRequested();
        break;
    case TAction::Refuse:
        emit refuseRequested();
        break;
    case TAction::End:
        emit endRequested();
        break;
    case TAction::Restore:
        emit restoreRequested();
        break;
    case TAction::PhoneBook:
        emit phoneBookRequested();
        break;
    }
}

bool TFTrayInfo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LabelDisp) {
        if (event->type() == QEvent::MouseButtonDblClick) emit displayDoubleClicked();
        return false;
    }
    auto* button = qobject_cast<QLabel*>(watched);
    if (!button) return QWidget::eventFilter(watched, event);
    auto mouse = [event] { return static_cast<QMouseEvent*>(event); };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse()->button() == Qt::LeftButton) gate_.Press();
        return true;
    case QEvent::MouseButtonDblClick:
        if (mouse()->button() == Qt::LeftButton) gate_.DoublePress();
        return true;
    case QEvent::MouseButtonRelease: {
        if (mouse()->button() != Qt::LeftButton) return true;
        const bool inside = button->rect().contains(mouse()->position().toPoint());
        if (!gate_.Release(qint64(mouse()->timestamp()), inside)) return true;
        for (TAction a :
             {TAction::Answer, TAction::Refuse, TAction::End, TAction::Restore, TAction::PhoneBook})
            if (ButtonOf(a) == button) Act(a);
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void TFTrayInfo::SlideIn(QScreen* screen) {
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen || (isVisible() && !slidingOut_)) return;
    // The panels are read each time: they may have moved since.
    const TTrayPlacement place = TrayPopupPlacement(screen->geometry(), screen->availableGeometry(), size());
    start_ = place.start;
    final_ = place.final;
    const QPoint from = isVisible() ? pos() : start_;
    slide_->stop();
    slidingOut_ = false;
    if (!isVisible()) {
        setScreen(screen);
        move(from);
        show();
    }
    slide_->setStartValue(from);
    slide_->setEndValue(final_.topLeft());
    slide_->setDuration(std::max(1, TraySlideMilliseconds(std::abs(final_.top() - from.y()))));
    slide_->start();
}

void TFTrayInfo::SlideOut() {
    if (!isVisible() || slidingOut_) return;
    slide_->stop();
    slidingOut_ = true;
    slide_->setStartValue(pos());
    slide_->setEndValue(start_);
    slide_->setDuration(std::max(1, TraySlideMilliseconds(std::abs(start_.y() - pos().y()))));
    slide_->start();
}

bool TFTrayInfo::Sliding() const {
    return slide_->state() == QAbstractAnimation::Running;
}

void TFTrayInfo::hideEvent(QHideEvent* event) {
    // Closed during a slide: the slide ends with it.
    slide_->stop();
    slidingOut_ = false;
    QWidget::hideEvent(event);
}
