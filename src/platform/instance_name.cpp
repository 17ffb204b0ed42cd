#include "platform/instance_name.h"

#include "platform/registry_store.h"

#include <QRegularExpression>
#include <QStringList>

QString FindInstanceName(TRegistry& registry, const QString& exeFolder) {
    if (!registry.OpenKey(QString::fromLatin1(kRegistryKey), true)) return QString();
    const QStringList names = registry.GetValueNames();
    QString name;
    if (names.isEmpty()) {
        name = QStringLiteral("Lindar");
    } else {
        static const QRegularExpression number(QStringLiteral("Lindar(\\d+)"));
        int largest = 0;
        for (const QString& value : names) {
            const QString data = registry.ReadString(value);
            const QRegularExpressionMatch m = number.match(data);
            if (m.hasMatch()) largest = qMax(largest, m.captured(1).toInt());
            if (value == exeFolder) { // two folders differing in case are two installations
                registry.CloseKey();
                return data;
            }
        }
        name = QStringLiteral("Lindar") + QString::number(largest + 1);
    }
    const bool stored = registry.WriteString(exeFolder, name);
    registry.CloseKey();
    return stored ? name : QString();
}
