// Writes the Windows clipboard's text to standard output as UTF-8, byte for byte, line breaks
// as they are: Wine hands the clipboard to X11 with CR LF made LF, so xclip cannot tell them.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

int main() {
    _setmode(_fileno(stdout), _O_BINARY);
    if (!OpenClipboard(nullptr)) {
        std::fprintf(stderr, "clipboard_dump: the clipboard cannot be opened\n");
        return 2;
    }
    int status = 1;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            const int length = lstrlenW(text);
            const int size =
                WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
            std::string bytes(static_cast<std::size_t>(size), '\0');
            WideCharToMultiByte(CP_UTF8, 0, text, length, bytes.data(), size, nullptr, nullptr);
            std::fwrite(bytes.data(), 1, bytes.size(), stdout);
            GlobalUnlock(data);
            status = 0;
        }
    }
    CloseClipboard();
    if (status != 0) std::fprintf(stderr, "clipboard_dump: no text on the clipboard\n");
    return status;
}
