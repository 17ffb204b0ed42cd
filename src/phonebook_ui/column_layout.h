#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A grid's column order and widths as stored in its .cfg file: a first line
// "LindarColumns 1", then one "FIELD;width" line per column in the order
// shown. A file that is missing, damaged or made for other columns gives
// nothing, and the grid keeps its default columns.
struct TColumnLayout {
    struct TColumn {
        QString field;
        int width = 0;
        bool operator==(const TColumn&) const = default;
    };
    QList<TColumn> columns;
    bool operator==(const TColumnLayout&) const = default;

    // fields: the grid's columns; the file must hold each exactly once.
    static std::optional<TColumnLayout> Read(const QString& path, const QStringList& fields);
    // Written aside and renamed: a failed write leaves the old file.
    bool Write(const QString& path) const;
};
