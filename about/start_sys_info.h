#pragma once

#include <memory>
#include <string_view>

#include "platform/file_finder.h"
#include "platform/process_launcher.h"
#include "platform/registry.h"
#include "window_kit/message_box_service.h"

namespace lurrin {

// The platform services the launcher uses. Shared, so that a test can keep the fakes it hands
// to an About window and look at them afterwards.
struct SysInfoServices {
    std::shared_ptr<platform::Registry> registry;
    std::shared_ptr<platform::ProcessLauncher> launcher;
    std::shared_ptr<platform::FileFinder> files;
    // What is appended to the folder that the second registry value names.
    std::u16string_view programFileName;

    static SysInfoServices ofThisSystem();
};

inline constexpr std::u16string_view kSysInfoUnavailable =
    u"System Information Is Unavailable At This Time";

// Finds System Information through the registry and launches it; every failure ends in the
// one message box.
void StartSysInfo(const SysInfoServices& services, MessageBoxService& messages);

}  // namespace lurrin
