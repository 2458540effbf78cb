// The window calls against real windows of the test's own: the splash's owner and styles as
// it shows, and the greyed close of a box that no close request answers. Wine makes windows
// only on a display: the run without one skips these, and e2e.wine.window_calls_on_a_display
// runs them on one.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/native_window.h"

namespace lurrin::platform {
namespace {

// A top-level window as Qt makes the splash (a pop-up tool window) or a box with a title bar.
class OwnWindow {
public:
    OwnWindow(DWORD style, DWORD extended)
        : handle_(CreateWindowExW(extended, L"STATIC", L"", style, 0, 0, 200, 100, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr)) {}
    ~OwnWindow() { DestroyWindow(handle_); }
    OwnWindow(const OwnWindow&) = delete;
    OwnWindow& operator=(const OwnWindow&) = delete;

    bool made() const { return handle_ != nullptr; }
    HWND handle() const { return handle_; }
    LONG_PTR extendedStyle() const { return GetWindowLongPtrW(handle_, GWL_EXSTYLE); }
    HWND owner() const { return GetWindow(handle_, GW_OWNER); }
    void receive(UINT message, WPARAM shown) const {
        MSG native{};
        native.hwnd = handle_;
        native.message = message;
        native.wParam = shown;
        ownByAHiddenWindowAsItShows(&native);
    }

private:
    HWND handle_;
};

TEST(SplashAsItShows, BecomesAPopUpOwnedByAHiddenWindowInsteadOfAToolWindow) {
    OwnWindow splash(WS_POPUP, WS_EX_TOOLWINDOW);
    if (!splash.made()) GTEST_SKIP() << "no window without a display";
    // Only the show: a hide, or another message, leaves the window as it is.
    splash.receive(WM_SHOWWINDOW, FALSE);
    splash.receive(WM_PAINT, TRUE);
    EXPECT_EQ(splash.owner(), nullptr);
    EXPECT_TRUE(splash.extendedStyle() & WS_EX_TOOLWINDOW);

    splash.receive(WM_SHOWWINDOW, TRUE);
    const HWND owner = splash.owner();
    ASSERT_NE(owner, nullptr);
    EXPECT_FALSE(IsWindowVisible(owner));
    // Neither a tool window nor one that asks for a taskbar button of its own.
    EXPECT_FALSE(splash.extendedStyle() & (WS_EX_TOOLWINDOW | WS_EX_APPWINDOW));
    // The same owner for every such window, one that lives on after them.
    OwnWindow second(WS_POPUP, WS_EX_TOOLWINDOW);
    second.receive(WM_SHOWWINDOW, TRUE);
    EXPECT_EQ(second.owner(), owner);
}

// Windows draws the title bar's close button as the system menu's Close stands.
TEST(CloseButton, IsGreyedInTheSystemMenu) {
    OwnWindow box(WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME);
    if (!box.made()) GTEST_SKIP() << "no window without a display";
    const auto closeState = [&] {
        return GetMenuState(GetSystemMenu(box.handle(), FALSE), SC_CLOSE, MF_BYCOMMAND);
    };
    ASSERT_NE(closeState(), static_cast<UINT>(-1)) << "no Close in the system menu";
    EXPECT_FALSE(closeState() & MF_GRAYED);
    greyCloseButton(reinterpret_cast<NativeWindow>(box.handle()));
    EXPECT_TRUE(closeState() & MF_GRAYED);
}

}  // namespace
}  // namespace lurrin::platform
