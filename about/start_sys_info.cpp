#include "about/start_sys_info.h"

#include <exception>
#include <iostream>
#include <string>

#include "about/get_key_value.h"
#include "platform/services.h"
#include "text/terminal_text.h"

namespace lurrin {

namespace {

constexpr std::u16string_view kPathKey = u"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr std::u16string_view kPathValue = u"PATH";
constexpr std::u16string_view kFolderKey = u"SOFTWARE\\Microsoft\\Shared Tools Location";
constexpr std::u16string_view kFolderValue = u"MSINFO";
constexpr int kOkOnly = 0;

// True when System Information was launched.
bool launchSysInfo(const SysInfoServices& services) {
    // Both reads share one text: the second starts from what the first left.
    std::u16string path;
    if (GetKeyValue(*services.registry, platform::kHKeyLocalMachine, std::u16string(kPathKey),
                    std::u16string(kPathValue), path)) {
        services.launcher->launch(path);
        return true;
    }
    if (!GetKeyValue(*services.registry, platform::kHKeyLocalMachine, std::u16string(kFolderKey),
                     std::u16string(kFolderValue), path)) {
        return false;
    }
    // Without a folder the program would be looked for in the root folder. A NUL would end
    // the path early on one system and be refused by another: refused on every one.
    if (path.empty() || path.find(u'\0') != std::u16string::npos) return false;
    path.append(services.programFileName);
    if (services.files->findNormalFile(path).empty()) return false;
    // Quoted, so that a folder with a blank in its name stays one program path.
    services.launcher->launch(u"\"" + path + u"\"");
    return true;
}

}  // namespace

SysInfoServices SysInfoServices::ofThisSystem() {
    return {platform::makeMachineRegistry(), platform::makeProcessLauncher(),
            platform::makeFileFinder(), platform::systemInformationFileName()};
}

void StartSysInfo(const SysInfoServices& services, MessageBoxService& messages) {
    bool launched = false;
    // Every error on the way ends in the one message below; its reason goes to standard
    // error, which the message box has no room for.
    std::string reason;
    try {
        launched = launchSysInfo(services);
    } catch (const std::exception& error) {
        reason = error.what();
    } catch (...) {
        reason = "an unknown error";
    }
    if (!reason.empty()) {
        // The reason may quote the registry's value, which may hold a terminal's controls.
        std::cerr << ("lurrin: System Information: " + escapedForTerminal(reason) + '\n')
                  << std::flush;
    }
    if (!launched) messages.show(kSysInfoUnavailable, kOkOnly, u"");
}

}  // namespace lurrin
