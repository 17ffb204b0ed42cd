#include "face/skin_set.h"

#include "face/info_mess_form.h"
#include "face/label_text.h"
#include "face/skin_widgets.h"
#include "platform/font.h"

#include <QBitmap>
#include <QLabel>
#include <QTimer>

namespace {

QString SlotName(const char* part, int slot) {
    return slot == 0 ? QStringLiteral("Image%1").arg(QLatin1String(part))
                     : QStringLiteral("ImageE%1%2").arg(slot).arg(QLatin1String(part));
}

} // namespace

TSkinSet::TSkinSet(QWidget* window, QWidget* face, const QString& iniFile, const QString& installFolder,
                   const QString& dataFolder)
    : QObject(nullptr), window_(window), face_(face) {
    for (int i = 0; i < TSkin::SlotCount; ++i) {
        bgs_[size_t(i)] = new QLabel(face);
        bgs_[size_t(i)]->setObjectName(SlotName("Bg", i));
        bgs_[size_t(i)]->setAttribute(Qt::WA_TranslucentBackground);
        fgs_[size_t(i)] = new QLabel(face);
        fgs_[size_t(i)]->setObjectName(SlotName("Fg", i));
        slots_[size_t(i)] = std::make_unique<TSkin>(face, i, fgs_[size_t(i)], bgs_[size_t(i)], iniFile,
                                                    installFolder, dataFolder);
        connect(slots_[size_t(i)].get(), &TSkin::Loaded, this, &TSkinSet::SlotLoaded);
        // The change ends as soon as the last slot has loaded; the timer is the fallback.
        connect(slots_[size_t(i)].get(), &TSkin::Loaded, this, [this] {
            if (changing_ && TSkin::PendingLoads == 0)
                QTimer::singleShot(0, this, &TSkinSet::TimerSkinsTimer);
        });
    }
    TimerSkins = new QTimer(this);
    TimerSkins->setObjectName(QStringLiteral("TimerSkins"));
    TimerSkins->setInterval(500);
    connect(TimerSkins, &QTimer::timeout, this, &TSkinSet::TimerSkinsTimer);
}

TSkinSet::~TSkinSet() {
    delete info_.data();
    // The modules go first, the telephone last (it writes the "Skin" section).
    for (int i = TSkin::SlotCount - 1; i >= 0; --i)
        slots_[size_t(i)].reset();
}

void TSkinSet::SaveAll() {
    for (int i = TSkin::SlotCount - 1; i >= 0; --i)
        slots_[size_t(i)]->SaveSkin(false);
}

bool TSkinSet::ChooseSkins(int terminal, const std::array<int, 4>& modules, bool onlyDisplay, bool force) {
    const std::array<int, 5> types{terminal, modules[0], modules[1], modules[2], modules[3]};
    if (chosenOnce_ && types == chosen_ && !force) return false;
    const TSkinChoice choice = ChooseSkinFiles(terminal, modules, onlyDisplay);
    for (int i = 0; i < TSkin::SlotCount; ++i) {
        const TSkinSlotChoice& c = choice.skins[size_t(i)];
        slots_[size_t(i)]->LoadSkin(c.file, c.codeOffset, c.left);
    }
    if (choice.displayOnly) emit DisplayOnly();
    chosen_ = types;
    chosenOnce_ = true;
    // A second choice while a change runs joins it: the window is parked once
    // and comes back once, when every slot has loaded.
    const bool parked = changing_;
    changing_ = true;
    TimerSkins->start();
    delete info_.data();
    info_ = new TFInfoMess(window_, LoadingText);
    QRect face(window_->mapToGlobal(face_->geometry().topLeft()), face_->size());
    if (parked) face.translate(10000, 0); // where the face will be shown again
    QRect r = info_->geometry();
    r.moveCenter(face.center());
    info_->move(r.topLeft());
    if (!parked) window_->move(window_->x() - 10000, window_->y());
    info_->show();
    return true;
}

void TSkinSet::FinishPendingLoads() {
    for (auto& s : slots_)
        if (s->LoadIsPending()) s->LoadPendingSkin();
}

void TSkinSet::TimerSkinsTimer() {
    if (!changing_ || TSkin::PendingLoads != 0) return;
    TimerSkins->stop();
    delete info_.data();
    changing_ = false;
    window_->move(window_->x() + 10000, window_->y());
    const int height = bgs_[0]->height();
    face_->setFixedSize(1600, qMax(height, 1));
    ApplyWindowLook();
    emit SkinsChanged();
}

bool TSkinSet::SetLabelTextByCode(int code, const QString& text, int mode) {
    for (const auto& s : slots_) {
        if (s->SkinName().isEmpty()) continue;
        if (TSkinLabel* label = s->LabelByCode(code)) {
            label->setText(LabelTextAfter(label->text(), text, mode, true));
            return true;
        }
    }
    return false;
}

void TSkinSet::SetLampFrame(int code, int frame) {
    if (!TSkin::LampCache().Update(code, frame)) return;
    for (const auto& s : slots_)
        if (TSkinImage* image = s->ImageByCode(code)) image->ShowFrame(frame);
}

QWidget* TSkinSet::Control(const QString& name) const {
    for (const auto& s : slots_)
        if (QWidget* c = s->Control(name)) return c;
    return nullptr;
}

QRegion TSkinSet::FaceShape(int colorKey) const {
    const QRgb key = ColorToQColor(colorKey).rgb() & 0xFFFFFFu;
    QRegion shape;
    for (int i = 0; i < TSkin::SlotCount; ++i) {
        QLabel* bg = bgs_[size_t(i)];
        const TSkin* s = slots_[size_t(i)].get();
        if (s->SkinName().isEmpty() || bg->width() <= 0 || bg->height() <= 0) continue;
        // The picture at its own size (a scaling screen shows a double-size one).
        const QImage& ground = s->Pictures().ground;
        if (ground.isNull()) {
            shape += bg->geometry();
            continue;
        }
        // What shows of the picture: neither transparent nor of the key colour.
        const QImage img =
            ground.convertToFormat(QImage::Format_ARGB32).copy(0, 0, bg->width(), bg->height());
        QImage mask(img.size(), QImage::Format_MonoLSB);
        mask.setColorCount(2);
        mask.setColor(0, qRgb(255, 255, 255)); // outside
        mask.setColor(1, qRgb(0, 0, 0));       // inside
        mask.fill(0);
        for (int y = 0; y < img.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(line[x]) != 0 && (line[x] & 0xFFFFFFu) != key) mask.setPixel(x, y, 1);
        }
        shape += QRegion(QBitmap::fromImage(mask)).translated(bg->pos());
    }
    return shape;
}

void TSkinSet::ApplyWindowLook() {
    // The slot loaded last decides, as every load applies its look.
    const TSkinFile* look = nullptr;
    for (const auto& s : slots_)
        if (!s->SkinName().isEmpty()) look = &s->File();
    if (!look) {
        window_->clearMask();
        window_->setWindowOpacity(1.0);
        return;
    }
    if (look->type & 2) {
        QRegion shape = FaceShape(look->colorKey).translated(face_->mapTo(window_, QPoint(0, 0)));
        for (QWidget* w : window_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w != face_ && w->isVisible() && !w->isWindow()) shape += w->geometry();
        if (shape.isEmpty())
            window_->clearMask();
        else
            window_->setMask(shape);
    } else {
        window_->clearMask();
    }
    window_->setWindowOpacity((look->type & 1) ? (look->alpha & 0xFF) / 255.0 : 1.0);
}

TFInfoMess* TSkinSet::InfoMess() const {
    return info_.data();
}
