#include "face/skin.h"

#include "common/texts.h"
#include "face/label_text.h"
#include "face/skin_render.h"
#include "face/skin_widgets.h"
#include "platform/ini_file.h"
#include "platform/tag.h"

#include <QFileInfo>

#include <QLabel>
#include <QTimer>

#include <algorithm>

TSkinEditFlags TSkin::Flags;
int TSkin::PendingLoads = 0;

TLampFrameCache& TSkin::LampCache() {
    static TLampFrameCache cache;
    return cache;
}

namespace {

const QString kSkin = QStringLiteral("Skin");
constexpr int kMaxSize = 4096; // no control of a skin is larger

int Clamp(int v) {
    return qBound(0, v, kMaxSize);
}
int ClampPos(int v) {
    return qBound(-kMaxSize, v, 4 * kMaxSize);
}

// The picture drawn at twice the size, beside the picture: "Name@2x.ext".
QString DoubleSizeName(const QString& name) {
    const int dot = name.lastIndexOf(u'.');
    const int folder = qMax(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    return dot > folder ? QString(name.left(dot) + QStringLiteral("@2x") + name.mid(dot))
                        : QString(name + QStringLiteral("@2x"));
}

// The double-size picture of one that was read; null when the skin has none
// or it is not exactly twice the size.
QImage DoubleSizePicture(const TSkinFolders& folders, const QString& name, TPictureKind kind, QSize size) {
    const TSkinPicture picture = LoadSkinPicture(folders, DoubleSizeName(name), kind);
    if (!picture.error.isEmpty() || picture.image.size() != size * 2) return QImage();
    return picture.image;
}

} // namespace

TSkin::TSkin(QWidget* face, int slot, QLabel* fg, QLabel* bg, const QString& iniFile,
             const QString& installFolder, const QString& dataFolder)
    : QObject(nullptr), face_(face), slot_(slot), fg_(fg), bg_(bg), iniFile_(iniFile),
      folders_(QString(), QString()) {
    if (slot == 0) LampCache().Clear();
    TIniFile ini(iniFile_);
    if (slot == 0) {
        Flags.modify = ini.ReadBool(kSkin, QStringLiteral("Modify"), false);
        Flags.modifyFont = ini.ReadBool(kSkin, QStringLiteral("ModifyFont"), false);
        Flags.modifyFce = ini.ReadBool(kSkin, QStringLiteral("ModifyFce"), false);
    }
    home_ = ini.ReadString(kSkin, QStringLiteral("Home"), TSkinFolders::DefaultHome);
    codeOffset_ = ini.ReadInteger(kSkin, QStringLiteral("Off"), 0);
    left_ = ClampPos(ini.ReadInteger(kSkin, QStringLiteral("Left"), 0));
    folders_ = TSkinFolders::ForHome(home_, installFolder, dataFolder);
    // The slots share one skins folder (one Home key): the first one made sets up its user copy.
    if (slot == 0 && !folders_.PrepareUserCopy()) folders_.RefreshUserCopy();
    bg_->setGeometry(left_, 0, 0, 0);
    if (fg_) fg_->hide();
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("TimerLoad") + Suffix());
    timer_->setSingleShot(true);
    timer_->setInterval(LoadDelay);
    connect(timer_, &QTimer::timeout, this, &TSkin::LoadPendingSkin);
}

TSkin::~TSkin() {
    if (pending_ && PendingLoads > 0) --PendingLoads;
    // All slots share the section; the telephone's values are the ones kept.
    if (slot_ != 0) return;
    TIniFile ini(iniFile_);
    WriteFlags(ini);
    ini.WriteString(kSkin, QStringLiteral("Home"), home_);
    ini.WriteInteger(kSkin, QStringLiteral("Off"), codeOffset_);
    ini.WriteInteger(kSkin, QStringLiteral("Left"), left_);
    ini.UpdateFile();
}

QString TSkin::KeyHint(int code) {
    if (code == SkinCode::LinkedLabel) return Text(300);
    if (code >= 600 && code <= 898) return QStringLiteral("DSS%1").arg(code - 600);
    return QString();
}

void TSkin::WriteFlags(TIniFile& ini) {
    ini.WriteBool(kSkin, QStringLiteral("Modify"), Flags.modify);
    ini.WriteBool(kSkin, QStringLiteral("ModifyFont"), Flags.modifyFont);
    ini.WriteBool(kSkin, QStringLiteral("ModifyFce"), Flags.modifyFce);
}

QString TSkin::Suffix() const {
    return slot_ == 0 ? QString() : QStringLiteral("E%1").arg(slot_);
}

void TSkin::LoadSkin(const QString& name, int codeOffset, int left) {
    if (!pending_) ++PendingLoads;
    pending_ = true;
    codeOffset_ = codeOffset;
    left_ = ClampPos(left);
    bg_->move(left_, 0);
    pendingName_ = name;
    timer_->start();
}

