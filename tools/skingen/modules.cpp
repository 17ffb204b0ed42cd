#include "parts.h"
#include "phones.h"

#include <vector>

using Parts::L;

namespace {

struct TModule {
    QString file, base, model;
    int width, height;
    Art::TPalette pal;
};

// A module's shell starts at its left edge; its right 15 pixels lie under the next module.
void Shell(TSkinBuilder& b, const TModule& m) {
    const QRectF shell(1, 2, m.width - 15, m.height - 5);
    Art::DrawBody(b.Paint(), shell, 16, shell.adjusted(9, 9, -9, -9), 10, m.pal);
}

bool Finish(TSkinBuilder& b, const TModule& m, const QString& folder, QString* error) {
    return b.Write(folder, m.file, Parts::Outside(), m.pal.body.darker(230),
                   {QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("E3"), QStringLiteral("E4")},
                   error);
}

const Art::TPalette Dark{QColor(58, 60, 66),    QColor(44, 46, 51),    QColor(72, 75, 82),
                         QColor(236, 236, 236), QColor(160, 164, 172), QColor(0, 0, 0),
                         QColor(0, 0, 0),       QColor(0, 0, 0),       QColor(88, 92, 100)};
const Art::TPalette Beige{QColor(196, 192, 180), QColor(182, 178, 166), QColor(234, 231, 222),
                          QColor(40, 40, 40),    QColor(84, 80, 72),    QColor(0, 0, 0),
                          QColor(0, 0, 0),       QColor(0, 0, 0),       QColor(224, 221, 212)};

// A module of key columns on strips.
bool FieldModule(const TModule& m, QPoint origin, int cellWidth, int pitch,
                 const std::vector<std::vector<int>>& cols, QSize keySize, const QString& folder,
                 QString* error) {
    TSkinBuilder b(m.base, m.width, m.height);
    Shell(b, m);
    Parts::KeyField(b, m.pal, origin, cellWidth, pitch, cols, keySize);
    Art::DrawLogo(b.Paint(), QRectF(20, m.height - 40, m.width - 45, 20), m.model, m.pal);
    return Finish(b, m, folder, error);
}

// 16 keys in one column.
bool Dss(const QString& folder, QString* error) {
    return FieldModule({L("Dss.skx"), L("Dss"), L("DSS 16"), 188, 500, Dark}, QPoint(16, 34), 150, 26,
                       {Parts::Range(0, 16)}, QSize(24, 16), folder, error);
}

// 90 keys in five strips of 18.
bool Blf(const QString& folder, QString* error) {
    std::vector<std::vector<int>> cols;
    for (int c = 0; c < 5; ++c)
        cols.push_back(Parts::Range(c * 18, 18));
    return FieldModule({L("Blf.skx"), L("Blf"), L("BLF 90"), 639, 500, Dark}, QPoint(16, 30), 120, 23, cols,
                       QSize(18, 12), folder, error);
}

// 20 keys of the H series, two staggered columns around one strip.
bool Lh20(const QString& folder, QString* error) {
    const TModule m{L("Lh20.skx"), L("Lh20"), L("H20"), 200, 560, Beige};
    TSkinBuilder b(m.base, m.width, m.height);
    Shell(b, m);
    Parts::Staggered(b, m.pal, 0, 10, QPoint(14, 44), 44, QRectF(46, 34, 94, 458), 146);
    Art::DrawLogo(b.Paint(), QRectF(20, 506, 150, 20), m.model, m.pal);
    return Finish(b, m, folder, error);
}

} // namespace

bool WriteModules(const QString& folder, QString* error) {
    return Dss(folder, error) && Blf(folder, error) && Lh20(folder, error);
}
