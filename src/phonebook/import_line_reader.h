#pragma once

#include <QByteArray>
#include <QList>

// Reads the lines of an import file: a line ends after its line feed,
// whatever its length. Fields end at each ";" in turn; a field not followed
// by ";" reads as empty.
class TImportLineReader {
public:
    explicit TImportLineReader(const QByteArray& bytes) : bytes_(bytes) {}
    // The next line with its line break, if any; false at the end.
    bool Next(QByteArray* line);

    static QList<QByteArray> Fields(const QByteArray& line, int count);
    // A memo separator: a line beginning with 50 "-".
    static bool IsSeparator(const QByteArray& line);

private:
    QByteArray bytes_;
    qsizetype pos_ = 0;
};
