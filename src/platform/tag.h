#pragma once

class QObject;

// The integer "Tag" a control carries: it keys the control's texts in the
// language files and the action of a face element. Held as the dynamic
// property "Tag"; 0 when none was set.
int Tag(const QObject* object);
void SetTag(QObject* object, int tag);
