#include "face/label_text.h"

QString LabelTextAfter(const QString& caption, const QString& text, int mode, bool keepOne) {
    switch (mode) {
    case LabelMode::Append:
        return caption + text;
    case LabelMode::Replace:
        return text;
    case LabelMode::DeleteLast:
        return caption.size() > (keepOne ? 1 : 0) ? caption.chopped(1) : caption;
    default:
        return mode >= 0 && caption.size() > mode ? caption.right(mode) : caption;
    }
}
