#include "phonebook_ui/column_layout.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>

namespace {
const QByteArray kHeader = QByteArrayLiteral("LindarColumns 1");
constexpr int kMaxWidth = 4000;
constexpr qint64 kMaxFile = 64 * 1024;
} // namespace

std::optional<TColumnLayout> TColumnLayout::Read(const QString& path, const QStringList& fields) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFile) return std::nullopt;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || lines[0].trimmed() != kHeader) return std::nullopt;
    TColumnLayout layout;
    QSet<QString> seen;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty()) continue;
        const QList<QByteArray> parts = line.split(';');
        if (parts.size() != 2) return std::nullopt;
        const QString field = QString::fromLatin1(parts[0]);
        bool ok = false;
        const int width = parts[1].toInt(&ok);
        if (!ok || width < 1 || width > kMaxWidth || !fields.contains(field) || seen.contains(field))
            return std::nullopt;
        seen.insert(field);
        layout.columns.append({field, width});
    }
    if (layout.columns.size() != fields.size()) return std::nullopt;
    return layout;
}

bool TColumnLayout::Write(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QByteArray text = kHeader + '\n';
    for (const TColumn& c : columns)
        text += c.field.toLatin1() + ';' + QByteArray::number(c.width) + '\n';
    file.write(text);
    return file.commit();
}
