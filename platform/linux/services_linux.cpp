#include <csignal>
#include <filesystem>
#include <system_error>

#include "platform/linux/file_finder_posix.h"
#include "platform/linux/process_launcher_posix.h"
#include "platform/linux/reg_file_registry.h"
#include "platform/linux/settings_file_posix.h"
#include "platform/services.h"

namespace lurrin::platform {

void prepareThisProcess() {
    signal(SIGPIPE, SIG_IGN);
}

std::unique_ptr<Registry> makeMachineRegistry() {
    // A build tree keeps its own registry file beside the program, so that it runs without
    // being installed; an installed program reads the one in the system's configuration
    // folder. Looked for at each read, like the file itself.
    return std::make_unique<RegFileRegistry>(
        [] {
            std::error_code error;
            const std::filesystem::path program =
                std::filesystem::read_symlink("/proc/self/exe", error);
            if (error) return RegFileLocation{LURRIN_MACHINE_REGISTRY, {}};
            return besideTheProgramOr(program.parent_path().string(), LURRIN_MACHINE_REGISTRY);
        },
        currentUserMayWrite);
}

std::unique_ptr<ProcessLauncher> makeProcessLauncher() {
    return std::make_unique<PosixProcessLauncher>();
}

std::unique_ptr<FileFinder> makeFileFinder() {
    return std::make_unique<PosixFileFinder>();
}

std::u16string_view systemInformationFileName() {
    return u"/msinfo32";
}

std::unique_ptr<UserSettingsStore> makeUserSettingsStore(std::u16string_view application,
                                                         std::u16string_view configFolder) {
    return std::make_unique<UserSettingsFile>(application, configFolder);
}

}  // namespace lurrin::platform
