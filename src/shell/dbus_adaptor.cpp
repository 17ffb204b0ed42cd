#include "shell/dbus_adaptor.h"

#include "common/texts.h"

#include <QDBusMessage>
#include <QStringList>

namespace {
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kError = QStringLiteral("cz.k7varnostel.Lindar.Error.");
} // namespace

TLindarAdaptor::TLindarAdaptor(TOutsideControl* control) : QDBusAbstractAdaptor(control), control_(control) {}

QString TLindarAdaptor::SessionState() const {
    return control_->SessionState();
}
QString TLindarAdaptor::CallState() const {
    return control_->CallState();
}
QString TLindarAdaptor::PartyNumber() const {
    return control_->PartyNumber();
}
QString TLindarAdaptor::PartyName() const {
    return control_->PartyName();
}

void TLindarAdaptor::NotifyChanges() {
    const QVariantMap now{{QStringLiteral("SessionState"), SessionState()},
                          {QStringLiteral("CallState"), CallState()},
                          {QStringLiteral("PartyNumber"), PartyNumber()},
                          {QStringLiteral("PartyName"), PartyName()}};
    QVariantMap changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (last_.value(it.key()) != it.value()) changed.insert(it.key(), it.value());
    last_ = now;
    if (changed.isEmpty() || !bus_ || !bus_->isConnected()) return;
    QDBusMessage signal =
        QDBusMessage::createSignal(TOutsideControl::kPath, kProperties, QStringLiteral("PropertiesChanged"));
    signal << TOutsideControl::kService << changed << QStringList();
    bus_->send(signal);
}

void TLindarAdaptor::Reply(const QDBusMessage& call, TOutsideControl::TResult result) {
    using R = TOutsideControl::TResult;
    QString name;
    int text = 0;
    switch (result) {
    case R::Sent:
    case R::Pending:
        return;
    case R::NoSession:
        name = QStringLiteral("NoSession"), text = 8550;
        break;
    case R::BadNumber:
        name = QStringLiteral("BadNumber"), text = 8551;
        break;
    case R::NoCall:
        name = QStringLiteral("NoCall"), text = 8552;
        break;
    }
    if (!bus_) return;
    call.setDelayedReply(true); // the error below is the reply
    bus_->send(call.createErrorReply(kError + name, Text(text)));
}

void TLindarAdaptor::Dial(const QString& number, const QDBusMessage& call) {
    Reply(call, control_->Dial(number));
}
void TLindarAdaptor::Answer(const QDBusMessage& call) {
    Reply(call, control_->Answer());
}
void TLindarAdaptor::HangUp(const QDBusMessage& call) {
    Reply(call, control_->HangUp());
}
void TLindarAdaptor::Transfer(const QString& number, const QDBusMessage& call) {
    Reply(call, control_->Transfer(number));
}
