#include "desktop/desktop.h"

#include "platform/ini_file.h"

#include <QDir>
#include <QTimer>

namespace {

// A folder name inside the data folder: relative, never climbing out of it.
QString SafeHome(const QString& home) {
    const QString h = QDir::cleanPath(QString(home).replace(u'\\', u'/'));
    if (h.isEmpty() || h == QLatin1String(".") || QDir::isAbsolutePath(h) || h.startsWith(u'/') ||
        h == QLatin1String("..") || h.startsWith(QLatin1String("../")))
        return QStringLiteral("Desktops");
    return h;
}

} // namespace

TDesktop::TDesktop(const QString& dataFolder, const TIniFile& settings, QObject* parent)
    : QObject(parent), loadTimer_(new QTimer(this)) {
    TDesktopSettings keys;
    ReadSettingsFrom(keys, settings);
    folder_ = QDir(dataFolder).filePath(SafeHome(keys.Home)) + u'/';
    defaultName_ = FileNamePart(keys.Default);
    if (defaultName_.isEmpty()) defaultName_ = QStringLiteral("Default.dst");
    currentName_ = defaultName_;
    QDir().mkpath(folder_);
    loadTimer_->setObjectName(QStringLiteral("TimerDesktop"));
    loadTimer_->setSingleShot(true);
    loadTimer_->setInterval(50);
    connect(loadTimer_, &QTimer::timeout, this, &TDesktop::FinishLoad);
}

bool TDesktop::LoadPending() const {
    return loadTimer_->isActive();
}

QString TDesktop::FileNamePart(const QString& path) {
    QString name = path.mid(qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1).trimmed();
    // A pattern left in a dialog's name field names no desktop.
    if (name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'*') ||
        name.contains(u'?'))
        name.clear();
    return name;
}

QString TDesktop::FileOf(const QString& name) const {
    const QString part = FileNamePart(name);
    return folder_ + (part.isEmpty() ? defaultName_ : part);
}

void TDesktop::Start() {
    loadTimer_->stop();
    currentName_ = defaultName_;
    LoadMainPlacement();
}

void TDesktop::LoadDesktop(const QString& chosen) {
    const QString part = FileNamePart(chosen);
    if (part.isEmpty()) return;
    pendingName_ = part;
    loadTimer_->start();
}

void TDesktop::FinishLoad() {
    currentName_ = pendingName_;
    LoadMainPlacement();
    emit mainPlaced();
    LoadSessionWindows();
    emit loaded();
}

bool TDesktop::SaveDesktop(const QString& chosen) {
    const QString part = FileNamePart(chosen);
    if (part.isEmpty()) return false;
    currentName_ = part;
    return SaveGroups(FileOf(part), {TDesktopGroup::Session, TDesktopGroup::Main});
}

void TDesktop::LoadMainPlacement() {
    LoadGroup(FileOf(currentName_), TDesktopGroup::Main);
}

bool TDesktop::SaveMainPlacement() {
    return SaveGroups(FileOf(currentName_), {TDesktopGroup::Main});
}

void TDesktop::LoadSessionWindows() {
    LoadGroup(FileOf(currentName_), TDesktopGroup::Session);
}

bool TDesktop::SaveSessionWindows(const QString& name) {
    return SaveGroups(FileOf(name), {TDesktopGroup::Session});
}

bool TDesktop::Close() {
    loadTimer_->stop();
    currentName_ = defaultName_;
    return SaveMainPlacement();
}

void TDesktop::LoadGroup(const QString& file, TDesktopGroup group) {
    const TIniFile ini(file); // a file that is missing or cannot be read gives the defaults
    const QList<QRect> screens = Screens ? Screens() : QList<QRect>();
    QList<QPoint> movedTo; // where windows brought onto a screen went
    for (const TDesktopWindow& entry : Windows) {
        if (entry.Group != group || !entry.Window) continue;
        const std::unique_ptr<TPlacedWindow> window = entry.Window();
        if (!window) continue;
        const TPlacement now = window->Current();
        TPlacement defaults{entry.DefaultPlace.x(), entry.DefaultPlace.y(), now.Width, now.Height, false};
        TPlacement p = Placement::Read(ini, entry.Section, defaults, entry.Kind);
        if (entry.Kind == TPlacementKeys::TKind::PlaceOnly) {
            // Saved while a skin change had parked it aside.
            if (p.Left < Placement::kParkedBelow) p.Left = 0;
            p.Width = now.Width;
            p.Height = now.Height;
            p.Visible = now.Visible;
        }
        if (PositionsHonoured) {
            const TPlacement placed = Placement::BringOnScreen(p, window->Frame(), screens);
            if (!(placed == p)) {
                p = Placement::StepAside(placed, window->Frame(), screens, movedTo);
                movedTo << QPoint(p.Left, p.Top);
            } else {
                p = placed;
            }
        }
        window->Apply(p, PositionsHonoured);
    }
}

bool TDesktop::SaveGroups(const QString& file, std::initializer_list<TDesktopGroup> groups) {
    TIniFile ini(file);
    for (TDesktopGroup group : groups)
        for (const TDesktopWindow& entry : Windows) {
            if (entry.Group != group || !entry.Window) continue;
            if (const std::unique_ptr<TPlacedWindow> window = entry.Window())
                Placement::Write(ini, entry.Section, window->Current(), entry.Kind, PositionsHonoured);
        }
    if (ini.UpdateFile()) {
        lastError_.clear();
        return true;
    }
    lastError_ = ini.ReadError();
    return false;
}
