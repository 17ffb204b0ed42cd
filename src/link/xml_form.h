#pragma once

#include "link/link.h"
#include "link/link_host.h"
#include "link/pbx_search.h"

#include <QWidget>

#include <memory>

class QListWidget;
class QToolButton;
class TIniFile;

// The link window: owns the link to the exchange and shows its trace.
// Closing it only hides it.
class TFXML : public QWidget {
    Q_OBJECT
public:
    // host: the session owner; the main form when null.
    explicit TFXML(QWidget* parent = nullptr, TLinkHost* host = nullptr);
    ~TFXML() override;

    TLink* Link = nullptr;
    QWidget* ToolBar1 = nullptr;
    QToolButton* SpeedButtonSet = nullptr;
    QListWidget* ListBox1 = nullptr;

    void LoadLinkSettings();
    void SaveLinkSettings();
    void LoadWindowPlace(const TIniFile& ini);
    void SaveWindowPlace(TIniFile& ini) const;

    void OpenLink(bool start) { Link->OpenLink(start); }
    void CloseLink() { Link->CloseLink(); }
    void BeginRequest(QByteArrayView tag) { Link->BeginRequest(tag); }
    void AddAttribute(QByteArrayView name, QByteArrayView value) { Link->AddAttribute(name, value); }
    void AddTextAttribute(QByteArrayView name, QStringView text) { Link->AddTextAttribute(name, text); }
    void AddIntAttribute(QByteArrayView name, int n) { Link->AddIntAttribute(name, n); }
    void EndRequest(QByteArrayView tail) { Link->EndRequest(tail); }
    bool SendRequest() { return Link->SendRequest(); }
    void TraceAdd(QByteArrayView text) { Link->TraceAdd(text); }

    void ShowOpenFailed();
    void ShowPbxSearch(bool first);
    void ShowLinkSettings(QWidget* owner);
    void SpeedButtonSetClick();

    // Where the search is sent (the Broadcast setting).
    QHostAddress SearchTarget() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void AddTraceLine(const QString& line);
    // The window the link's dialogs belong to: the main form when there is one.
    QWidget* DialogOwner();
    std::unique_ptr<TLinkHost> ownHost_;
    QString iniFile_;
};

extern TFXML* FXML;
