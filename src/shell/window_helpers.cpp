#include "shell/window_helpers.h"

#include "shell/main_form.h"

#include <QEventLoop>
#include <QFontMetrics>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>

void Delay(int ms) {
    QEventLoop loop;
    QTimer::singleShot(qMax(0, ms), &loop, &QEventLoop::quit);
    loop.exec();
}

void CenterForm(QWidget* owner, QWidget* dialog) {
    if (!owner || !dialog) return;
    int left, top;
    if (owner == FMain && FMain) {
        const QRect bg = FMain->BackgroundRect();
        int formLeft = FMain->x();
        if (formLeft < -3000) formLeft += 10000;
        left = formLeft + bg.left() + (bg.width() - dialog->width()) / 2;
        top = FMain->y() + bg.top() + (bg.height() - dialog->height()) / 2;
    } else {
        left = owner->x() + (owner->width() - dialog->width()) / 2;
        top = owner->y() + (owner->height() - dialog->height()) / 2;
    }
    dialog->move(qMax(0, left), qMax(0, top));
}

void FitListWidth(QListWidget* list) {
    if (!list) return;
    const QFontMetrics fm(list->font());
    int widest = 0;
    for (int i = 0; i < list->count(); ++i) widest = qMax(widest, fm.horizontalAdvance(list->item(i)->text()));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The view scrolls over its content width; giving the items that width
    // makes the extent the widest line plus 4 pixels.
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        item->setSizeHint(QSize(widest + 4, fm.height() + 2));
    }
    list->setProperty("ScrollExtent", widest + 4);
}
