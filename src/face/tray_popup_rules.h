#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// The call popup's rules without widgets: its buttons, caption, place on the
// screen, the clicks that act and the desktop notification that stands for it
// where a program cannot place its own windows.

// Buttons of the popup. The call buttons show by the line and the call; they
// work while the session grants terminal commands. The phone book button
// shows with the local phone book and works while a phone book takes it.
struct TTrayButtons {
    bool answer = false;    // ImageSPK
    bool refuse = false;    // ImageRefuse
    bool end = false;       // ImageCancel
    bool phoneBook = false; // ImageDBF
    bool callsWork = false;
    bool phoneBookWorks = false;

    bool operator==(const TTrayButtons&) const = default;
};

struct TTrayButtonInput {
    bool lineAllowed = false; // a session on a line that is not of the ILL type
    bool inCall = false;      // the call state is "CAL"
    bool localDbf = false;
    bool commandsAllowed = false;
    bool phoneBookHandler = false;
};
TTrayButtons TrayButtons(const TTrayButtonInput& in);

// The window caption: the exchange model's display name (empty when it has
// none) after forText, language text 269.
QString TrayCaption(const QString& modelDisplayName, const QString& forText);

// Where the popup ends and where its slide begins: the bottom right corner
// of the screen's free area (so above a bottom panel, beside a right one, at
// the screen's foot under a top one), sliding up from that area's bottom edge.
struct TTrayPlacement {
    QPoint start;
    QRect final;
};
// screen: the whole screen; available: the part the panels leave free.
TTrayPlacement TrayPopupPlacement(const QRect& screen, const QRect& available, const QSize& size);
// The slide's length: 4 pixels every 10 ms.
int TraySlideMilliseconds(int height);

// Decides which mouse events on the popup's buttons act: a click acts on its
// release; the second click of a double click, and any click within the
// double-click interval of the last one that acted, do nothing (a second
// refusal would refuse the next call).
class TClickGate {
public:
    explicit TClickGate(int doubleClickMs) : interval_(doubleClickMs) {}
    void Press() { armed_ = true; }
    void DoublePress() { armed_ = false; }
    // The button was released at time ms, inside it or not: true when it acts.
    bool Release(qint64 ms, bool inside);

private:
    int interval_;
    bool armed_ = false;
    bool acted_ = false;
    qint64 lastAct_ = 0;
};

// Whether the popup goes out as a desktop notification: where the window
// system does not let a program place its windows (Wayland).
bool PopupAsNotification(const QString& platformName);

// The announcement as a desktop notification (org.freedesktop.Notifications).
struct TTrayTexts {
    QString caption, disp, stat, dest;
};
struct TTrayActionLabels {
    QString answer, refuse, end, restore, phoneBook;
};
struct TTrayNotification {
    QString summary;
    QString body;
    QStringList actions; // key, label, key, label ...
    bool operator==(const TTrayNotification&) const = default;
};
// Action keys of the notification.
inline const QString kTrayActionAnswer = QStringLiteral("answer");
inline const QString kTrayActionRefuse = QStringLiteral("refuse");
inline const QString kTrayActionEnd = QStringLiteral("end");
inline const QString kTrayActionRestore = QStringLiteral("default"); // a click on the notification
inline const QString kTrayActionPhoneBook = QStringLiteral("phonebook");
// Only the buttons that show and work become actions; restoring the main
// window is the default action.
TTrayNotification TrayNotification(const TTrayTexts& texts, const TTrayButtons& buttons,
                                   const TTrayActionLabels& labels);
