#include "face/info_mess_form.h"

#include "platform/tag.h"

#include <QLabel>
#include <QVBoxLayout>

TFInfoMess::TFInfoMess(QWidget* parent, const QString& text)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FInfoMess"));
    setAutoFillBackground(true);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(24, 14, 24, 14);
    Label1 = new QLabel(text, this); // numbered text 292, given by the face
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f = Label1->font();
    f.setBold(true);
    Label1->setFont(f);
    box->addWidget(Label1);
    setStyleSheet(QStringLiteral("TFInfoMess { background: #f4f1e8; border: 1px solid #6b6b6b; }"));
    adjustSize();
}
