#include "link/dispatch_table.h"

#include <QVarLengthArray>

int TDispatchTable::IndexOf(QByteArrayView type) {
    for (size_t i = 0; i < kTypes.size(); ++i)
        if (type == QByteArrayView(kTypes[i])) return int(i);
    return -1;
}

bool TDispatchTable::SetHandler(QByteArrayView type, THandler handler) {
    const int i = IndexOf(type);
    if (i < 0) return false;
    slots_[size_t(i)].Handler = std::move(handler);
    return true;
}

int TDispatchTable::Subscribe(QByteArrayView type, THandler handler) {
    const int i = IndexOf(type);
    if (i < 0 || !handler) return 0;
    slots_[size_t(i)].Subscribers.append({++lastId_, std::move(handler)});
    return lastId_;
}

void TDispatchTable::Unsubscribe(int id) {
    for (TSlot& slot : slots_)
        if (slot.Subscribers.removeIf([id](const TSubscriber& s) { return s.Id == id; })) return;
}

bool TDispatchTable::Route(QByteArrayView type, const QByteArray& text, const QByteArray& unit) const {
    const int i = IndexOf(type);
    if (i < 0) return false;
    const TSlot& slot = slots_[size_t(i)];
    if (!slot.Handler && slot.Subscribers.isEmpty()) return false;
    // Handlers may subscribe, unsubscribe or replace themselves while they
    // run: the subscribers are taken by id, each looked up again before its turn.
    QVarLengthArray<int, 4> ids;
    for (const TSubscriber& s : slot.Subscribers)
        ids.append(s.Id);
    if (slot.Handler) {
        const THandler handler = slot.Handler;
        handler(text, unit);
    }
    for (const int id : ids) {
        const auto it = std::find_if(slot.Subscribers.cbegin(), slot.Subscribers.cend(),
                                     [id](const TSubscriber& s) { return s.Id == id; });
        if (it == slot.Subscribers.cend()) continue;
        const THandler handler = it->Handler;
        handler(text, unit);
    }
    return true;
}
