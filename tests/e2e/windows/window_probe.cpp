// What Windows holds of a window and a program, for the runs under Wine to check:
//   window_probe style TITLE      the window's style and extended style, in hex, whether a
//                                 window owns it, and its handle
//   window_probe dpi TITLE        the DPI awareness of the window (0 unaware, 1 system,
//                                 2 per monitor) and its context as Windows hands it out
//   window_probe manifest EXE     the program's RT_MANIFEST resource 1, as it is stored
//   window_probe controls TITLE   the text of each visible control in the window, a line
//                                 each, a ticked box's with "[x] " before it
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

struct Search {
    const wchar_t* title;
    HWND found;
};

BOOL CALLBACK takeShownTitled(HWND window, LPARAM search) {
    auto* wanted = reinterpret_cast<Search*>(search);
    wchar_t text[512];
    if (!IsWindowVisible(window) || GetWindowTextW(window, text, 512) < 0 ||
        std::wcscmp(text, wanted->title) != 0) {
        return TRUE;
    }
    wanted->found = window;
    return FALSE;
}

// The shown window of that title before a hidden one: Qt gives its hidden windows, and a
// window without a title of its own, the program's name.
HWND windowTitled(const wchar_t* title) {
    Search search{title, nullptr};
    EnumWindows(takeShownTitled, reinterpret_cast<LPARAM>(&search));
    HWND window = search.found ? search.found : FindWindowW(nullptr, title);
    if (!window) std::fwprintf(stderr, L"window_probe: no window titled \"%ls\"\n", title);
    return window;
}

int printStyle(const wchar_t* title) {
    HWND window = windowTitled(title);
    if (!window) return 1;
    std::printf("style=0x%08lx exstyle=0x%08lx owned=%d hwnd=%#llx\n",
                static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_STYLE)),
                static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_EXSTYLE)),
                GetWindow(window, GW_OWNER) ? 1 : 0,
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window)));
    return 0;
}

int printDpiAwareness(const wchar_t* title) {
    HWND window = windowTitled(title);
    if (!window) return 1;
    DPI_AWARENESS_CONTEXT context = GetWindowDpiAwarenessContext(window);
    std::printf("awareness=%d context=%#llx\n",
                static_cast<int>(GetAwarenessFromDpiAwarenessContext(context)),
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(context)));
    return 0;
}

int printManifest(const wchar_t* program) {
    HMODULE module = LoadLibraryExW(program, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) {
        std::fwprintf(stderr, L"window_probe: %ls cannot be opened\n", program);
        return 1;
    }
    int status = 1;
    if (HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        const DWORD size = SizeofResource(module, found);
        if (const void* bytes = LockResource(LoadResource(module, found))) {
            _setmode(_fileno(stdout), _O_BINARY);
            std::fwrite(bytes, 1, size, stdout);
            status = 0;
        }
    }
    if (status != 0) std::fwprintf(stderr, L"window_probe: %ls has no manifest\n", program);
    FreeLibrary(module);
    return status;
}

BOOL CALLBACK printControl(HWND control, LPARAM) {
    if (!IsWindowVisible(control)) return TRUE;
    wchar_t text[512];
    const int length = GetWindowTextW(control, text, 512);
    if (length <= 0) return TRUE;
    const bool ticked = SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, bytes.data(), size, nullptr, nullptr);
    std::printf("%s%s\n", ticked ? "[x] " : "", bytes.c_str());
    return TRUE;
}

int printControls(const wchar_t* title) {
    HWND window = windowTitled(title);
    if (!window) return 1;
    EnumChildWindows(window, printControl, 0);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wcscmp(argv[1], L"style") == 0) return printStyle(argv[2]);
    if (argc == 3 && std::wcscmp(argv[1], L"dpi") == 0) return printDpiAwareness(argv[2]);
    if (argc == 3 && std::wcscmp(argv[1], L"manifest") == 0) return printManifest(argv[2]);
    if (argc == 3 && std::wcscmp(argv[1], L"controls") == 0) return printControls(argv[2]);
    std::fprintf(stderr,
                 "usage: window_probe style|dpi|controls TITLE, window_probe manifest EXE\n");
    return 2;
}
