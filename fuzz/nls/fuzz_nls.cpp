// The language file reader, range hints and sort keys on arbitrary bytes.
#include "nls/nls.h"
#include "platform/code_page.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TNLS nls;
    nls.OpenBytes(bytes);
    nls.LoadTexts();
    for (int n : {0, 1, 100, 269, 1102, 5899, 6200, 120000})
        nls.Text(n);
    for (int n : {0, 5, 52, 105, 125, 999, -7, 2147483647, -2147483647 - 1}) {
        nls.RangeHintText(n);
        nls.EscapedText(QStringLiteral("ParamHint"), n, QString());
    }
    // The file's own text as names to sort, whole and line by line.
    const QString text = Ansi::ToUnicode(bytes);
    nls.SortKeyBytes(text);
    for (const QString& line : text.split(u'\n')) {
        const QByteArray key = nls.SortKeyBytes(line);
        // A key is never longer than its text: digraphs only shorten it.
        if (key.size() > Ansi::FromUnicode(line).size()) __builtin_trap();
    }
    nls.CloseFile();
    return 0;
}
