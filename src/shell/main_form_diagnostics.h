#pragma once

#include <QObject>
#include <QString>

class QDBusConnection;
class TFMain;
class TStallProbe;

// The stall probe of a run that asks for it (LINDAR_STALL_PROBE=1), and
// for the tools that drive the program from outside a short report on the
// session bus: cz.k7varnostel.Lindar.Diagnostics at
// /cz/k7varnostel/Lindar/Diagnostics, exported only while the probe runs.
class TMainDiagnostics : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "cz.k7varnostel.Lindar.Diagnostics")
public:
    static inline const QString kPath = QStringLiteral("/cz/k7varnostel/Lindar/Diagnostics");

    explicit TMainDiagnostics(TFMain* form);
    bool Export(const QDBusConnection& bus);

public slots:
    // One "name=value" per line: the longest stall since the last report
    // (stall, ms) and the most processor time the program used in one
    // (busy, ms), the logins of the run, session state, whether the
    // session's windows are all made (windows, 1 or 0) and handle, call
    // state, the calls the fronts, helds and parks show (-1
    // without the lists), the lamps drawn lit (key:frame) and the records of
    // the history, accounts and log selections (records=h,a,l; -1 without
    // the window or before its answer).
    QString Report();
    // Shows one of the program's windows by its name (fronts, helds, parks,
    // personals, shorts, link, phonebook, about): false when it does not
    // exist now (the session's windows live while a session is open).
    bool ShowWindow(const QString& name);
    // Double-clicks a line of a queue window (fronts, helds, parks) as the
    // user would: row counts from 0, "-1" is below the lines (the helds'
    // blank line). False when the window is not shown or has no such line.
    bool DoubleClick(const QString& list, const QString& row);

private:
    TFMain* form_;
    TStallProbe* probe_;
    int logins_ = 0;
};
