#include "platform/services.h"

#include "platform/windows/windows_services.h"

namespace lurrin::platform {

std::unique_ptr<Registry> makeMachineRegistry() {
    return std::make_unique<AdvapiRegistry>();
}

std::unique_ptr<ProcessLauncher> makeProcessLauncher() {
    return std::make_unique<CreateProcessLauncher>();
}

std::unique_ptr<FileFinder> makeFileFinder() {
    return std::make_unique<FindFirstFileFinder>();
}

std::u16string_view systemInformationFileName() {
    return u"\\MSINFO32.EXE";
}

std::u16string userSettingsRegistryKey(std::u16string_view application) {
    return u"HKEY_CURRENT_USER\\Software\\" + std::u16string(application);
}

// Windows ends no process for writing to a pipe without a reader: the write fails.
void prepareThisProcess() {}

std::unique_ptr<SettingsFile> makeUserSettingsFile() {
    return nullptr;
}

}  // namespace lurrin::platform
