#include "about/start_sys_info.h"

#include <string>

#include "about/get_key_value.h"
#include "platform/services.h"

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
    // Without a folder the program would be looked for in the root folder.
    if (path.empty()) return false;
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
    try {
        launched = launchSysInfo(services);
    } catch (...) {
        // Every error on the way ends in the one message below.
    }
    if (!launched) messages.show(kSysInfoUnavailable, kOkOnly, u"");
}

}  // namespace lurrin