void TSkin::LoadPendingSkin() {
    timer_->stop();
    if (!pending_) return;
    SaveSkin(true);
    name_ = pendingName_;
    pendingName_.clear();
    LampCache().Clear(); // the new lamp images show frame 0
    lastOk_ = LoadFile();
    pending_ = false;
    if (PendingLoads > 0) --PendingLoads;
    emit Loaded(slot_);
}

void TSkin::ClearBackground() {
    bg_->clear();
    bg_->setGeometry(left_, 0, 0, 0);
    pictures_ = TSkinPictures();
    file_ = TSkinFile();
}

bool TSkin::LoadFile() {
    ClearBackground();
    if (name_.isEmpty()) return true;
    {
        const TIniFile ini(folders_.SkinFilePath(name_));
        file_ = ReadSkin(ini, Suffix());
    }
    bg_->setGeometry(left_, 0, Clamp(file_.width), Clamp(file_.height));
    auto fail = [this](const QString& error) {
        emit PictureError(error);
        // The slot stays empty: nothing of a half-read skin is saved later.
        name_.clear();
        ClearBackground();
        return false;
    };
    // Screens that scale show the double-size pictures where the skin has them.
    const bool scaled = face_->devicePixelRatioF() > 1.0;
    if (!file_.background.isEmpty()) {
        const TSkinPicture bg = LoadSkinPicture(folders_, file_.background, TPictureKind::Background);
        if (!bg.error.isEmpty()) return fail(bg.error);
        pictures_.ground = WithLowerLeftTransparent(bg.image);
        pictures_.groundAt = bg_->pos();
        if (scaled)
            pictures_.ground2x = WithLowerLeftTransparent(
                DoubleSizePicture(folders_, file_.background, TPictureKind::Background, bg.image.size()));
        QPixmap shown =
            QPixmap::fromImage(pictures_.ground2x.isNull() ? pictures_.ground : pictures_.ground2x);
        shown.setDevicePixelRatio(pictures_.ground2x.isNull() ? 1.0 : 2.0);
        bg_->setPixmap(shown);
        // The images read the pixels the label holds instead of a copy of them.
        (pictures_.ground2x.isNull() ? pictures_.ground : pictures_.ground2x) = bg_->pixmap().toImage();
        bg_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    if (!file_.foreground.isEmpty()) {
        const TSkinPicture fg = LoadSkinPicture(folders_, file_.foreground, TPictureKind::SpriteSheet);
        if (!fg.error.isEmpty()) return fail(fg.error);
        pictures_.sheet = fg.image;
        if (scaled)
            pictures_.sheet2x =
                DoubleSizePicture(folders_, file_.foreground, TPictureKind::SpriteSheet, fg.image.size());
    }
    CreateControls();
    return true;
}

void TSkin::CreateControls() {
    elements_.Build(file_, codeOffset_, Suffix());
    controls_.assign(elements_.Rows().size(), nullptr);
    bg_->lower();
    for (size_t i = 0; i < elements_.Rows().size(); ++i) {
        const TSkinElement& row = elements_.Rows()[i];
        if (row.IsImage()) {
            const TImageDescriptor& d = row.control.image;
            auto* image = new TSkinImage(face_, &pictures_, d);
            image->setObjectName(row.name);
            image->setGeometry(ClampPos(left_ + d.left), ClampPos(d.top), Clamp(d.width), Clamp(d.height));
            SetTag(image, row.code);
            image->setToolTip(KeyHint(row.code));
            if (d.code < 1000) image->setCursor(Qt::PointingHandCursor);
            connect(image, &TSkinImage::MenuRequested, this,
                    [this, image](const QPoint& at) { emit KeyMenuRequested(image, at); });
            connect(image, &TSkinImage::KeyDown, this, &TSkin::KeyDown);
            connect(image, &TSkinImage::KeyUp, this, &TSkin::KeyUp);
            connect(image, &TSkinImage::Clicked, this, &TSkin::KeyClick);
            connect(image, &TSkinImage::DoubleClicked, this, &TSkin::KeyDoubleClick);
            image->ShowFrame(0);
            image->show();
            controls_[i] = image;
        } else {
            const TLabelDescriptor& d = row.control.label;
            auto* label = new TSkinLabel(face_, d, row.control.font);
            label->setObjectName(row.name);
            label->setGeometry(ClampPos(left_ + d.left), ClampPos(d.top), Clamp(d.width), Clamp(d.height));
            SetTag(label, row.code);
            connect(label, &TSkinLabel::MenuRequested, this,
                    [this, label](const QPoint& at) { emit LabelMenuRequested(label, at); });
            connect(label, &TSkinLabel::Clicked, this, &TSkin::LabelClick);
            connect(label, &TSkinLabel::DoubleClicked, this, &TSkin::LabelDoubleClick);
            label->show();
            controls_[i] = label;
        }
    }
    RaiseDrawnImages();
    IndexControls();
}

// The images the program draws (lamps, state pictures) of every slot lie on
// top: a repaint of one looks for overlapping controls only among those
// above it, not through all keys and labels of the face. The display's
// pictures and then the telephone's first keys, its lines, lie topmost, as
// they are the ones that blink with calls.
void TSkin::RaiseDrawnImages() {
    std::vector<TSkinImage*> images;
    for (QObject* child : face_->children())
        if (auto* image = qobject_cast<TSkinImage*>(child); image && image->DrawnByProgram())
            images.push_back(image);
    auto order = [](const TSkinImage* image) {
        const int code = Tag(image);
        return code >= SkinCode::FirstKeyLamp && code < 2000 ? -code : code;
    };
    std::stable_sort(images.begin(), images.end(),
                     [&](const TSkinImage* a, const TSkinImage* b) { return order(a) < order(b); });
    for (TSkinImage* image : images)
        image->raise();
}

void TSkin::DestroyControls() {
    if (!controls_.empty()) emit Unloading(slot_);
    for (QPointer<QWidget>& c : controls_)
        delete c.data();
    controls_.clear();
    elements_.Clear();
    IndexControls();
}

void TSkin::UpdateRowsFromControls() {
    for (size_t i = 0; i < controls_.size() && i < elements_.Rows().size(); ++i) {
        QWidget* c = controls_[i];
        if (!c) continue;
        TSkinElement& row = elements_.Rows()[i];
        if (Flags.modifyFce && row.IsImage()) row.code = Tag(c);
        auto place = [&](auto& d) {
            if (!Flags.modify) return;
            d.left = c->x() - bg_->x();
            d.top = c->y();
            d.width = c->width();
            d.height = c->height();
        };
        if (row.IsImage()) {
            place(row.control.image);
        } else if (auto* label = qobject_cast<TSkinLabel*>(c)) {
            place(row.control.label);
            row.control.label.transparent = label->Transparent();
            row.control.label.align = label->Align();
            row.control.font = label->SkinFont;
        }
    }
    IndexControls(); // codes may have been taken from the controls
}

void TSkin::SaveSkin(bool destroyControls) {
    if (SkinSaveNeeded(name_, destroyControls, Flags)) {
        const QString path = folders_.UserFilePath(name_);
        const bool isNew = !QFileInfo::exists(path);
        UpdateRowsFromControls();
        TSkinFile out = file_;
        out.width = bg_->width();
        out.height = bg_->height();
        out.controls = elements_.FileControls(codeOffset_);
        TIniFile ini(path);
        WriteSkin(ini, out, Suffix(), SkinSaveParts(Flags, isNew));
        ini.UpdateFile();
    }
    if (destroyControls) DestroyControls();
}

void TSkin::IndexControls() {
    byName_.clear();
    imageByCode_.clear();
    labelByCode_.clear();
    const auto& rows = elements_.Rows();
    // The first row of a name or code wins, as a search from the top finds it.
    for (size_t i = 0; i < rows.size() && i < controls_.size(); ++i) {
        if (!byName_.contains(rows[i].name)) byName_.insert(rows[i].name, i);
        QHash<int, size_t>& codes = rows[i].IsImage() ? imageByCode_ : labelByCode_;
        if ((rows[i].IsImage() || rows[i].IsLabel()) && !codes.contains(rows[i].code))
            codes.insert(rows[i].code, i);
    }
}

QWidget* TSkin::IndexedControl(size_t i) const {
    return i < controls_.size() ? controls_[i].data() : nullptr;
}

// Lamps and display labels are looked up for every element the exchange
// sends: through the index made when the controls were made or moved.
QWidget* TSkin::Control(const QString& name) const {
    const auto it = byName_.constFind(name);
    return it == byName_.constEnd() ? nullptr : IndexedControl(*it);
}

TSkinImage* TSkin::ImageByCode(int code) const {
    const auto it = imageByCode_.constFind(code);
    return it == imageByCode_.constEnd() ? nullptr : qobject_cast<TSkinImage*>(IndexedControl(*it));
}

TSkinLabel* TSkin::LabelByCode(int code) const {
    const auto it = labelByCode_.constFind(code);
    return it == labelByCode_.constEnd() ? nullptr : qobject_cast<TSkinLabel*>(IndexedControl(*it));
}

bool TSkin::SetLabelText(const QString& name, const QString& text, int mode) {
    auto* label = qobject_cast<QLabel*>(face_->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly));
    if (!label || label == bg_ || label == fg_) return false;
    label->setText(LabelTextAfter(label->text(), text, mode));
    return true;
}

void TSkin::ShowKeyFrame(const QString& name, int frame) {
    if (auto* image = qobject_cast<TSkinImage*>(Control(name))) image->ShowFrame(frame);
}

void TSkin::ShowListPicture(const QString& name, const QList<QImage>& list, int index) {
    if (index < 0 || index >= list.size()) return;
    if (auto* image = qobject_cast<TSkinImage*>(Control(name))) image->ShowPicture(list[index]);
}

void TSkin::SetKeyLinkedLabelText(const QString& keyName, const QString& text) {
    const auto& rows = elements_.Rows();
    for (size_t i = 0; i < rows.size() && i < controls_.size(); ++i)
        if (rows[i].IsLabel() && !rows[i].linkName.isEmpty() && rows[i].linkName == keyName) {
            if (auto* label = qobject_cast<QLabel*>(controls_[i].data())) label->setText(text);
            return;
        }
}
