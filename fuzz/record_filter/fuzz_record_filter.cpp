// The stand-in exchange's filter language from arbitrary text: a filter
// that parses evaluates over a few records without running away, and one
// that does not selects nothing and says why; the date forms read back.
#include "record_filter.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool yearFirst = data[0] & 1;
    const QByteArray text(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    static const QByteArrayList fields{"WAY", "LINE", "CID", "STATE", "TXT"};
    TRecordFilter filter;
    const bool parsed =
        filter.Parse(text, yearFirst, [](const QByteArray& name) { return int(fields.indexOf(name)); });
    if (!parsed && filter.Error.isEmpty()) __builtin_trap();
    static const QByteArray values[] = {"IN", "21", "0601234567", "OK", "Night mode"};
    for (int day = 0; day < 3; ++day) {
        TRecordFilter::TRecordView r;
        r.Text = [day](int field) {
            return field >= 0 && field < 5 ? values[field] + QByteArray::number(day) : QByteArray();
        };
        r.Date = QDate(2008, 12, 24).addDays(day * 7);
        const bool match = filter.Matches(r);
        if (!parsed && match) __builtin_trap();
    }
    // A date the filter writes reads back as the same date (four-digit years
    // where the year comes last).
    const QDate d = TRecordFilter::ParseDate(text.left(12), yearFirst);
    if (d.isValid() && (yearFirst || d.year() >= 1000)) {
        const QByteArray written = TRecordFilter::DateText(d, yearFirst);
        if (TRecordFilter::ParseDate(written.mid(1, written.size() - 2), yearFirst) != d) __builtin_trap();
    }
    (void)TRecordFilter::Like(text.left(64), text.mid(64, 64));
    return 0;
}
