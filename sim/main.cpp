// lindar-pbxsim: a stand-in Torva exchange for demonstrations and tests.
#include "pbx_sim.h"
#include "platform/folders.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lindar-pbxsim"));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Stand-in Torva exchange (loopback only)."));
    p.addHelpOption();
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Use the demo scenario."));
    const QCommandLineOption scenario(QStringLiteral("scenario"), QStringLiteral("Scenario file."),
                                      QStringLiteral("file"));
    const QCommandLineOption address(QStringLiteral("address"),
                                     QStringLiteral("Loopback address (127.0.0.1)."), QStringLiteral("ip"),
                                     QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("TCP port (6800)."),
                                  QStringLiteral("n"), QStringLiteral("6800"));
    const QCommandLineOption searchListen(QStringLiteral("search-listen"),
                                          QStringLiteral("Address the search is heard on (127.255.255.255)."),
                                          QStringLiteral("ip"), QStringLiteral("127.255.255.255"));
    const QCommandLineOption searchPort(QStringLiteral("search-port"),
                                        QStringLiteral("UDP search port (48500)."), QStringLiteral("n"),
                                        QStringLiteral("48500"));
    const QCommandLineOption control(QStringLiteral("control-port"),
                                     QStringLiteral("Control TCP port (0: none)."), QStringLiteral("n"),
                                     QStringLiteral("0"));
    const QCommandLineOption recordings(
        QStringLiteral("recordings"),
        QStringLiteral("Folder under which the scenario's recordings folder lies (none: no recordings)."),
        QStringLiteral("dir"));
    p.addOptions({demo, scenario, address, port, searchListen, searchPort, control, recordings});
    p.process(app);

    const QHostAddress host(p.value(address));
    if (!host.isLoopback()) {
        std::fprintf(stderr, "lindar-pbxsim: only loopback addresses are served\n");
        return 2;
    }
    TPbxSim sim;
    QString file = p.value(scenario);
    // The demo scenario is data: beside the program in the build tree, in share/lindar/ when installed.
    if (file.isEmpty() && p.isSet(demo))
        file = Folders::InstallFolder() + QStringLiteral("Scenarios/demo.ini");
    if (!file.isEmpty() && !sim.Scenario.Load(file)) {
        std::fprintf(stderr, "lindar-pbxsim: %s\n", qPrintable(sim.Scenario.Error));
        return 2;
    }
    sim.RecordingsBase = p.value(recordings);
    if (!sim.Listen(host, quint16(p.value(port).toUInt()))) {
        std::fprintf(stderr, "lindar-pbxsim: cannot listen on %s:%s\n", qPrintable(p.value(address)),
                     qPrintable(p.value(port)));
        return 1;
    }
    QHostAddress heard(p.value(searchListen));
    if (!heard.isLoopback()) heard = host; // 127.255.255.255 is loopback too
    if (!sim.ListenSearch(heard, quint16(p.value(searchPort).toUInt())) &&
        !sim.ListenSearch(host, quint16(p.value(searchPort).toUInt())))
        std::fprintf(stderr, "lindar-pbxsim: search not answered (port busy)\n");
    // Commands meant for this exchange must not reach another program.
    if (p.value(control).toUInt() > 0 && !sim.ListenControl(host, quint16(p.value(control).toUInt()))) {
        std::fprintf(stderr, "lindar-pbxsim: cannot listen for control commands on %s:%s\n",
                     qPrintable(p.value(address)), qPrintable(p.value(control)));
        return 1;
    }
    QObject::connect(&sim, &TPbxSim::traced, [](const QString& line) {
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    });
    QObject::connect(&sim, &TPbxSim::quitRequested, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    if (p.isSet(demo)) sim.Calls->StartDemo();
    std::printf("lindar-pbxsim on %s:%u, %d ports, %d users\n", qPrintable(host.toString()),
                unsigned(sim.Port()), int(sim.Scenario.Ports.size()), int(sim.Scenario.Users.size()));
    if (sim.ControlPort() > 0)
        std::printf("control commands on %s:%u\n", qPrintable(host.toString()), unsigned(sim.ControlPort()));
    std::fflush(stdout);

    // Commands on standard input, one per line.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buf[512];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(buf, qsizetype(n));
        qsizetype nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(nl)).trimmed();
            pending.remove(0, nl + 1);
            if (!line.isEmpty()) std::printf("%s\n", qPrintable(sim.Command(line)));
            std::fflush(stdout);
        }
    });
    return app.exec();
}
