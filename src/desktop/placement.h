#pragma once

#include "platform/ini_keys.h"

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class TIniFile;

// Where a window is: the top left corner of its frame and the size of its
// client area, the two things a window system lets a program set without
// knowing the other's decoration. Saving and loading the same pair never moves
// a window by its frame.
struct TPlacement {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = false;
    bool operator==(const TPlacement&) const = default;
};

// The keys of one window's section of a desktop file. The main window keeps
// only its place: the skins decide its size and it is always shown.
struct TPlacementKeys {
    enum class TKind { Window, PlaceOnly };
    QString Section;
    TPlacement& Value;
    TPlacement Defaults;
    TKind Kind = TKind::Window;
    bool WithPosition = true; // false where the window system keeps positions to itself

    template <class V> void Keys(V& v) {
        if (Kind == TKind::Window) v(Section, "Visible", Value.Visible, Defaults.Visible);
        if (WithPosition) {
            v(Section, "Left", Value.Left, Defaults.Left);
            v(Section, "Top", Value.Top, Defaults.Top);
        }
        if (Kind == TKind::Window) {
            v(Section, "Width", Value.Width, Defaults.Width);
            v(Section, "Height", Value.Height, Defaults.Height);
        }
    }
};

namespace Placement {

// Values a desktop file may hold; others are taken as damage.
inline constexpr int kMaxCoordinate = 100000;
inline constexpr QSize kMinSize{60, 30};
inline constexpr int kMaxExtent = 20000;
// How much of a window's top band must lie on one screen for the user to grab it.
inline constexpr QSize kGrip{64, 24};
// The main window's left while a skin change parks it aside.
inline constexpr int kParkedBelow = -2000;

// A section as stored, damaged values replaced by the defaults.
TPlacement Read(const TIniFile& ini, const QString& section, const TPlacement& defaults,
                TPlacementKeys::TKind kind = TPlacementKeys::TKind::Window);
// Writes a section; without positions, Left and Top stay as the file has them.
void Write(TIniFile& ini, const QString& section, const TPlacement& placement,
           TPlacementKeys::TKind kind = TPlacementKeys::TKind::Window, bool withPosition = true);

// The frame rectangle of a placement with the window's decoration around the client area.
QRect FrameOf(const TPlacement& p, const QMargins& frame);
// Whether the user can reach the window: enough of its top band on one screen.
bool Reachable(const QRect& frameRect, const QList<QRect>& screens);
// The placement brought onto the screens that exist (their available
// geometries): a reachable window stays as it is; another goes to the screen
// it overlaps most, or the nearest one, made no larger than that screen and
// moved inside it. No screens known: unchanged.
TPlacement BringOnScreen(const TPlacement& p, const QMargins& frame, const QList<QRect>& screens);
// A window that had to be brought onto a screen at a corner another such
// window took steps aside diagonally, wholly on a screen where it can, else
// still reachable, so neither hides the other.
inline constexpr int kStepAside = 24;
TPlacement StepAside(const TPlacement& p, const QMargins& frame, const QList<QRect>& screens,
                     const QList<QPoint>& taken);

} // namespace Placement
