#include "selection/portal_hot_key.h"

#include "platform/virtual_keys.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QRandomGenerator>

namespace {

// Waits for one Request object's Response signal, then goes.
class TResponseWaiter : public QObject {
    Q_OBJECT
public:
    TResponseWaiter(QDBusConnection bus, const QString& path,
                    std::function<void(uint, const QVariantMap&)> done, QObject* parent)
        : QObject(parent), bus_(bus), path_(path), done_(std::move(done)) {
        bus_.connect(TPortalHotKey::kService, path_, QStringLiteral("org.freedesktop.portal.Request"),
                     QStringLiteral("Response"), this, SLOT(Response(uint, QVariantMap)));
    }
    void Fail() { Finish(2, {}); }

public slots:
    void Response(uint code, const QVariantMap& results) { Finish(code, results); }

private:
    void Finish(uint code, const QVariantMap& results) {
        if (!done_) return;
        bus_.disconnect(TPortalHotKey::kService, path_, QStringLiteral("org.freedesktop.portal.Request"),
                        QStringLiteral("Response"), this, SLOT(Response(uint, QVariantMap)));
        auto done = std::exchange(done_, nullptr);
        deleteLater();
        done(code, results);
    }
    QDBusConnection bus_;
    QString path_;
    std::function<void(uint, const QVariantMap&)> done_;
};

QString Token(int n) {
    return QStringLiteral("lindar%1_%2").arg(QRandomGenerator::global()->bounded(1u << 30)).arg(n);
}

} // namespace

QDBusArgument& operator<<(QDBusArgument& out, const TPortalShortcut& s) {
    out.beginStructure();
    out << s.Id << s.Properties;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, TPortalShortcut& s) {
    in.beginStructure();
    in >> s.Id >> s.Properties;
    in.endStructure();
    return in;
}

QString PortalTrigger(int code) {
    const int key = code & 0xff;
    QString name;
    if (key >= 'A' && key <= 'Z')
        name = QChar(char16_t(key - 'A' + 'a'));
    else if (key >= '0' && key <= '9')
        name = QChar(char16_t(key));
    else if (key == ' ')
        name = QStringLiteral("space");
    else if (key >= 0x60 && key <= 0x69)
        name = QStringLiteral("KP_") + QString::number(key - 0x60);
    else if (key >= 0x70 && key <= 0x87)
        name = u'F' + QString::number(key - 0x70 + 1);
    if (name.isEmpty() || !(code & (VirtualKeys::kCtrl | VirtualKeys::kAlt))) return QString();
    QString trigger;
    if (code & VirtualKeys::kCtrl) trigger += QStringLiteral("CTRL+");
    if (code & VirtualKeys::kAlt) trigger += QStringLiteral("ALT+");
    if (code & VirtualKeys::kShift) trigger += QStringLiteral("SHIFT+");
    return trigger + name;
}

TPortalHotKey::TPortalHotKey(const QDBusConnection& bus, QObject* parent) : QObject(parent), bus_(bus) {
    qDBusRegisterMetaType<TPortalShortcut>();
    qDBusRegisterMetaType<QList<TPortalShortcut>>();
    bus_.connect(kService, kPath, kInterface, QStringLiteral("Activated"), this,
                 SLOT(OnActivated(QDBusMessage)));
}

TPortalHotKey::~TPortalHotKey() {
    Release();
}

void TPortalHotKey::Probe() {
    QDBusMessage get = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kInterface << QStringLiteral("version");
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *w;
        emit probed(!reply.isError() && reply.value().variant().toUInt() >= 1);
    });
}

void TPortalHotKey::Request(const QString& method, QList<QVariant> arguments, QVariantMap options,
                            TResponse done) {
    const QString token = Token(++tokens_);
    QString sender = bus_.baseService().mid(1);
    sender.replace(u'.', u'_');
    const QString path = kPath + QStringLiteral("/request/") + sender + u'/' + token;
    // Listening before the call: the answer may come at once.
    auto* waiter = new TResponseWaiter(bus_, path, std::move(done), this);
    options.insert(QStringLiteral("handle_token"), token);
    arguments << options;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), waiter);
    connect(watcher, &QDBusPendingCallWatcher::finished, waiter, [waiter](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        if (w->isError()) waiter->Fail();
    });
}

void TPortalHotKey::Bind(const QString& trigger, const QString& description) {
    const int generation = ++generation_;
    if (!session_.isEmpty()) {
        BindInSession(trigger, description);
        return;
    }
    const QVariantMap options{{QStringLiteral("session_handle_token"), Token(++tokens_)}};
    Request(QStringLiteral("CreateSession"), {}, options,
            [this, generation, trigger, description](uint code, const QVariantMap& results) {
                if (generation != generation_) return;
                // A string in the portal's description, an object path in some of its versions.
                const QVariant handle = results.value(QStringLiteral("session_handle"));
                session_ = code != 0 ? QString()
                           : handle.metaType() == QMetaType::fromType<QDBusObjectPath>()
                               ? handle.value<QDBusObjectPath>().path()
                               : handle.toString();
                if (session_.isEmpty()) {
                    emit bound(false);
                    return;
                }
                BindInSession(trigger, description);
            });
}

void TPortalHotKey::BindInSession(const QString& trigger, const QString& description) {
    const int generation = generation_;
    const QList<TPortalShortcut> shortcuts{
        {kShortcutId,
         {{QStringLiteral("description"), description}, {QStringLiteral("preferred_trigger"), trigger}}}};
    Request(QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(shortcuts), QString()}, {},
            [this, generation](uint code, const QVariantMap&) {
                if (generation == generation_) emit bound(code == 0);
            });
}

void TPortalHotKey::Release() {
    ++generation_;
    if (session_.isEmpty()) return;
    bus_.asyncCall(QDBusMessage::createMethodCall(
        kService, session_, QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Close")));
    session_.clear();
}

void TPortalHotKey::OnActivated(const QDBusMessage& message) {
    const QList<QVariant> args = message.arguments();
    if (session_.isEmpty() || args.size() < 2) return;
    const QString session = args[0].value<QDBusObjectPath>().path();
    if (session == session_ && args[1].toString() == kShortcutId) emit activated();
}

#include "portal_hot_key.moc"
