#include <filesystem>
#include <system_error>

#include "platform/linux/file_finder_posix.h"
#include "platform/linux/process_launcher_posix.h"
#include "platform/linux/reg_file_registry.h"
#include "platform/services.h"

namespace lurrin::platform {

namespace {

// A build tree keeps its own registry file beside the program, so that it runs without being
// installed; an installed program reads the one in the system's configuration folder.
std::string machineRegistryPath() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path beside = program.parent_path() / "machine.reg";
        if (std::filesystem::is_regular_file(beside, error)) return beside.string();
    }
    return LURRIN_MACHINE_REGISTRY;
}

}  // namespace

std::unique_ptr<Registry> makeMachineRegistry() {
    return std::make_unique<RegFileRegistry>(machineRegistryPath());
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

}  // namespace lurrin::platform
