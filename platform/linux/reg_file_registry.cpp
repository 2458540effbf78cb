#include "platform/linux/reg_file_registry.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>

#include "platform/linux/reg_file_parser.h"

namespace lurrin::platform {

namespace {

// Windows' answer to a null size with a data buffer; registry.h leaves it out because the
// program never makes that call.
constexpr Status kErrorInvalidParameter = 87;

constexpr std::uint32_t kWriteRights = kKeySetValue | kKeyCreateSubKey | kKeyCreateLink;

struct FileBytes {
    bool missing = false;
    std::string bytes;
    std::string error;  // empty when the file was read
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Stops reading soon past the parser's limit: an oversized file is refused without being read
// whole.
FileBytes readFile(const std::string& path) {
    FileBytes result;
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        if (errno == ENOENT) {
            result.missing = true;
        } else {
            result.error = std::string("cannot open the file: ") + std::strerror(errno);
        }
        return result;
    }
    char buffer[65536];
    while (result.bytes.size() <= kMaxRegFileSize) {
        const std::size_t count = std::fread(buffer, 1, sizeof buffer, file.get());
        result.bytes.append(buffer, count);
        if (count < sizeof buffer) break;
    }
    if (std::ferror(file.get())) {
        result.error = std::string("cannot read the file: ") + std::strerror(errno);
    }
    return result;
}

}  // namespace

bool currentUserMayWrite(const std::string& path) {
    return ::access(path.c_str(), W_OK) == 0;
}

struct RegFileRegistry::State {
    std::string path;
    WritableCheck mayWrite;
    RegFile file;  // never changes after loading, so it is read without the lock

    std::mutex mutex;  // guards the handles: Windows lets any thread use the registry
    std::unordered_map<KeyHandle, const RegKey*> open;
    KeyHandle lastHandle = 0;
};

RegFileRegistry::RegFileRegistry(std::string path, WritableCheck mayWrite)
    : state_(std::make_unique<State>()) {
    state_->path = std::move(path);
    state_->mayWrite = std::move(mayWrite);

    FileBytes read = readFile(state_->path);
    if (read.missing) return;  // no file: simply no keys, as on a system without them
    std::string problem = std::move(read.error);
    if (problem.empty()) {
        RegParseResult parsed = parseRegFile(read.bytes);
        if (auto* file = std::get_if<RegFile>(&parsed)) {
            state_->file = std::move(*file);
            return;
        }
        problem = std::get<RegParseError>(parsed).message();
    }
    // One write of the whole line, so that it is not interleaved with other output.
    std::cerr << ("lurrin: " + state_->path + ": " + problem + '\n') << std::flush;
}

RegFileRegistry::~RegFileRegistry() = default;

Status RegFileRegistry::RegOpenKeyExA(KeyHandle key, const char* subKey, std::uint32_t,
                                      std::uint32_t samDesired, KeyHandle* result) {
    if (result == nullptr) return kErrorInvalidParameter;
    *result = 0;
    std::string path;
    if (key == kHKeyLocalMachine) {
        path = "HKEY_LOCAL_MACHINE";
    } else if (key == kHKeyCurrentUser) {
        path = "HKEY_CURRENT_USER";
    } else {
        return kErrorInvalidHandle;
    }
    if (subKey != nullptr && *subKey != '\0') {
        path += '\\';
        path += subKey;
    }
    const RegKey* found = state_->file.findKey(path);
    if (found == nullptr) return kErrorFileNotFound;
    // Write rights follow the file's: a standard user may not change the machine's keys.
    if ((samDesired & kWriteRights) != 0 && !(state_->mayWrite && state_->mayWrite(state_->path))) {
        return kErrorAccessDenied;
    }

    const std::lock_guard lock(state_->mutex);
    KeyHandle handle = state_->lastHandle;
    do {
        ++handle;
    } while (handle == 0 || handle == kHKeyLocalMachine || handle == kHKeyCurrentUser ||
             state_->open.contains(handle));
    state_->lastHandle = handle;
    state_->open.emplace(handle, found);
    *result = handle;
    return kErrorSuccess;
}

Status RegFileRegistry::RegQueryValueExA(KeyHandle key, const char* valueName, std::uint32_t*,
                                         std::uint32_t* type, std::uint8_t* data,
                                         std::uint32_t* dataSize) {
    const RegKey* open = nullptr;
    {
        const std::lock_guard lock(state_->mutex);
        const auto found = state_->open.find(key);
        if (found == state_->open.end()) return kErrorInvalidHandle;
        open = found->second;
    }
    const RegValue* value = open->findValue(valueName != nullptr ? valueName : "");
    if (value == nullptr) return kErrorFileNotFound;
    if (type != nullptr) *type = value->type;
    if (dataSize == nullptr) return data == nullptr ? kErrorSuccess : kErrorInvalidParameter;

    // The parser's size limit keeps every value well within 32 bits.
    const auto size = static_cast<std::uint32_t>(value->data.size());
    if (data != nullptr) {
        if (*dataSize < size) {
            *dataSize = size;
            return kErrorMoreData;
        }
        std::copy(value->data.begin(), value->data.end(), data);
    }
    *dataSize = size;
    return kErrorSuccess;
}

Status RegFileRegistry::RegCloseKey(KeyHandle key) {
    const std::lock_guard lock(state_->mutex);
    return state_->open.erase(key) != 0 ? kErrorSuccess : kErrorInvalidHandle;
}

}  // namespace lurrin::platform
