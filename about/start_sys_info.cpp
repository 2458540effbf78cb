#include "about/start_sys_info.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "about/get_key_value.h"
#include "platform/services.h"
#include "platform/text_encoding.h"
#include "text/terminal_text.h"

namespace lurrin {

namespace {

constexpr std::u16string_view kPathKey = u"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr std::u16string_view kPathValue = u"PATH";
constexpr std::u16string_view kFolderKey = u"SOFTWARE\\Microsoft\\Shared Tools Location";
constexpr std::u16string_view kFolderValue = u"MSINFO";
constexpr int kOkOnly = 0;

std::string named(std::u16string_view key, std::u16string_view value) {
    return platform::toAnsiCodePage(u"HKEY_LOCAL_MACHINE\\" + std::u16string(key) + u", value " +
                                    std::u16string(value));
}

// Launches System Information, or says why it cannot, in one line for standard error.
std::optional<std::string> launchSysInfo(const SysInfoServices& services) {
    // Both reads share one text: the second starts from what the first left.
    std::u16string path;
    if (GetKeyValue(*services.registry, platform::kHKeyLocalMachine, std::u16string(kPathKey),
                    std::u16string(kPathValue), path)) {
        services.launcher->launch(path);
        return std::nullopt;
    }
    if (!GetKeyValue(*services.registry, platform::kHKeyLocalMachine, std::u16string(kFolderKey),
                     std::u16string(kFolderValue), path)) {
        return "neither " + named(kPathKey, kPathValue) + ", nor " +
               named(kFolderKey, kFolderValue) + ", can be read as text";
    }
    // Without a folder the program would be looked for in the root folder. A NUL would end
    // the path early on one system and be refused by another: refused on every one.
    if (path.empty() || path.find(u'\0') != std::u16string::npos) {
        return named(kFolderKey, kFolderValue) +
               (path.empty() ? ", is empty" : ", holds a NUL character") +
               ", so it names no folder";
    }
    path.append(services.programFileName);
    if (services.files->findNormalFile(path).empty()) {
        return platform::toAnsiCodePage(path) + ": not found as a normal file, in the folder of " +
               named(kFolderKey, kFolderValue);
    }
    // Quoted, so that a folder with a blank in its name stays one program path.
    services.launcher->launch(u"\"" + path + u"\"");
    return std::nullopt;
}

}  // namespace

SysInfoServices SysInfoServices::ofThisSystem() {
    // One registry for the life of the program, not one per About window: it remembers what
    // it has said about its file, and a fault is said once, not at each About window anew.
    static const std::shared_ptr<platform::Registry> machineRegistry =
        platform::makeMachineRegistry();
    return {machineRegistry, platform::makeProcessLauncher(), platform::makeFileFinder(),
            platform::systemInformationFileName()};
}

void StartSysInfo(const SysInfoServices& services, MessageBoxService& messages) {
    // Every failure ends in the one message below; its reason goes to standard error, which
    // the message box has no room for.
    std::optional<std::string> reason;
    try {
        reason = launchSysInfo(services);
    } catch (const std::exception& error) {
        reason = *error.what() != '\0' ? error.what() : "an error that gives no reason";
    } catch (...) {
        reason = "an unknown error";
    }
    if (!reason) return;
    // The reason may quote the registry's value, which may hold line breaks or a terminal's
    // controls: they are written escaped, and the reason stays one line.
    std::cerr << ("lurrin: System Information: " + escapedForTerminal(*reason) + '\n')
              << std::flush;
    messages.show(kSysInfoUnavailable, kOkOnly, u"");
}

}  // namespace lurrin
