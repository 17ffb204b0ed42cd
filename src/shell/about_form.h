#pragma once

#include <QDialog>

class QLabel;

// The about box: program name, version, the exchange model once known, and
// the build date on a click on the copyright line.
class TFAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFAbout(QWidget* parent = nullptr);
    ~TFAbout() override;

    // Called when the exchange has told its model (PBXINFO answer).
    void SetModel(const QString& modelCode, const QString& forText);

    QLabel* LabelName = nullptr;
    QLabel* Version = nullptr;
    QLabel* LabelFor = nullptr;
    QLabel* LabelCopyright = nullptr;
    QLabel* LabelInfo = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

// The model's display name, empty for models that have none.
QString ModelDisplayName(const QString& modelCode);

extern TFAbout* FAbout;
