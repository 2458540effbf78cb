#pragma once

#include <memory>
#include <string_view>

#include "platform/file_finder.h"
#include "platform/process_launcher.h"
#include "platform/registry.h"
#include "window_kit/message_box_service.h"

namespace lurrin {

struct SysInfoServices {
    platform::Registry& registry;
    platform::ProcessLauncher& launcher;
    platform::FileFinder& files;
    MessageBoxService& messages;
    // What is appended to the folder that the second registry value names.
    std::u16string_view programFileName;
};

// The platform services the launcher uses, owned; the About window is given one of these.
struct SysInfoPlatform {
    std::unique_ptr<platform::Registry> registry;
    std::unique_ptr<platform::ProcessLauncher> launcher;
    std::unique_ptr<platform::FileFinder> files;
    std::u16string_view programFileName;

    static SysInfoPlatform ofThisSystem();
};

inline constexpr std::u16string_view kSysInfoUnavailable =
    u"System Information Is Unavailable At This Time";

// Finds System Information through the registry and launches it; every failure ends in the
// one message box.
void StartSysInfo(const SysInfoServices& services);

}  // namespace lurrin
