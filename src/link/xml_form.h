#pragma once

#include <QDialog>
#include <QHostAddress>
#include <QPointer>
#include <QWidget>

#include <functional>

class QToolButton;
class TSession;
class TTraceView;

// The link window: the trace of the link, its settings, and the dialogs about
// the link and the login (cannot connect, the search, the login, the link
// settings), at most one of them at a time and window-modal over the owner.
// Closing it only hides it.
class TFXML : public QWidget {
    Q_OBJECT
public:
    // owner: the window the dialogs are centred on and modal to (the main
    // form); iniFile: where the link settings are read now and written at the
    // end; traceFile: the trace file's path.
    TFXML(TSession& session, const QString& iniFile, const QString& traceFile, QWidget* owner);
    ~TFXML() override;

    TSession& Session() { return session_; }
    TTraceView* TraceList() const { return list_; }
    QToolButton* SettingsButton() const { return settingsButton_; }
    // The dialog open now, if any.
    QDialog* OpenDialog() const { return dialog_; }

    void ShowOpenFailed();
    void ShowPbxSearch(bool first);
    void ShowLogin();
    // then: runs after the dialog, accepted or not.
    void ShowLinkSettings(std::function<void()> then = {});

    // Where the search is sent (the Broadcast setting).
    QHostAddress SearchTarget() const;

signals:
    void visibilityChanged(bool visible);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // Opens d window-modal over the owner unless another dialog is open or
    // the program is closing; done gets the result. The link's connect
    // timers wait meanwhile.
    bool OpenLinkDialog(QDialog* d, std::function<void(int result)> done);
    void SaveLinkSettings();

    TSession& session_;
    QWidget* owner_;
    QString iniFile_;
    QToolButton* settingsButton_ = nullptr;
    TTraceView* list_ = nullptr;
    QPointer<QDialog> dialog_;
};

extern TFXML* FXML;
