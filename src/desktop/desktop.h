#pragma once

#include "desktop/placement.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class QTimer;
class TIniFile;

// A window as a desktop places it. The widgets' side maps it onto a real
// window: the frame's position and the client area's size, never a mix.
class TPlacedWindow {
public:
    virtual ~TPlacedWindow() = default;
    // Where it is now: frame position, client size, shown or not.
    virtual TPlacement Current() const = 0;
    // The decoration around the client area; empty while the window system has not told it.
    virtual QMargins Frame() const = 0;
    // Moves the frame (when withPosition), sizes the client area, shows or hides.
    virtual void Apply(const TPlacement& p, bool withPosition) = 0;
};

// Which windows a load or a save covers: the main window with the windows of
// the whole run, or the windows that exist while a session is open.
enum class TDesktopGroup { Main, Session };

// One window of the registry: its section, its group, its default place and
// how to reach it (null while it does not exist).
struct TDesktopWindow {
    QString Section;
    TDesktopGroup Group = TDesktopGroup::Session;
    TPlacementKeys::TKind Kind = TPlacementKeys::TKind::Window;
    QPoint DefaultPlace;
    std::function<std::unique_ptr<TPlacedWindow>()> Window;
};

// The application's keys of the desktops, read once and never written.
struct TDesktopSettings {
    QString Home;
    QString Default;
    template <class V> void Keys(V& v) {
        const QString s = QStringLiteral("Desktop");
        v(s, "Home", Home, QStringLiteral("Desktops"), TKeep::ReadOnly);
        v(s, "Default", Default, QStringLiteral("Default.dst"), TKeep::ReadOnly);
    }
};

// The desktops: their folder inside the data folder, the default and the
// current desktop, the deferred load of a chosen one, and the windows each
// desktop places. A desktop file is only ever written by a save: the default
// one at the end of a session and at exit, a named one by Save Desktop.
class TDesktop : public QObject {
    Q_OBJECT
public:
    // settings: the application's settings file.
    TDesktop(const QString& dataFolder, const TIniFile& settings, QObject* parent = nullptr);

    const QString& Folder() const { return folder_; }
    const QString& DefaultName() const { return defaultName_; }
    const QString& CurrentName() const { return currentName_; }
    bool LoadPending() const;
    // The file of a desktop: only the name part of what was chosen counts, in
    // the desktops folder; an empty name is the default desktop. A name with
    // wildcards (the dialog's "*.dst" left as it was) names none.
    QString FileOf(const QString& name) const;
    static QString FileNamePart(const QString& path);
    // Why the file of the last save that failed could not be read; empty when
    // it could (the write itself failed) or the save worked.
    const QString& LastError() const { return lastError_; }

    // The registry of placed windows, in the order they are read and written.
    QList<TDesktopWindow> Windows;
    // The available geometries of the screens that exist now.
    std::function<QList<QRect>()> Screens;
    // False where the window system places windows itself: sizes and
    // visibility are still restored, positions are neither set nor overwritten.
    bool PositionsHonoured = true;

    // At start: the default desktop becomes the current one and places the main windows.
    void Start();
    // A desktop chosen in the open dialog: loaded 50 ms later (mainPlaced, then loaded).
    void LoadDesktop(const QString& chosen);
    // A desktop chosen in the save dialog becomes the current one and gets every window.
    bool SaveDesktop(const QString& chosen);
    void LoadMainPlacement();
    bool SaveMainPlacement();
    // The session windows from the current desktop, as they are made.
    void LoadSessionWindows();
    // The session windows into a desktop (the default one when name is empty).
    bool SaveSessionWindows(const QString& name = QString());
    // At exit: the default desktop becomes the current one and gets the main windows.
    bool Close();

signals:
    // A load has placed the main windows (the skins are chosen again now).
    void mainPlaced();
    // A load has ended.
    void loaded();

private:
    void FinishLoad();
    void LoadGroup(const QString& file, TDesktopGroup group);
    bool SaveGroups(const QString& file, std::initializer_list<TDesktopGroup> groups);
    QString folder_;
    QString defaultName_;
    QString currentName_;
    QString pendingName_;
    QString lastError_;
    QTimer* loadTimer_;
};
