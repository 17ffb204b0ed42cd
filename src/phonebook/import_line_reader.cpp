#include "phonebook/import_line_reader.h"

bool TImportLineReader::Next(QByteArray* line) {
    if (pos_ >= bytes_.size()) return false;
    const qsizetype feed = bytes_.indexOf('\n', pos_);
    const qsizetype end = feed < 0 ? bytes_.size() : feed + 1;
    *line = bytes_.mid(pos_, end - pos_);
    pos_ = end;
    return true;
}

QList<QByteArray> TImportLineReader::Fields(const QByteArray& line, int count) {
    QList<QByteArray> fields;
    fields.reserve(count);
    qsizetype pos = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype semicolon = pos <= line.size() ? line.indexOf(';', pos) : -1;
        if (semicolon < 0) {
            fields.append(QByteArray());
            pos = line.size() + 1;
            continue;
        }
        fields.append(line.mid(pos, semicolon - pos));
        pos = semicolon + 1;
    }
    return fields;
}

bool TImportLineReader::IsSeparator(const QByteArray& line) {
    return line.startsWith(QByteArray(50, '-'));
}
