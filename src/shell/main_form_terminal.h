#pragma once

#include "face/skin_face.h"
#include "terminal/lamp_frames.h"
#include "terminal/phone_face.h"
#include "terminal/terminal_host.h"

#include <QObject>
#include <QString>

#include <memory>

class TFMain;
class TPhoneBook;
class TTerminalSession;
struct TEventOutcome;

class TSkinSet;

// The terminal draws on the skins of the main form: named elements and state
// icon through the face controller's skin face (the one its timers draw on),
// lamps through its lamp sink, key labels through the labels linked to the
// key images (code 600 + key).
class TMainFace final : public TPhoneFace, public TLampSink {
public:
    static constexpr int kKeys = 112;
    TMainFace(TSkinSet& skins, TSkinFace& face, TSkinLampSink& lamps);
    bool HasElement(const QString& name) const override { return face_.HasElement(name); }
    QString LabelText(const QString& name) const override { return face_.LabelText(name); }
    void SetLabelText(const QString& name, const QString& text) override { face_.SetLabelText(name, text); }
    void SetImageFrame(const QString& name, int frame) override { face_.SetImageFrame(name, frame); }
    void SetImageVisible(const QString& name, bool visible) override { face_.SetImageVisible(name, visible); }
    void SetStateIcon(int index) override;
    void SetTrayLabelText(const QString& name, const QString& text) override {
        face_.SetTrayLabelText(name, text);
    }
    void DrawKeyLamp(int key, int frame) override;
    void DrawPanelLamp(int entry, int frame) override { lamps_.DrawPanelLamp(entry, frame); }
    void SetKeyLabel(int key, const QString& text);
    void SetSecondIconList(bool second) { face_.SingleColourIcons = second; }

    // What was drawn last, for tests and the trace.
    int StateIcon() const { return stateIcon_; }
    int KeyLampFrame(int key) const { return key >= 0 && key < kKeys ? frames_[key] : -1; }

private:
    TSkinSet& skins_;
    TSkinFace& face_;
    TSkinLampSink& lamps_;
    int stateIcon_ = -1;
    int frames_[kKeys];
};

// The main form's terminal: the model of the session on the skin face, its
// elements in the link's dispatch, terminal requests to the session's link,
// the default key layouts and the caller's name from the phone book.
class TMainTerminal : public QObject, private TTerminalHost {
    Q_OBJECT
public:
    explicit TMainTerminal(TFMain* form);
    ~TMainTerminal() override;

    TTerminalSession* Session = nullptr;
    TMainFace* Face = nullptr;

    void SessionOpened();
    void SessionClosed();
    // The skin or face was made again.
    void FaceRebuilt();
    // The program's one phone book, opened off the GUI thread at the first use.
    TPhoneBook& PhoneBook();

private:
    bool SendRequest(const TRequest& request) override;
    void SetKeyLabel(int key, const QString& text) override;
    QString PhoneBookName(const QString& number, const QString& def, const QString& separator) override;
    void ElementApplied(const TEventOutcome& out);
    // The skins of the line's detected terminal and modules.
    void ChooseDetectedSkins();
    TFMain* form_;
    QString iniFile_;
    std::unique_ptr<TPhoneBook> phoneBook_; // opened at start by the phone book window
};
