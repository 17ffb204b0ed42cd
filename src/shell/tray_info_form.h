#pragma once

#include "face/tray_popup_rules.h"

#include <QHash>
#include <QWidget>

class QLabel;
class QScreen;
class QVariantAnimation;

// The call popup: the phone face's display, status and destination texts
// with buttons to answer, refuse or end the call, bring up the phone face and
// show the caller in the phone book. A frameless tool window that never takes
// the keyboard focus, so keys typed elsewhere stay there; it slides up from
// the bottom of the free area of a screen. Thin: it shows what the main form
// tells it and asks for the actions by signals.
class TFTrayInfo : public QWidget {
    Q_OBJECT
public:
    enum class TAction { Answer, Refuse, End, Restore, PhoneBook };
    explicit TFTrayInfo(QWidget* parent = nullptr);
    ~TFTrayInfo() override;

    QLabel* Image1 = nullptr;
    QLabel* LabelStat = nullptr;
    QLabel* LabelDest = nullptr;
    QLabel* LabelDisp = nullptr;
    QLabel* ImageSPK = nullptr;
    QLabel* ImageRefuse = nullptr;
    QLabel* ImagePhone = nullptr;
    QLabel* ImageDBF = nullptr;
    QLabel* ImageCancel = nullptr;

    // LabelDisp, LabelStat, LabelDest by name; other names are skipped.
    void SetLabelText(const QString& name, const QString& text);
    TTrayTexts Texts() const;
    void UpdateTrayButtons(const TTrayButtons& buttons);
    const TTrayButtons& Buttons() const { return buttons_; }
    // Whether the phone book takes the popup's requests.
    bool PhoneBookConnected() const;
    // The buttons' hints, as the actions of a desktop notification.
    TTrayActionLabels ActionLabels() const;
    // The action of a button, when it shows and works.
    void Act(TAction action);

    // Slides in at the foot of the screen's free area; nothing when shown already.
    void SlideIn(QScreen* screen);
    // Slides out and hides; nothing when hidden.
    void SlideOut();
    bool Sliding() const;
    // Where the last slide in ends.
    QRect FinalGeometry() const { return final_; }
    // The caption names the exchange's model (its code from PBXINFO).
    void SetTrayCaption(const QString& model);
    // In the language of the moment.
    void Retranslate();

signals:
    void answerRequested();
    void refuseRequested();
    void endRequested();
    void restoreRequested();
    // The phone book at the current call's number.
    void phoneBookRequested();
    // LabelDisp double clicked: what a double click on the face's display does.
    void displayDoubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* ButtonOf(TAction action) const;
    void ShowHints();
    TClickGate gate_;
    TTrayButtons buttons_;
    QHash<QLabel*, QString> hints_; // the translated hints, without the reason a button is off
    QVariantAnimation* slide_ = nullptr;
    bool slidingOut_ = false;
    QString model_;
    QPoint start_;
    QRect final_;
};

extern TFTrayInfo* FTrayInfo;
