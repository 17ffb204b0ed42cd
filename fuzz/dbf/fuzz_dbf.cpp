// The table reader on arbitrary table and memo bytes: every value of every
// record, a filter and an index over them.
#include "phonebook/dbf/dbf_dataset.h"
#include "phonebook/dbf/dbf_table.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first two bytes say where the table ends and the memo file begins.
    const size_t split = qMin<size_t>(size - 2, size_t(data[0]) | size_t(data[1]) << 8);
    const QByteArray table(reinterpret_cast<const char*>(data) + 2, qsizetype(split));
    const QByteArray memo(reinterpret_cast<const char*>(data) + 2 + split, qsizetype(size - 2 - split));
    TDbfTable t;
    if (!t.OpenBytes(table, memo, nullptr)) return 0;
    for (int rec = 0; rec < t.Count(); ++rec) {
        t.IsDeleted(rec);
        for (int f = 0; f < t.Fields().size(); ++f) {
            t.Value(rec, f);
            t.Text(rec, f);
        }
    }
    TDbfDataSet ds;
    QList<TDbfIndexDef> indexes;
    for (const TDbfField& f : t.Fields())
        indexes.append({f.name, f.name});
    ds.Attach(&t, indexes);
    if (!t.Fields().isEmpty()) {
        const TDbfField& f = t.Fields().first();
        ds.SetFilter(f.name + (f.IsNumeric() ? QStringLiteral("=1") : QStringLiteral("='A'")));
        ds.SetIndexName(f.name);
        for (ds.First(); !ds.Eof(); ds.Next())
            ds.Value(f.name);
        // Writing a read-only table fails cleanly.
        ds.Append();
        ds.SetValue(f.name, 1);
        if (ds.Post(nullptr)) __builtin_trap();
        ds.Cancel();
    }
    return 0;
}
