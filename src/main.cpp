#include "link/xml_form.h"
#include "phonebook/phonebook_cli.h"
#include "platform/folders.h"
#include "platform/quit_signals.h"
#include "shell/about_form.h"
#include "shell/dial_link.h"
#include "shell/main_form.h"
#include "shell/outside_control.h"
#include "shell/single_instance.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QMessageBox>

#include <cstdio>
#include <exception>
#include <memory>

int main(int argc, char* argv[]) {
    // Phone book commands run without a display and without any window.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (HasPhoneBookCommand(args)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("lindar"));
        bool handled = false;
        return RunPhoneBookCommand(QCoreApplication::arguments(), &handled);
    }
    // A number to dial: a tel: or callto: link, or --dial NUMBER.
    const TStartDial dial = ParseStartDial(args.mid(1));
    if (!dial.Error.isEmpty()) {
        std::fprintf(stderr, "lindar: %s\n", qPrintable(dial.Error));
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lindar"));
    QApplication::setApplicationDisplayName(QStringLiteral("K7 PBX Lindar"));
    QApplication::setQuitOnLastWindowClosed(false);
    try {
        // One program per data folder: a second start brings the first one up
        // or hands it the number to dial.
        const QString instanceName = TFMain::FindInstance();
        TSingleInstance instance(Folders::DataFolderOf(instanceName));
        if (!instance.Acquire(dial.Number)) return 0;
        // The whole-run forms, in this order; the main form frees the others.
        auto main = std::make_unique<TFMain>(instanceName);
        main->AttachInstance(instance);
        main->ExportOnBus(QDBusConnection::sessionBus());
        if (!dial.Number.isEmpty()) main->Outside().DialWhenOpen(dial.Number); // after login
        main->CreateLinkWindow();                                              // starts connecting
        new TFAbout(main.get());
        InstallQuitSignals(main.get(), [m = main.get()] { m->close(); });
        main->show();
        app.exec();
        main.reset();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("K7 PBX Lindar"), QString::fromLocal8Bit(e.what()));
    }
    return 0;
}
