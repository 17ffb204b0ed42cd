#include "platform/tag.h"

#include <QObject>
#include <QVariant>

int Tag(const QObject* object) {
    return object ? object->property("Tag").toInt() : 0;
}

void SetTag(QObject* object, int tag) {
    if (object) object->setProperty("Tag", tag);
}
