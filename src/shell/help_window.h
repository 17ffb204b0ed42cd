#pragma once

#include <QWidget>

class QLineEdit;
class QTextBrowser;
class QPushButton;

// The help window: an HTML help page with its contents, a find field, and the
// page's section on using help.
class TFHelp : public QWidget {
    Q_OBJECT
public:
    explicit TFHelp(QWidget* parent = nullptr);

    void ShowContents(const QString& file);
    void ShowSearch(const QString& file, const QString& key);
    void ShowHelpOnHelp(const QString& file);
    // Another help file (a new language): an open window shows it at once.
    void SetFile(const QString& file);
    // Finds the next occurrence of the find field's text; false when none.
    bool FindNext();

    QTextBrowser* Browser = nullptr;
    QLineEdit* EditFind = nullptr;
    QPushButton* ButtonFind = nullptr;
    QPushButton* ButtonContents = nullptr;

private:
    bool Load(const QString& file);
    void Present(const QString& file, const QString& anchor);
    QString file_;
};
