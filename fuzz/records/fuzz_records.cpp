// Arbitrary bytes cut into units and joined into elements as the link does,
// handed to a record list as the exchange's answers (SET, CHG, REC) in
// between the requests a view makes: the rows, the cache and the requests
// stay within the selection.
#include "link/codec.h"
#include "link/framing.h"
#include "records/record_list.h"
#include "support/elements.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the kind and the order of the rows.
    const auto kind = TRecordList::TKind(data[0] % 3);
    int requests = 0;
    TRecordList list(kind, [&requests](const TListRequest&) { ++requests; });
    list.SetHandle(7);
    list.SetLastTop(data[0] & 4);
    list.SetColumns({"Date", "Way", "Cid", "Txt"});
    list.RequestSelection("");
    int shown = 0;
    ForEachElement(data + 1, size - 1, [&](const QByteArray&, const QByteArray& text) {
        list.ProcessListAnswer(text);
        // A view scrolled somewhere in the rows asks for what it shows.
        const int rows = list.rowCount();
        if (rows > 0) {
            const int first = (shown++ * 7) % rows;
            list.ShowRows(first, std::min(rows - 1, first + 20));
        }
        if (rows < 0) __builtin_trap();
        for (int row = 0; row < std::min(rows, 40); ++row) {
            const int rec = list.RecNoOfRow(row);
            if (rec >= 0 && list.RowOfRecNo(rec) != row) __builtin_trap();
            (void)list.data(list.index(row, 0), Qt::DisplayRole);
            (void)list.data(list.index(row, 0), TRecordList::StateRole);
        }
    });
    list.Clear();
    if (list.HaveData() || list.RecordCount() != 0) __builtin_trap();
    return 0;
}
