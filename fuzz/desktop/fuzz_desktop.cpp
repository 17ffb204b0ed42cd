// The desktop file reader and the placement rules on arbitrary bytes.
#include "desktop/placement.h"
#include "platform/ini_file.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TIniFile ini{QString()};
    ini.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QList<QRect> screens{QRect(0, 0, 1280, 900), QRect(1280, -200, 1920, 1080)};
    const QMargins frame(4, 28, 4, 4);
    const TPlacement defaults{0, 100, 300, 200, false};
    QList<QPoint> taken;
    for (const QString& section : ini.ReadSections()) {
        const TPlacement p = Placement::Read(ini, section, defaults);
        // What a file gives is always a size a window can take.
        if (p.Width < Placement::kMinSize.width() || p.Height < Placement::kMinSize.height())
            __builtin_trap();
        const TPlacement placed = Placement::BringOnScreen(p, frame, screens);
        // Every window read ends where the user can reach it, and stays there.
        if (!Placement::Reachable(Placement::FrameOf(placed, frame), screens)) __builtin_trap();
        if (!(Placement::BringOnScreen(placed, frame, screens) == placed)) __builtin_trap();
        // Written and read back, it is the same.
        TIniFile out{QString()};
        Placement::Write(out, section, placed);
        if (!(Placement::Read(out, section, defaults) == placed)) __builtin_trap();
        // Stepping aside from the windows placed before keeps it reachable.
        const TPlacement aside = Placement::StepAside(placed, frame, screens, taken);
        if (!Placement::Reachable(Placement::FrameOf(aside, frame), screens)) __builtin_trap();
        taken << QPoint(aside.Left, aside.Top);
        Placement::Read(ini, section, defaults, TPlacementKeys::TKind::PlaceOnly);
    }
    return 0;
}
