#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <functional>

// Handlers of the element types that pass the session check, in the order
// they are compared. A type without a handler, or not in the table, is
// dropped. Each subsystem fills its own slots.
class TDispatchTable {
public:
    // text: the assembled element; unit: the raw unit it ends with.
    using THandler = std::function<void(const QByteArray& text, const QByteArray& unit)>;

    static constexpr std::array<const char*, 20> kTypes = {
        "CLOSE", "SYSINFO", "SHORT", "MEM",  "STATE", "STATES", "INF",    "LIVE",  "RING", "DIAL",
        "CALL",  "PARK",    "HOLD",  "HIST", "ACC",   "LOG",    "SYSLED", "PARAM", "ME",   "DN"};

    // False when type is not one of kTypes.
    bool SetHandler(QByteArrayView type, THandler handler);
    // The handler's slot index, or -1.
    static int IndexOf(QByteArrayView type);
    // Runs the handler of type; false when it was dropped.
    bool Route(QByteArrayView type, const QByteArray& text, const QByteArray& unit) const;

private:
    std::array<THandler, kTypes.size()> handlers_;
};
