#pragma once

#include <QObject>
#include <QString>

class QFileDialog;
class TDesktop;
class TFMain;

// The main form's side of the desktops: the registry of the windows a
// desktop places, Load Desktop and Save Desktop with their window-modal file
// dialogs, the default desktop at start and exit, the session windows placed
// as they are made and saved before they are freed.
class TMainDesktop : public QObject {
    Q_OBJECT
public:
    explicit TMainDesktop(TFMain* form);

    TDesktop& Desktop() const { return *desktop_; }
    // The default desktop places the main windows (the form's initialisation).
    void Start();
    void SessionWindowsMade();
    void SessionWindowsEnding();
    // At exit, after the session windows: the main windows into the default desktop.
    void Close();
    // The desktops folder, the extension and the filter of an open or save dialog.
    static void PrepareDialog(QFileDialog& dialog, const QString& folder);

private:
    void OpenDialog(bool save);
    void Chosen(bool save, const QString& file);
    TFMain* form_;
    TDesktop* desktop_;
    QFileDialog* dialog_ = nullptr; // the one open, if any
};
