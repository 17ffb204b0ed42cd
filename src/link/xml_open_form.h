#pragma once

#include "link/dialog_parts.h"

class QLabel;

// "Cannot connect": try again, search, or leave it.
class TFXmlOpen : public QDialog {
    Q_OBJECT
public:
    enum { mrRetry = LinkDialogs::mrRetry, mrYes = LinkDialogs::mrYes, mrCancel = LinkDialogs::mrCancel };
    explicit TFXmlOpen(QWidget* parent = nullptr);
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* ButtonRetry = nullptr;
    QPushButton* ButtonFind = nullptr;
    QPushButton* ButtonCancel = nullptr;

protected:
    void reject() override { done(mrCancel); }
};
