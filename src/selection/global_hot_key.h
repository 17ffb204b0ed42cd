#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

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

// A hot key for the whole desktop: on X11 a key grab on the root window (for
// every NumLock and CapsLock state), whose presses the application's native
// event filter sees. Elsewhere there is none (Unavailable).
class TGlobalHotKey : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    enum class TState {
        Off,         // no key set
        Active,      // the key is grabbed
        Taken,       // another program holds the key
        BadKey,      // the key cannot be a global hot key
        Unavailable, // no X11 display
    };

    explicit TGlobalHotKey(QObject* parent = nullptr);
    ~TGlobalHotKey() override;

    // Grabs code (a virtual-key code with modifier bits; 0 releases it).
    TState Set(int code);
    TState State() const { return state_; }
    static bool Available();

signals:
    void activated();

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void Release();
    TState state_ = TState::Off;
    quint8 keycode_ = 0;
    quint16 modifiers_ = 0;
    bool filtering_ = false;
};
