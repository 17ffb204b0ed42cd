#include "link/dispatch_table.h"

int TDispatchTable::IndexOf(QByteArrayView type) {
    for (size_t i = 0; i < kTypes.size(); ++i)
        if (type == QByteArrayView(kTypes[i])) return int(i);
    return -1;
}

bool TDispatchTable::SetHandler(QByteArrayView type, THandler handler) {
    const int i = IndexOf(type);
    if (i < 0) return false;
    handlers_[size_t(i)] = std::move(handler);
    return true;
}

bool TDispatchTable::Route(QByteArrayView type, const QByteArray& text, const QByteArray& unit) const {
    const int i = IndexOf(type);
    if (i < 0 || !handlers_[size_t(i)]) return false;
    // A copy: the handler may replace itself while it runs.
    const THandler handler = handlers_[size_t(i)];
    handler(text, unit);
    return true;
}
