#include "preview.h"

#include "face/skin_file.h"
#include "face/skin_folders.h"
#include "face/skin_render.h"
#include "platform/ini_file.h"

#include <QPainter>

namespace {

QString Sample(const TSkinControl& c, int slot) {
    const QString& n = c.name;
    // A caller's name as the call view writes it: the person over the firm.
    if (n == u"LabelDISP") return QStringLiteral("Novak Jan\nK7 Varnostel a.s.");
    if (n == u"LabelSTAT") return QStringLiteral("Connected");
    if (n == u"LabelCLOCK") return QStringLiteral("10:42");
    if (n == u"LabelKEYS") return QStringLiteral("0601234567");
    if (n == u"LabelTAR") return QStringLiteral("12,34 CZK");
    if (n == u"LabelDEST") return QStringLiteral("-> 21 Reception");
    if (n.startsWith(u"LabelN")) {
        static const char* const names[] = {"Reception", "Sales", "Office 23", "Store",   "Director", "Fax",
                                            "Night",     "Hold",  "Park 1",    "Trunk 2", "Service",  "Lab"};
        const int i = n.mid(6).toInt();
        return QString::fromLatin1(names[(i + slot * 5) % 12]) + QStringLiteral(" %1").arg(20 + i);
    }
    return QString();
}

int LampFrame(const TSkinControl& c, int slot) {
    const int code = c.image.code;
    if (code >= 1000 && code < 1200) {
        const int i = code - 1000 + slot;
        return i % 5 == 1 ? 1 : i % 7 == 3 ? 2 : 0;
    }
    if (c.name == u"ImageLEDSPK" || c.name == u"ImageFRONT") return 1;
    if (c.name == u"ImageLEDCONF") return 2;
    if (c.name == u"ImageKey5") return 1; // a pressed key
    return 0;
}

} // namespace

QImage RenderFace(const QString& skinsFolder, const QStringList& files, QStringList* errors) {
    const TSkinFolders folders(skinsFolder, skinsFolder);
    std::vector<TSkinFile> skins;
    int width = 0, height = 0, x = 0;
    std::vector<int> lefts;
    for (int i = 0; i < files.size(); ++i) {
        const TIniFile ini(folders.SkinFilePath(files[i]));
        skins.push_back(ReadSkin(ini, i == 0 ? QString() : QStringLiteral("E%1").arg(i)));
        const int left = i == 0 ? 0 : x - 15;
        lefts.push_back(left);
        x = left + skins.back().width;
        width = qMax(width, x);
        height = qMax(height, skins.back().height);
    }
    QImage out(width + 20, height + 20, QImage::Format_RGB32);
    out.fill(QColor(92, 84, 74)); // a desk
    QPainter p(&out);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (size_t i = 0; i < skins.size(); ++i) {
        const int slot = int(i);
        TSkinScene scene;
        scene.text = [slot](const TSkinControl& c) { return Sample(c, slot); };
        scene.frame = [slot](const TSkinControl& c) { return LampFrame(c, slot); };
        PaintSkin(p, skins[i], folders, QPoint(10 + lefts[i], 10), scene, errors);
    }
    return out;
}
