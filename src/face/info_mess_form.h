#pragma once

#include <QWidget>

class QLabel;

// The small "loading" window shown while the skins of the face change.
class TFInfoMess : public QWidget {
    Q_OBJECT
public:
    explicit TFInfoMess(QWidget* parent, const QString& text);
    QLabel* Label1 = nullptr;
};
