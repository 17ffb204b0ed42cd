// The memo file on arbitrary bytes: reading memos at chosen blocks, then
// writing one (over an old memo's blocks or at the end) into the file.
// The input: four block numbers (big-endian, 4 bytes each), the length of
// the text to write (2 bytes), then the memo file.
#include "phonebook/dbf/memo_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

quint32 Big32(const uint8_t* p) {
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

int BlockSize(const QByteArray& memo) {
    return (uchar(memo[6]) << 8) | uchar(memo[7]);
}

// The length the memo at block states (the block lies in the file).
quint64 StatedLength(const QByteArray& memo, quint32 block) {
    return Big32(reinterpret_cast<const uint8_t*>(memo.constData()) + quint64(block) * BlockSize(memo) + 4);
}

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kPrefix = 18;
    if (size < kPrefix) return 0;
    quint32 blocks[4];
    for (int i = 0; i < 4; ++i)
        blocks[i] = Big32(data + 4 * i);
    const int length = (int(data[16]) << 8 | data[17]) % 2048;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + kPrefix, qsizetype(size - kPrefix));

    TMemoFile memory;
    if (!memory.OpenBytes(bytes, nullptr)) return 0;
    QByteArray before[4];
    for (int i = 0; i < 4; ++i) {
        before[i] = memory.Read(blocks[i]);
        // A memo said to lie in the file reads whole.
        if (memory.Holds(blocks[i])) Check(quint64(before[i].size()) == StatedLength(bytes, blocks[i]));
    }

    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("memo.fpt"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) return 0;
    }
    TMemoFile file;
    if (!file.Open(path, nullptr)) return 0;
    QByteArray text(length, 'x');
    for (int i = 0; i < length; ++i)
        text[i] = char('a' + i % 26);
    quint32 written = 0;
    if (!file.Write(text, &written, nullptr)) return 0;
    Check(file.Read(written) == text && (text.isEmpty() || file.Holds(written)));
    // What the file holds now is what was written: read it anew.
    TMemoFile again;
    Check(again.Open(path, nullptr));
    Check(again.Read(written) == text);
    // New text goes past the end: every memo that lay wholly in the file stays.
    for (int i = 0; i < 4; ++i)
        if (memory.Holds(blocks[i])) Check(again.Read(blocks[i]) == before[i]);
    return 0;
}
