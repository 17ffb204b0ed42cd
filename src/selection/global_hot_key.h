#pragma once

#include <QAbstractNativeEventFilter>
#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <optional>

// A key as the X server names it: a keysym and the modifier mask.
struct TX11Key {
    quint32 Keysym = 0;
    quint16 Modifiers = 0; // ShiftMask 1, ControlMask 4, Mod1Mask (Alt) 8
    bool operator==(const TX11Key&) const = default;
};
// The X key of a virtual-key code with its modifier bits: letters, digits,
// F1 to F24, the keypad's digits and the space; nothing for other keys and
// for a key without Ctrl or Alt (it would take a key from every program).
std::optional<TX11Key> X11KeyOf(int code);
// The X modifier masks a grab covers besides the key's own: NumLock (Mod2)
// and CapsLock (Lock) on or off.
inline constexpr quint16 kLockVariants[] = {0, 0x02, 0x10, 0x12};

class TPortalHotKey;

// A hot key for the whole desktop: on X11 a key grab on the root window (for
// every NumLock and CapsLock state), whose presses the application's native
// event filter sees. Elsewhere the desktop's GlobalShortcuts portal where it
// has one (asynchronous: Asking until it answers, stateChanged then), else
// none (Unavailable).
class TGlobalHotKey : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    enum class TState {
        Off,         // no key set
        Active,      // the key is grabbed
        Taken,       // another program holds the key
        BadKey,      // the key cannot be a global hot key
        Unavailable, // neither an X11 display nor the portal
        Asking,      // the portal has not answered yet
    };

    // bus: where the portal is looked for when there is no X11 display.
    explicit TGlobalHotKey(QObject* parent = nullptr,
                           const QDBusConnection& bus = QDBusConnection::sessionBus());
    ~TGlobalHotKey() override;

    QString Description; // what the key does, for the portal's list

    // Grabs code (a virtual-key code with modifier bits; 0 releases it).
    TState Set(int code);
    TState State() const { return state_; }
    // An X11 display, or the portal answered that it is there.
    bool Available() const;
    bool ViaPortal() const { return portal_ != nullptr; }

signals:
    void activated();
    void stateChanged(TState state); // the portal's answer

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void Release();
    void AskPortal();
    void Answered(TState state);
    TState state_ = TState::Off;
    TPortalHotKey* portal_ = nullptr;
    enum class TProbe { Unknown, Present, Absent } probe_ = TProbe::Unknown;
    int code_ = 0; // the key asked of the portal
    quint8 keycode_ = 0;
    quint16 modifiers_ = 0;
    bool filtering_ = false;
};
