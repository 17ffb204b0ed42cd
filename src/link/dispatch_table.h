#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <array>
#include <functional>

// Handlers of the element types that pass the session check, in the order
// they are compared. A type without a handler, or not in the table, is
// dropped. Each type has its own handler (SetHandler), run first, and any
// number of subscribers after it (Subscribe), run in the order they came:
// every one of them sees every element of the type.
class TDispatchTable {
public:
    // text: the assembled element; unit: the raw unit it ends with.
    using THandler = std::function<void(const QByteArray& text, const QByteArray& unit)>;

    static constexpr std::array<const char*, 21> kTypes = {
        "CLOSE", "SYSINFO", "SHORT", "MEM", "STATE", "STATES", "INF",   "LIVE", "RING", "DIAL",   "CALL",
        "PARK",  "HOLD",    "HIST",  "ACC", "LOG",   "SYSLED", "PARAM", "ME",   "DN",   "SETPASS"};

    // The type's own handler, replaced (nullptr removes it). False when type
    // is not one of kTypes.
    bool SetHandler(QByteArrayView type, THandler handler);
    // Adds a subscriber after the type's handler and the subscribers before
    // it; the id to unsubscribe with, 0 when type is not one of kTypes.
    int Subscribe(QByteArrayView type, THandler handler);
    // A subscriber removed while an element is being routed sees no more of it.
    void Unsubscribe(int id);
    // The handler's slot index, or -1.
    static int IndexOf(QByteArrayView type);
    // Runs the handler and the subscribers of type; false when nobody took it.
    bool Route(QByteArrayView type, const QByteArray& text, const QByteArray& unit) const;

private:
    struct TSubscriber {
        int Id = 0;
        THandler Handler;
    };
    struct TSlot {
        THandler Handler;
        QList<TSubscriber> Subscribers;
    };
    std::array<TSlot, kTypes.size()> slots_;
    int lastId_ = 0;
};
