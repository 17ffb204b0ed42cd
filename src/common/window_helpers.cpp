#include "common/window_helpers.h"

#include <QWidget>

void CenterForm(QWidget* owner, QWidget* dialog) {
    if (!owner || !dialog) return;
    // The size the first show will give a dialog that was never sized.
    if (!dialog->isVisible() && !dialog->testAttribute(Qt::WA_Resized)) dialog->adjustSize();
    int left, top;
    if (const auto* centring = dynamic_cast<const TCenteringOwner*>(owner)) {
        const QRect r = centring->CenteringRect();
        int ownerLeft = owner->x();
        if (ownerLeft < -3000) ownerLeft += 10000; // parked off screen while a skin loads
        left = ownerLeft + r.left() + (r.width() - dialog->width()) / 2;
        top = owner->y() + r.top() + (r.height() - dialog->height()) / 2;
    } else {
        left = owner->x() + (owner->width() - dialog->width()) / 2;
        top = owner->y() + (owner->height() - dialog->height()) / 2;
    }
    dialog->move(qMax(0, left), qMax(0, top));
}
