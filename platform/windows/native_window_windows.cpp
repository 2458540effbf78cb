#include "platform/native_window.h"

#include <windows.h>

namespace lurrin::platform {

namespace {

HWND hwndOf(NativeWindow window) {
    return reinterpret_cast<HWND>(window);
}

// The owner of the windows that must show no taskbar button: never shown, it gets none itself.
// It lives as long as the program, so that no owned window goes with it.
HWND hiddenOwner() {
    static const HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                              nullptr, GetModuleHandleW(nullptr), nullptr);
    return owner;
}

}  // namespace

void ownByAHiddenWindowAsItShows(const void* nativeMessage) {
    const MSG* message = static_cast<const MSG*>(nativeMessage);
    // ShowWindow sends it before the window is on the screen, and so before the taskbar and
    // the window manager look at the window.
    if (message->message != WM_SHOWWINDOW || !message->wParam) return;
    const HWND owner = hiddenOwner();
    if (!owner) return;
    // Owned first, so that the window is never unowned without being a tool window.
    SetWindowLongPtrW(message->hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    const LONG_PTR extended = GetWindowLongPtrW(message->hwnd, GWL_EXSTYLE);
    SetWindowLongPtrW(message->hwnd, GWL_EXSTYLE, extended & ~LONG_PTR{WS_EX_TOOLWINDOW});
}

void greyCloseButton(NativeWindow window) {
    // Qt's offscreen platform, which the window tests use, hands out numbers that are no
    // windows.
    if (!IsWindow(hwndOf(window))) return;
    if (HMENU menu = GetSystemMenu(hwndOf(window), FALSE)) {
        EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    }
}

}  // namespace lurrin::platform
