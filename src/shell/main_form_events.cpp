// The main form's side of the call events: the terminal's call states become
// events, each runs its hook; a call that rang here unanswered is listed as
// missed until it is called back or dismissed.
#include "shell/main_form_events.h"

#include "common/texts.h"
#include "face/desktop_notifier.h"
#include "link/session.h"
#include "nls/nls.h"
#include "platform/ini_file.h"
#include "shell/main_form.h"
#include "shell/main_form_terminal.h"
#include "terminal/terminal_session.h"

#include <QDBusConnection>
#include <QLocale>
#include <QMenu>
#include <QSystemTrayIcon>

namespace {
const QString kCallBack = QStringLiteral("callback");
const QString kDismiss = QStringLiteral("dismiss");
constexpr int kTooltipEntries = 5;

QString OneLine(const QString& text) {
    QString s = text;
    s.replace(u'\n', u' ');
    return s.simplified();
}

QString EntryText(const TMissedCall& e) {
    QString text =
        e.Name.isEmpty() || e.Name == e.Number ? e.Number : e.Name + QStringLiteral(" (") + e.Number + u')';
    text += QStringLiteral("  ") + QLocale().toString(e.When.toLocalTime(), QLocale::ShortFormat);
    if (e.Times > 1) text += QStringLiteral("  \u00d7") + QString::number(e.Times);
    return text;
}
} // namespace

TMainEvents::TMainEvents(TFMain* form)
    : QObject(form), Missed(form->DataFolder() + QStringLiteral("MissedCalls.txt")), f_(*form) {
    Hooks.Settings = THookSettings::Read(TIniFile(f_.IniFileName()));
    Hooks.Trace = [this](const QString& text) {
        f_.WriteTrace(text);
        qWarning("Lindar: %s", qPrintable(text));
    };
    TTerminalSession* term = f_.terminal_->Session;
    connect(term, &TTerminalSession::callStateChanged, this, &TMainEvents::StateChanged);
    connect(term, &TTerminalSession::elementApplied, this, &TMainEvents::ElementApplied);
    connect(f_.session_, &TSession::closed, this, [this] { deriver_.Reset(); });

    menu_ = new QMenu(&f_);
    menu_->setObjectName(QStringLiteral("PopupMenuMissed"));
    f_.trayIcon_->setContextMenu(menu_);
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        notifier_ = new TDesktopNotifier(bus, this);
        connect(notifier_, &TDesktopNotifier::actionInvoked, this, [this](const QString& key) {
            const QString number = notified_;
            if (key == kCallBack) CallBack(number);
            if (key == kDismiss) Dismiss(number);
        });
        connect(notifier_, &TDesktopNotifier::closed, this, [this] { notified_.clear(); });
    }
    connect(&Missed, &TMissedCalls::changed, this, &TMainEvents::ShowMissed);
    connect(f_.nls_, &TNLS::LanguageApplied, this, &TMainEvents::ShowMissed);
    Missed.Load();
    ShowMissed();
}

TMainEvents::~TMainEvents() {
    if (notifier_) notifier_->Close();
}

void TMainEvents::StateChanged(const QString& previousState) {
    const TCallView& v = f_.terminal_->Session->View;
    deriver_.Line = f_.settings_.Login.Line;
    const QString name = v.CallParties.isEmpty() ? QString() : OneLine(v.CallParties[0].Name);
    Happened(deriver_.State(previousState, v.CallState, v.ShownNumber, name));
}

void TMainEvents::ElementApplied(const TEventOutcome& out) {
    const TCallEffects& c = out.Call;
    if (!c.FrontsEvent || c.FrontsAct != u"ACT" || c.FrontsPos != 0) return;
    Happened(deriver_.Caller(c.FrontsCid, OneLine(f_.terminal_->Session->View.RingName)));
}

void TMainEvents::Happened(const QList<TCallFacts>& events) {
    for (const TCallFacts& e : events) {
        Hooks.Run(e);
        if (e.Event != TCallEvent::Missed || e.Number.isEmpty()) continue;
        Missed.Add(e.Number, e.Name, QDateTime::currentDateTime());
        if (!notifier_) continue;
        notified_ = e.Number;
        notifier_->Show({Text(8601),
                         e.Name.isEmpty() ? e.Number : e.Name + QStringLiteral("\n") + e.Number,
                         {kCallBack, Text(8602), kDismiss, Text(8603)}});
    }
}

bool TMainEvents::CallBack(const QString& number) {
    TTerminalSession& term = *f_.terminal_->Session;
    if (number.isEmpty() || !term.Commands.Allowed()) {
        f_.WriteTrace(QStringLiteral("Call back ") + number + QStringLiteral(": no commands now"));
        return false;
    }
    const QChar kind = term.Pbx.LineIndexOf(number) != 255 ? QChar(u'L') : QChar();
    if (term.SendAll(term.Commands.Dial(number, kind)) == 0) return false;
    Dismiss(number);
    return true;
}

void TMainEvents::Dismiss(const QString& number) {
    Missed.Remove(number);
    if (notifier_ && number == notified_) {
        notifier_->Close();
        notified_.clear();
    }
}

void TMainEvents::ShowMissed() {
    const QList<TMissedCall>& list = Missed.Entries();
    const QString count =
        list.isEmpty() ? QString() : Text(8605) + QStringLiteral(" ") + QString::number(list.size());
    QString tip = QStringLiteral("K7 PBX Lindar");
    if (!list.isEmpty()) tip += u'\n' + count;
    for (qsizetype i = 0; i < list.size() && i < kTooltipEntries; ++i)
        tip += u'\n' + EntryText(list[i]);
    f_.trayIcon_->setToolTip(tip);
    // The face shows them where no key has a hint of its own; the status bar counts them.
    f_.face_->setToolTip(list.isEmpty() ? QString() : tip.section(u'\n', 1));
    f_.SetStatusText(2, count);

    // clear() leaves the submenus; they go too (later: one may be running the action that changed the list).
    for (QMenu* sub : menu_->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        sub->setParent(nullptr);
        sub->deleteLater();
    }
    menu_->clear();
    menu_->addAction(Text(8600))->setEnabled(false);
    for (const TMissedCall& e : list) {
        QMenu* sub = menu_->addMenu(EntryText(e));
        const QString number = e.Number;
        sub->addAction(Text(8602), this, [this, number] { CallBack(number); });
        sub->addAction(Text(8603), this, [this, number] { Dismiss(number); });
    }
    menu_->addSeparator();
    QAction* all = menu_->addAction(Text(8604), this, [this] {
        Missed.Clear();
        if (notifier_) notifier_->Close();
        notified_.clear();
    });
    all->setEnabled(!list.isEmpty());
    QAction* show = menu_->addAction(Text(8606), &f_, [this] { f_.BringUp(); });
    show->setObjectName(QStringLiteral("MissedShowMain"));
}
