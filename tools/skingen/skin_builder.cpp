#include "skin_builder.h"

#include "art.h"
#include "platform/ini_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace {
constexpr int SheetWidth = 640;
const QColor SheetGround(255, 0, 255);
} // namespace

TSkinBuilder::TSkinBuilder(const QString& base, int width, int height)
    : base_(base), background_(Art::Canvas(QSize(width, height), QImage::Format_ARGB32_Premultiplied)),
      sheet_(Art::Canvas(QSize(SheetWidth, 4096), QImage::Format_RGB32)) {
    skin_.width = width;
    skin_.height = height;
    skin_.background = base + QStringLiteral(".png");
    skin_.foreground = base + QStringLiteral("Keys.bmp");
    background_.fill(Qt::transparent);
    sheet_.fill(SheetGround);
    painter_ = std::make_unique<QPainter>(&background_);
}

TSkinBuilder::~TSkinBuilder() = default;

QPoint TSkinBuilder::Place(const QImage& frames) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const QImage rgb = frames.convertToFormat(QImage::Format_RGB32);
    hash.addData(QByteArray(QByteArray::number(rgb.width()) + 'x' + QByteArray::number(rgb.height())));
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(rgb.constBits()), rgb.sizeInBytes()));
    const QByteArray key = hash.result();
    if (const auto it = placed_.constFind(key); it != placed_.constEnd()) return *it;
    // The sheet is laid out in logical pixels, so both scales place a frame alike.
    const QSize size = rgb.deviceIndependentSize().toSize();
    if (shelfX_ + size.width() > SheetWidth) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    const QPoint at(shelfX_, shelfY_);
    QPainter p(&sheet_);
    p.drawImage(at, rgb);
    shelfX_ += size.width();
    shelfHeight_ = qMax(shelfHeight_, size.height());
    placed_.insert(key, at);
    return at;
}

void TSkinBuilder::AddImage(const QString& name, QPoint at, QSize size, int code, const QImage& frames) {
    const QPoint sprite = Place(frames);
    TSkinControl control;
    control.name = name;
    control.image = {at.x(), at.y(), size.width(), size.height(), sprite.x(), sprite.y(), code};
    skin_.controls.push_back(control);
}

void TSkinBuilder::AddLabel(const QString& name, const QRect& box, TSkinAlign align, const QString& link,
                            const TFont& font) {
    TSkinControl control;
    control.name = name;
    control.label = {box.left(), box.top(), box.width(), box.height(), true, align, link};
    control.font = font;
    skin_.controls.push_back(control);
}

bool TSkinBuilder::Write(const QString& folder, const QString& fileName, const QColor& outside,
                         const QColor& rim, const QStringList& suffixes, QString* error) {
    painter_->end();
    const QString dir = QDir(folder).absolutePath() + u'/';
    const int scale = Art::Scale();
    const QString background = PictureName(skin_.background, scale);
    const QString foreground = PictureName(skin_.foreground, scale);
    const QImage picture = Art::Flatten(background_, outside, rim);
    if (!picture.save(dir + background, "PNG", 9)) {
        *error = QStringLiteral("cannot write ") + dir + background;
        return false;
    }
    const QImage sheet = sheet_.copy(0, 0, SheetWidth * scale, (shelfY_ + shelfHeight_) * scale);
    if (!sheet.convertToFormat(QImage::Format_RGB888).save(dir + foreground, "BMP")) {
        *error = QStringLiteral("cannot write ") + dir + foreground;
        return false;
    }
    if (scale != 1) {
        // The double-size pictures serve the skin file the first pass wrote:
        // every frame must lie where that file says.
        const TIniFile written(dir + fileName);
        const TSkinFile first = ReadSkin(written, suffixes.front());
        bool same = first.controls.size() == skin_.controls.size();
        for (size_t i = 0; same && i < skin_.controls.size(); ++i)
            same = first.controls[i].name == skin_.controls[i].name &&
                   first.controls[i].image.spriteX == skin_.controls[i].image.spriteX &&
                   first.controls[i].image.spriteY == skin_.controls[i].image.spriteY;
        if (!same) *error = dir + foreground + QStringLiteral(": frames placed apart from ") + dir + fileName;
        return same;
    }
    QFile::remove(dir + fileName);
    TIniFile ini(dir + fileName);
    for (const QString& suffix : suffixes)
        WriteSkin(ini, skin_, suffix, {suffix == suffixes.front(), true});
    if (!ini.UpdateFile()) {
        *error = QStringLiteral("cannot write ") + dir + fileName;
        return false;
    }
    return true;
}

QString PictureName(const QString& name, int scale) {
    if (scale == 1) return name;
    const int dot = name.lastIndexOf(u'.');
    return name.left(dot) + QStringLiteral("@%1x").arg(scale) + name.mid(dot);
}

TFont SkinFont(const QString& face, int size, const QColor& color, bool bold) {
    TFont font;
    font.name = face;
    font.size = size;
    font.height = TFont::HeightOfSize(size);
    font.color = int(quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16);
    font.style = bold ? TFont::Bold : 0;
    return font;
}
