#include "selection/global_hot_key.h"

#include "platform/virtual_keys.h"
#include "selection/portal_hot_key.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

constexpr quint16 kLockMask = 0x02, kNumLockMask = 0x10;

xcb_connection_t* Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t Root(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// The first key code whose symbols hold keysym, 0 when none does.
quint8 KeycodeOf(xcb_connection_t* c, quint32 keysym) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const quint8 first = setup->min_keycode, last = setup->max_keycode;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, first, quint8(last - first + 1)), nullptr);
    if (!reply) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int per = reply->keysyms_per_keycode;
    const int count = xcb_get_keyboard_mapping_keysyms_length(reply);
    quint8 found = 0;
    for (int i = 0; i < count && !found; ++i)
        if (syms[i] == keysym) found = quint8(first + i / per);
    std::free(reply);
    return found;
}

} // namespace

std::optional<TX11Key> X11KeyOf(int code) {
    const int key = code & 0xff;
    TX11Key k;
    if (code & VirtualKeys::kShift) k.Modifiers |= 0x01;
    if (code & VirtualKeys::kCtrl) k.Modifiers |= 0x04;
    if (code & VirtualKeys::kAlt) k.Modifiers |= 0x08;
    if (!(k.Modifiers & (0x04 | 0x08))) return std::nullopt;
    if (key >= 'A' && key <= 'Z')
        k.Keysym = quint32(key - 'A' + 'a');
    else if ((key >= '0' && key <= '9') || key == ' ')
        k.Keysym = quint32(key);
    else if (key >= 0x60 && key <= 0x69) // keypad digits
        k.Keysym = 0xffb0 + quint32(key - 0x60);
    else if (key >= 0x70 && key <= 0x87) // F1-F24
        k.Keysym = 0xffbe + quint32(key - 0x70);
    else
        return std::nullopt;
    return k;
}

TGlobalHotKey::TGlobalHotKey(QObject* parent, const QDBusConnection& bus) : QObject(parent) {
    if (Connection() || !bus.isConnected()) return;
    portal_ = new TPortalHotKey(bus, this);
    connect(portal_, &TPortalHotKey::probed, this, [this](bool present) {
        probe_ = present ? TProbe::Present : TProbe::Absent;
        if (state_ == TState::Asking) AskPortal();
    });
    connect(portal_, &TPortalHotKey::bound, this,
            [this](bool ok) { Answered(ok ? TState::Active : TState::Taken); });
    connect(portal_, &TPortalHotKey::activated, this, [this] {
        if (state_ == TState::Active) emit activated();
    });
    portal_->Probe();
}

TGlobalHotKey::~TGlobalHotKey() {
    Release();
}

bool TGlobalHotKey::Available() const {
    return Connection() != nullptr || probe_ == TProbe::Present;
}

void TGlobalHotKey::AskPortal() {
    if (probe_ == TProbe::Unknown) return; // asked again when the probe answers
    if (probe_ == TProbe::Absent) {
        Answered(TState::Unavailable);
        return;
    }
    const QString trigger = PortalTrigger(code_);
    if (trigger.isEmpty()) {
        Answered(TState::BadKey);
        return;
    }
    portal_->Bind(trigger, Description);
}

void TGlobalHotKey::Answered(TState state) {
    if (state_ != TState::Asking) return;
    state_ = state;
    emit stateChanged(state);
}

void TGlobalHotKey::Release() {
    if (portal_) portal_->Release();
    code_ = 0;
    if (filtering_) {
        qGuiApp->removeNativeEventFilter(this);
        filtering_ = false;
    }
    xcb_connection_t* c = Connection();
    if (c && keycode_) {
        for (quint16 lock : kLockVariants)
            xcb_ungrab_key(c, keycode_, Root(c), quint16(modifiers_ | lock));
        xcb_flush(c);
    }
    keycode_ = 0;
    state_ = TState::Off;
}

TGlobalHotKey::TState TGlobalHotKey::Set(int code) {
    Release();
    if (code == 0) return state_ = TState::Off;
    xcb_connection_t* c = Connection();
    if (!c && portal_) {
        code_ = code;
        state_ = TState::Asking;
        AskPortal();
        return state_;
    }
    if (!c) return state_ = TState::Unavailable;
    const std::optional<TX11Key> key = X11KeyOf(code);
    const quint8 keycode = key ? KeycodeOf(c, key->Keysym) : 0;
    if (!keycode) return state_ = TState::BadKey;
    // Each variant is checked: a key another program grabbed gives BadAccess.
    xcb_void_cookie_t cookies[std::size(kLockVariants)];
    for (size_t i = 0; i < std::size(kLockVariants); ++i)
        cookies[i] = xcb_grab_key_checked(c, 1, Root(c), quint16(key->Modifiers | kLockVariants[i]), keycode,
                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    bool taken = false;
    for (xcb_void_cookie_t cookie : cookies)
        if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
            taken = true;
            std::free(error);
        }
    keycode_ = keycode;
    modifiers_ = key->Modifiers;
    if (taken) {
        Release();
        return state_ = TState::Taken;
    }
    qGuiApp->installNativeEventFilter(this);
    filtering_ = true;
    return state_ = TState::Active;
}

bool TGlobalHotKey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !keycode_) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS) return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    const quint16 mods = press->state & quint16(~(kLockMask | kNumLockMask)) & 0xff;
    if (press->detail != keycode_ || mods != modifiers_) return false;
    emit activated();
    return true;
}
