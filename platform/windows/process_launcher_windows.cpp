#include <windows.h>

#include <string>
#include <vector>

#include "platform/text_encoding.h"
#include "platform/windows/windows_services.h"

namespace lurrin::platform {

void CreateProcessLauncher::launch(std::u16string_view commandLine) {
    if (commandLine.empty()) throw LaunchError("There is no command line to start");

    // CreateProcessA may write into the command line, so it gets a copy of its own. With no
    // application name, Windows itself splits off the program, quotes and spaces included.
    const std::string ansi = toAnsiCodePage(commandLine);
    std::vector<char> writable(ansi.begin(), ansi.end());
    writable.push_back('\0');

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        const DWORD error = GetLastError();
        throw LaunchError("Windows could not start the program (error " + std::to_string(error) +
                          ")");
    }
    // The program runs on by itself; nothing here waits for it or watches it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

}  // namespace lurrin::platform
