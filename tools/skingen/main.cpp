// lindar-skingen: draws the built-in skins and renders previews of them.
#include "art.h"
#include "phones.h"
#include "preview.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

namespace {

int Usage() {
    QTextStream(stderr)
        << "usage: lindar-skingen generate <folder>\n"
           "       lindar-skingen preview <skins folder> <out.png> <telephone.skn> [module.skx ...]\n"
           "       lindar-skingen previews <skins folder> <out folder>\n";
    return 2;
}

bool Preview(const QString& skins, const QString& out, const QStringList& files) {
    QStringList errors;
    const QImage face = RenderFace(skins, files, &errors);
    for (const QString& e : errors)
        QTextStream(stderr) << e << "\n";
    return errors.isEmpty() && face.save(out, "PNG");
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == u"generate") {
        QDir().mkpath(args[1]);
        QString error;
        // The skin files and pictures, then the double-size pictures of screens that scale.
        for (int scale : {1, 2}) {
            Art::SetScale(scale);
            if (!WriteTelephones(args[1], &error) || !WriteModules(args[1], &error)) {
                QTextStream(stderr) << error << "\n";
                return 1;
            }
        }
        Art::SetScale(1);
        return 0;
    }
    if (args.size() >= 4 && args[0] == u"preview") return Preview(args[1], args[2], args.mid(3)) ? 0 : 1;
    if (args.size() == 3 && args[0] == u"previews") {
        QDir().mkpath(args[2]);
        const QString dir = QDir(args[2]).absolutePath() + u'/';
        bool ok = true;
        const QStringList phones = {QStringLiteral("Analog.skn"),  QStringLiteral("Lh.skn"),
                                    QStringLiteral("Fci.skn"),     QStringLiteral("Entry.skn"),
                                    QStringLiteral("Economy.skn"), QStringLiteral("Advance.skn")};
        for (const QString& phone : phones)
            ok &= Preview(args[1], dir + QFileInfo(phone).baseName() + QStringLiteral(".png"), {phone});
        // Every module type after a telephone that takes it, two Lh20 after the H16.
        ok &= Preview(args[1], dir + QStringLiteral("Lh+Lh20+Lh20.png"),
                      {QStringLiteral("Lh.skn"), QStringLiteral("Lh20.skx"), QStringLiteral("Lh20.skx")});
        ok &= Preview(args[1], dir + QStringLiteral("Entry+Dss+Dss.png"),
                      {QStringLiteral("Entry.skn"), QStringLiteral("Dss.skx"), QStringLiteral("Dss.skx")});
        ok &= Preview(args[1], dir + QStringLiteral("Advance+Blf.png"),
                      {QStringLiteral("Advance.skn"), QStringLiteral("Blf.skx")});
        ok &= Preview(args[1], dir + QStringLiteral("Economy+Dss+Blf.png"),
                      {QStringLiteral("Economy.skn"), QStringLiteral("Dss.skx"), QStringLiteral("Blf.skx")});
        return ok ? 0 : 1;
    }
    return Usage();
}
