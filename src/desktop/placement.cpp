#include "desktop/placement.h"

#include "platform/ini_file.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>

namespace Placement {

namespace {

bool InRange(int v, int low, int high) {
    return v >= low && v <= high;
}

std::int64_t Area(const QRect& r) {
    return r.isEmpty() ? 0 : std::int64_t(r.width()) * r.height();
}

// The squared distance between a point and a rectangle (0 inside).
std::int64_t DistanceSquared(const QPoint& p, const QRect& r) {
    const std::int64_t dx = p.x() < r.left() ? r.left() - p.x() : p.x() > r.right() ? p.x() - r.right() : 0;
    const std::int64_t dy = p.y() < r.top() ? r.top() - p.y() : p.y() > r.bottom() ? p.y() - r.bottom() : 0;
    return dx * dx + dy * dy;
}

TPlacement Bounded(TPlacement p) {
    p.Left = std::clamp(p.Left, -kMaxCoordinate, kMaxCoordinate);
    p.Top = std::clamp(p.Top, -kMaxCoordinate, kMaxCoordinate);
    p.Width = std::clamp(p.Width, 1, kMaxExtent);
    p.Height = std::clamp(p.Height, 1, kMaxExtent);
    return p;
}

QMargins BoundedFrame(const QMargins& m) {
    auto b = [](int v) { return std::clamp(v, 0, 1000); };
    return {b(m.left()), b(m.top()), b(m.right()), b(m.bottom())};
}

} // namespace

TPlacement Read(const TIniFile& ini, const QString& section, const TPlacement& defaults,
                TPlacementKeys::TKind kind) {
    TPlacement p;
    TPlacementKeys keys{section, p, defaults, kind};
    ReadSettingsFrom(keys, ini);
    if (!InRange(p.Left, -kMaxCoordinate, kMaxCoordinate) ||
        !InRange(p.Top, -kMaxCoordinate, kMaxCoordinate)) {
        p.Left = defaults.Left;
        p.Top = defaults.Top;
    }
    if (kind == TPlacementKeys::TKind::Window && (!InRange(p.Width, kMinSize.width(), kMaxExtent) ||
                                                  !InRange(p.Height, kMinSize.height(), kMaxExtent))) {
        p.Width = defaults.Width;
        p.Height = defaults.Height;
    }
    return p;
}

void Write(TIniFile& ini, const QString& section, const TPlacement& placement, TPlacementKeys::TKind kind,
           bool withPosition) {
    TPlacement value = placement;
    const TPlacementKeys keys{section, value, placement, kind, withPosition};
    WriteSettingsTo(keys, ini);
}

QRect FrameOf(const TPlacement& p, const QMargins& frame) {
    const TPlacement b = Bounded(p);
    const QMargins m = BoundedFrame(frame);
    return QRect(b.Left, b.Top, b.Width + m.left() + m.right(), b.Height + m.top() + m.bottom());
}

bool Reachable(const QRect& frameRect, const QList<QRect>& screens) {
    const QRect band(frameRect.left(), frameRect.top(), frameRect.width(),
                     std::min(frameRect.height(), kGrip.height()));
    const int wide = std::min(frameRect.width(), kGrip.width());
    for (const QRect& s : screens) {
        const QRect on = band.intersected(s);
        if (on.width() >= wide && on.height() >= band.height()) return true;
    }
    return false;
}

TPlacement BringOnScreen(const TPlacement& p, const QMargins& frame, const QList<QRect>& screens) {
    QList<QRect> usable;
    for (const QRect& s : screens)
        if (!s.isEmpty()) usable << s;
    if (usable.isEmpty()) return p;
    TPlacement out = Bounded(p);
    const QMargins m = BoundedFrame(frame);
    const QRect rect = FrameOf(out, m);
    if (Reachable(rect, usable)) return out;

    // The screen it overlaps most, else the one nearest to its middle.
    const QRect* target = nullptr;
    std::int64_t best = 0;
    for (const QRect& s : usable) {
        const std::int64_t a = Area(rect.intersected(s));
        if (a > best) best = a, target = &s;
    }
    if (!target) {
        std::int64_t nearest = std::numeric_limits<std::int64_t>::max();
        for (const QRect& s : usable) {
            const std::int64_t d = DistanceSquared(rect.center(), s);
            if (d < nearest) nearest = d, target = &s;
        }
    }
    const QRect& s = *target;
    // No larger than the screen, the frame included, and wholly inside it.
    const int frameW = m.left() + m.right(), frameH = m.top() + m.bottom();
    out.Width = std::max(1, std::min(out.Width, s.width() - frameW));
    out.Height = std::max(1, std::min(out.Height, s.height() - frameH));
    const int w = out.Width + frameW, h = out.Height + frameH;
    out.Left = std::clamp(out.Left, s.left(), std::max(s.left(), s.left() + s.width() - w));
    out.Top = std::clamp(out.Top, s.top(), std::max(s.top(), s.top() + s.height() - h));
    return out;
}

TPlacement StepAside(const TPlacement& p, const QMargins& frame, const QList<QRect>& screens,
                     const QList<QPoint>& taken) {
    auto at = [](const TPlacement& c) { return QPoint(c.Left, c.Top); };
    if (!taken.contains(at(p))) return p;
    auto inside = [&](const TPlacement& c) {
        const QRect r = FrameOf(c, frame);
        return std::any_of(screens.begin(), screens.end(), [&](const QRect& s) { return s.contains(r); });
    };
    auto reachable = [&](const TPlacement& c) { return Reachable(FrameOf(c, frame), screens); };
    // Down and to the right first, then the other diagonals; wholly on a screen if it can be.
    const QPoint steps[] = {{kStepAside, kStepAside},
                            {-kStepAside, kStepAside},
                            {kStepAside, -kStepAside},
                            {-kStepAside, -kStepAside}};
    for (auto fits : std::initializer_list<std::function<bool(const TPlacement&)>>{inside, reachable})
        for (const QPoint& step : steps) {
            TPlacement c = p;
            do {
                c.Left += step.x();
                c.Top += step.y();
            } while (taken.contains(at(c)));
            if (fits(c)) return c;
        }
    return p; // no room: the same place
}

} // namespace Placement
