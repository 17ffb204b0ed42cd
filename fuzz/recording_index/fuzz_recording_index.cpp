// The recordings index parser on arbitrary bytes: every name it gives is a
// plain file name, in the folder, no longer than a line may be.
#include "recordings/recording_index.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const RecordingIndex::TEntries e = RecordingIndex::Parse(bytes);
    for (const QString& name : e.Names) {
        if (!RecordingIndex::IsPlainName(name) || name.size() > RecordingIndex::kMaxLine) __builtin_trap();
        if (name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral("..")))
            __builtin_trap();
        if (name != name.trimmed() || e.Names.count(name) != 1) __builtin_trap();
    }
    for (const QString& name : e.Refused)
        if (RecordingIndex::IsPlainName(name)) __builtin_trap();
    // The row's texts never lead out of the folder either.
    const qsizetype third = bytes.size() / 3;
    const QString date = QString::fromLatin1(bytes.left(third));
    const QString name = RecordingIndex::IndexFileName(RecordingIndex::DateOf(date),
                                                       QString::fromLatin1(bytes.mid(third, third)),
                                                       QString::fromLatin1(bytes.mid(2 * third)));
    if (!name.isEmpty() && !RecordingIndex::IsPlainName(name)) __builtin_trap();
    return 0;
}
