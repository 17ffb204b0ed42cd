#include "shell/placeholder_face.h"

#include "terminal/state_icons.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {

// Frames of a key lamp: dark, first colour, second colour.
QPixmap LampPicture(int frame) {
    static const QColor colours[3] = {QColor(0x2b, 0x2e, 0x33), QColor(0xe0, 0x3a, 0x2f), QColor(0x38, 0xc0, 0x5a)};
    QPixmap pm(10, 10);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x11, 0x11, 0x11), 1));
    p.setBrush(colours[frame]);
    p.drawEllipse(QRectF(0.5, 0.5, 9, 9));
    return pm;
}

// A label like the face's status label: same font family and look.
QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& r, int px, bool bold, Qt::Alignment align,
                  const char* colour = "#1d2a1c") {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    if (const auto* like = parent->findChild<QLabel*>(QStringLiteral("LabelSTAT"))) l->setFont(like->font());
    QFont f = l->font();
    f.setPixelSize(px);
    f.setBold(bold);
    l->setFont(f);
    l->setGeometry(r);
    l->setAlignment(align);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(colour)));
    l->show();
    return l;
}

} // namespace

TPlaceholderFace::TPlaceholderFace(QWidget* face) : face_(face) {
    for (int& f : frames_) f = -1;
    if (!face) return;
    for (int i = 0; i < 3; ++i) pictures_[i] = LampPicture(i);
    for (const char* name : {"LabelDISP", "LabelSTAT"})
        if (auto* l = face->findChild<QLabel*>(QLatin1String(name))) labels_.insert(QLatin1String(name), l);
    // The display glass: party (two lines), then status, tariff and clock, then the keys typed.
    if (auto* disp = Label(QStringLiteral("LabelDISP"))) {
        disp->setGeometry(54, 22, 256, 34);
        disp->setWordWrap(true);
    }
    if (auto* stat = Label(QStringLiteral("LabelSTAT"))) stat->setGeometry(30, 56, 120, 16);
    if (auto* clock = face->findChild<QLabel*>(QStringLiteral("LabelCLOCK"))) clock->setGeometry(240, 56, 70, 16);
    labels_.insert(QStringLiteral("LabelTAR"),
                   MakeLabel(face, "LabelTAR", QRect(150, 56, 88, 16), 11, true, Qt::AlignRight | Qt::AlignVCenter));
    labels_.insert(QStringLiteral("LabelKEYS"),
                   MakeLabel(face, "LabelKEYS", QRect(30, 71, 280, 14), 11, false, Qt::AlignLeft | Qt::AlignVCenter));
    labels_.insert(QStringLiteral("LabelDEST"), MakeLabel(face, "LabelDEST", QRect(30, 4, 260, 14), 11, false,
                                                          Qt::AlignLeft | Qt::AlignVCenter, "#e8e8e8"));
    auto* icon = MakeLabel(face, "ImageSTAT", QRect(26, 26, StateIcons::kSize, StateIcons::kSize), 10, false,
                           Qt::AlignCenter);
    labels_.insert(QStringLiteral("ImageSTAT"), icon);
    auto* hand = MakeLabel(face, "ImageHAND", QRect(300, 4, 20, 14), 13, true, Qt::AlignCenter, "#e8e8e8");
    hand->setText(QStringLiteral("\u260E"));
    hand->hide();
    labels_.insert(QStringLiteral("ImageHAND"), hand);

    // The key lamp strip under the face picture.
    const int top = face->height();
    face->setFixedSize(face->width(), top + 20);
    auto* strip = new QLabel(face);
    strip->setObjectName(QStringLiteral("KeyLampStrip"));
    strip->setGeometry(0, top, face->width(), 20);
    strip->setStyleSheet(QStringLiteral("background: #25282d;"));
    strip->show();
    const int step = (face->width() - 20) / kLamps;
    for (int i = 0; i < kLamps; ++i) {
        auto* lamp = new QLabel(strip);
        lamp->setObjectName(QStringLiteral("ImageLED%1").arg(i));
        lamp->setGeometry(10 + i * step + (step - 10) / 2, 5, 10, 10);
        lamp->show();
        lamps_[i] = lamp;
        DrawKeyLamp(i, 0);
    }
    lampDraws_ = 0;
}

QLabel* TPlaceholderFace::Label(const QString& name) const { return labels_.value(name).data(); }

bool TPlaceholderFace::HasElement(const QString& name) const { return Label(name) != nullptr; }

QString TPlaceholderFace::LabelText(const QString& name) const {
    const QLabel* l = Label(name);
    return l ? l->text() : QString();
}

void TPlaceholderFace::SetLabelText(const QString& name, const QString& text) {
    if (QLabel* l = Label(name)) l->setText(text);
}

void TPlaceholderFace::SetImageFrame(const QString&, int) {
    // The placeholder has no framed images (speaker, mute, fronts).
}

void TPlaceholderFace::SetImageVisible(const QString& name, bool visible) {
    if (QLabel* l = Label(name)) l->setVisible(visible);
}

void TPlaceholderFace::SetStateIcon(int index) {
    stateIcon_ = index;
    QLabel* l = Label(QStringLiteral("ImageSTAT"));
    if (!l) return;
    // The pictures are drawn once per list.
    QList<QPixmap>& icons = icons_[secondList_ ? 1 : 0];
    if (icons.isEmpty())
        for (const QImage& image : StateIcons::List(secondList_)) icons.append(QPixmap::fromImage(image));
    l->setPixmap(index >= 0 && index < icons.size() ? icons[index] : QPixmap());
}

void TPlaceholderFace::SetSecondIconList(bool second) {
    if (second == secondList_) return;
    secondList_ = second;
    if (stateIcon_ >= 0) SetStateIcon(stateIcon_);
}

void TPlaceholderFace::DrawKeyLamp(int key, int frame) {
    if (key < 0 || key >= kLamps || !lamps_[key]) return;
    ++lampDraws_;
    frames_[key] = frame;
    lamps_[key]->setPixmap(pictures_[frame >= 0 && frame <= 2 ? frame : 0]);
}

void TPlaceholderFace::SetKeyLabel(int key, const QString& text) {
    if (key >= 0 && key < kLamps && lamps_[key]) lamps_[key]->setToolTip(text);
}

int TPlaceholderFace::KeyLampFrame(int key) const { return key >= 0 && key < kLamps ? frames_[key] : -1; }
