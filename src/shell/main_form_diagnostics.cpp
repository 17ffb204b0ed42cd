#include "shell/main_form_diagnostics.h"

#include "common/stall_probe.h"
#include "linesettings/short_forms.h"
#include "link/session.h"
#include "link/xml_form.h"
#include "phonebook_ui/dbf_form.h"
#include "queues/queue_forms.h"
#include "queues/queues.h"
#include "records/record_list.h"
#include "records/record_window.h"
#include "records_ui/record_forms.h"
#include "shell/about_form.h"
#include "shell/main_form.h"
#include "shell/main_form_queues.h"
#include "shell/main_form_records.h"
#include "shell/main_form_terminal.h"
#include "shell/outside_control.h"
#include "terminal/terminal_session.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QListView>
#include <QMouseEvent>
#include <QStringList>

#include <algorithm>

TMainDiagnostics::TMainDiagnostics(TFMain* form) : QObject(form), form_(form), probe_(new TStallProbe(this)) {
    connect(probe_, &TStallProbe::stalled, form_,
            [this](qint64 ms) { form_->WriteTrace(QStringLiteral("Stall of %1 ms").arg(ms)); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        form_->WriteTrace(QStringLiteral("Longest stall of the run: %1 ms").arg(probe_->LongestOfRun()));
    });
    connect(&form_->Session(), &TSession::opened, this, [this] { ++logins_; });
    probe_->Start();
}

bool TMainDiagnostics::Export(const QDBusConnection& bus) {
    QDBusConnection connection(bus);
    return connection.isConnected() &&
           connection.registerObject(kPath, this, QDBusConnection::ExportAllSlots);
}

QString TMainDiagnostics::Report() {
    const TSession& session = form_->Session();
    const TQueues* queues = form_->Queues().Queues();
    auto rows = [queues](const TQueueList TQueues::*list) {
        if (!queues) return -1;
        const QList<TQueueRow>& all = (queues->*list).Rows();
        return int(std::count_if(all.cbegin(), all.cend(), [](const TQueueRow& r) { return r.Call; }));
    };
    QStringList lamps;
    if (const TTerminalSession* terminal = form_->Terminal().Session)
        for (int key = 0; key < TLampFrames::kKeys; ++key)
            if (const int frame = terminal->Frames.DrawnFrame(key); frame > 0)
                lamps << QStringLiteral("%1:%2").arg(key).arg(frame);
    // The records each record window's selection holds (-1: no window or no answer yet).
    QStringList records;
    const TMainRecords& windows = form_->Records();
    for (const TFRecords* w :
         std::initializer_list<const TFRecords*>{windows.History(), windows.Accounts(), windows.Log()}) {
        const TRecordList* list = w ? &w->Rules().List() : nullptr;
        records << QString::number(list && list->HaveData() ? list->RecordCount() : -1);
    }
    const auto [stall, busy] = probe_->TakeLongest();
    return QStringList{QStringLiteral("stall=%1").arg(stall),
                       QStringLiteral("busy=%1").arg(busy),
                       QStringLiteral("logins=%1").arg(logins_),
                       QStringLiteral("session=") + form_->Outside().SessionState(),
                       QStringLiteral("windows=%1").arg(form_->SessionWindowsMade() ? 1 : 0),
                       QStringLiteral("handle=%1").arg(session.Handle()),
                       QStringLiteral("call=") + form_->Outside().CallState(),
                       QStringLiteral("fronts=%1").arg(rows(&TQueues::Fronts)),
                       QStringLiteral("helds=%1").arg(rows(&TQueues::Helds)),
                       QStringLiteral("parks=%1").arg(rows(&TQueues::Parks)),
                       QStringLiteral("lamps=") + lamps.join(u','),
                       QStringLiteral("records=") + records.join(u',')}
        .join(u'\n');
}

bool TMainDiagnostics::ShowWindow(const QString& name) {
    // The windows there are, by the globals that name them.
    static const QList<std::pair<QString, QWidget* (*)()>> windows{
        {QStringLiteral("fronts"), []() -> QWidget* { return FFront; }},
        {QStringLiteral("helds"), []() -> QWidget* { return FHold; }},
        {QStringLiteral("parks"), []() -> QWidget* { return FPark; }},
        {QStringLiteral("personals"), []() -> QWidget* { return FPer; }},
        {QStringLiteral("shorts"), []() -> QWidget* { return FShorts; }},
        {QStringLiteral("link"), []() -> QWidget* { return FXML; }},
        {QStringLiteral("phonebook"), []() -> QWidget* { return FDbf; }},
        {QStringLiteral("about"), []() -> QWidget* { return FAbout; }},
        {QStringLiteral("history"), []() -> QWidget* { return FHist; }},
        {QStringLiteral("accounts"), []() -> QWidget* { return FAcc; }},
        {QStringLiteral("log"), []() -> QWidget* { return FLog; }},
    };
    for (const auto& [window, find] : windows) {
        if (window != name) continue;
        QWidget* w = find();
        if (w) w->show();
        return w != nullptr;
    }
    return false;
}

bool TMainDiagnostics::DoubleClick(const QString& list, const QString& row) {
    const TMainQueues& queues = form_->Queues();
    TFQueue* window = list == QStringLiteral("fronts")  ? static_cast<TFQueue*>(queues.Fronts())
                      : list == QStringLiteral("helds") ? static_cast<TFQueue*>(queues.Helds())
                      : list == QStringLiteral("parks") ? static_cast<TFQueue*>(queues.Parks())
                                                        : nullptr;
    bool number = false;
    const int r = row.toInt(&number);
    if (!window || !window->isVisible() || !number) return false;
    QListView* view = window->ListBox1;
    QPoint at(4, view->viewport()->height() - 2);
    if (r >= 0) {
        const QModelIndex index = view->model()->index(r, 0);
        if (!index.isValid()) return false;
        at = view->visualRect(index).center();
    } else if (view->indexAt(at).isValid()) {
        return false; // the lines fill the window
    }
    const QPointF global = view->viewport()->mapToGlobal(QPointF(at));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), global, Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &e);
    }
    return true;
}
