#include "platform/linux/reg_file_registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/linux/reg_file_parser.h"
#include "text/terminal_text.h"

namespace lurrin::platform {

namespace {

// Windows' answer to a null size with a data buffer; registry.h leaves it out because the
// program never makes that call.
constexpr Status kErrorInvalidParameter = 87;

constexpr std::uint32_t kWriteRights = kKeySetValue | kKeyCreateSubKey | kKeyCreateLink;

// Which file was read, and as it was then. The size is there for file systems whose times
// are coarse; the change time for a change that keeps the size and puts the modification time
// back (touch -r, cp -p), which no one can set back.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t modifiedSeconds = 0;
    long modifiedNanoseconds = 0;
    std::int64_t changedSeconds = 0;
    long changedNanoseconds = 0;
    off_t size = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

FileIdentity identityOf(const struct stat& status) {
    return {status.st_dev,          status.st_ino,         status.st_mtim.tv_sec,
            status.st_mtim.tv_nsec, status.st_ctim.tv_sec, status.st_ctim.tv_nsec,
            status.st_size};
}

// Why a path that is there is not a file to read, or nothing when it is one.
std::string notAFile(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

struct ClosedAtTheEnd {
    int fd;
    explicit ClosedAtTheEnd(int descriptor) : fd(descriptor) {}
    ClosedAtTheEnd(const ClosedAtTheEnd&) = delete;
    ClosedAtTheEnd& operator=(const ClosedAtTheEnd&) = delete;
    ~ClosedAtTheEnd() { close(fd); }
};

std::string systemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

struct Loaded {
    std::string path;
    FileIdentity identity;
    std::vector<std::string> kept;  // the keys that were asked for when it was read
    std::shared_ptr<const RegFile> file;
    std::vector<std::string> complaints;  // the file's faults, one line each
};

// Reads and parses the file, keeping only the keys asked for, or says why not. Whatever is
// not a file is refused as soon as it is opened, before a byte is read, and the open itself
// waits for no writer of a FIFO put there since it was looked at. A file over the parser's
// limit is refused without being read; one that grows while it is read, soon past the limit.
std::optional<Loaded> load(const std::string& path, const std::vector<std::string>& keep,
                           std::vector<std::string>& complaints) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        complaints.push_back(systemError("cannot open the file"));
        return std::nullopt;
    }
    const ClosedAtTheEnd closer(fd);
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        complaints.push_back(systemError("cannot read the file"));
        return std::nullopt;
    }
    if (const std::string why = notAFile(status.st_mode); !why.empty()) {
        complaints.push_back(why + ", not a file");
        return std::nullopt;
    }
    Loaded loaded{path, identityOf(status), keep, std::make_shared<const RegFile>(), {}};
    if (static_cast<std::uint64_t>(status.st_size) > kMaxRegFileSize) {
        loaded.complaints.emplace_back(kTooLargeReason);
        return loaded;
    }
    // Read as it is parsed, a chunk at a time: only the line being read is held, and what the
    // parse keeps.
    std::vector<char> buffer(std::size_t{1} << 16);
    std::uint64_t total = 0;
    int readError = 0;
    RegParseResult parsed = parseRegFile(
        [&]() -> std::string_view {
            if (readError != 0 || total > kMaxRegFileSize) return {};
            while (true) {
                const ssize_t count = read(fd, buffer.data(), buffer.size());
                if (count < 0 && errno == EINTR) continue;
                if (count < 0) readError = errno;
                if (count <= 0) return {};
                total += static_cast<std::uint64_t>(count);
                // Grown past the limit while read: as if too large from the start.
                if (total > kMaxRegFileSize) return {};
                return {buffer.data(), static_cast<std::size_t>(count)};
            }
        },
        keep);
    if (readError != 0) {
        errno = readError;
        complaints.push_back(systemError("cannot read the file"));
        return std::nullopt;
    }
    if (total > kMaxRegFileSize) {
        loaded.complaints.emplace_back(kTooLargeReason);
        return loaded;
    }
    for (const RegFault& fault : parsed.faults) loaded.complaints.push_back(fault.message());
    if (parsed.faultCount > parsed.faults.size()) {
        loaded.complaints.push_back(std::to_string(parsed.faultCount - parsed.faults.size()) +
                                    " more faults, not shown");
    }
    loaded.file = std::make_shared<const RegFile>(std::move(parsed.file));
    return loaded;
}

}  // namespace

bool currentUserMayWrite(const std::string& path) {
    return ::access(path.c_str(), W_OK) == 0;
}

RegFileLocation besideTheProgramOr(const std::string& programFolder,
                                   const std::string& systemPath) {
    const std::string beside = programFolder + "/machine.reg";
    const std::string instead = ", so the registry file read is " + systemPath;
    struct stat status {};
    if (stat(beside.c_str(), &status) != 0) {
        // None there is the usual case of an installed program; any other reason is said.
        if (errno == ENOENT) return {systemPath, {}};
        return {systemPath, beside + ": " + std::strerror(errno) + instead};
    }
    if (S_ISREG(status.st_mode)) return {beside, {}};
    return {systemPath,
            beside + ": " + (S_ISDIR(status.st_mode) ? "a folder" : "not a file") + instead};
}

struct OpenKey {
    std::shared_ptr<const RegFile> file;  // keeps the key alive while the file is read anew
    const RegKey* key;
};

struct RegFileRegistry::State {
    RegFileLocator locate;
    WritableCheck mayWrite;

    std::mutex mutex;  // guards all below: Windows lets any thread use the registry
    std::string path;  // of the file last looked for, whose rights the keys have
    std::optional<Loaded> loaded;
    std::shared_ptr<const RegFile> empty = std::make_shared<const RegFile>();
    std::vector<std::string> lastSaid;
    std::unordered_map<KeyHandle, OpenKey> open;
    KeyHandle lastHandle = 0;
    // Every key path asked for so far: what a reading of the file keeps. The program asks for
    // two, so that a file of any size costs only what those keys hold.
    std::vector<std::string> asked;

    // The file as it is now, with the key at keyPath if the file has it: read again only when
    // it is another file, has changed, or was read before this key was asked for.
    std::shared_ptr<const RegFile> current(const std::string& keyPath) {
        const bool known = std::any_of(asked.begin(), asked.end(), [&](const std::string& key) {
            return !CaseInsensitiveLess{}(key, keyPath) && !CaseInsensitiveLess{}(keyPath, key);
        });
        if (!known) asked.push_back(keyPath);
        const RegFileLocation location = locate();
        std::vector<std::string> said;
        if (!location.note.empty()) said.push_back(location.note);
        std::vector<std::string> complaints;
        std::shared_ptr<const RegFile> file = this->file(location.path, complaints);
        for (const std::string& complaint : complaints) {
            said.push_back(location.path + ": " + complaint);
        }
        if (said != lastSaid) {
            // One write of each whole line, so that it is not interleaved with other output.
            // The lines quote the file and its path, which may hold a terminal's controls.
            for (const std::string& line : said) {
                std::cerr << ("lurrin: " + escapedForTerminal(line) + '\n');
            }
            std::cerr << std::flush;
            lastSaid = std::move(said);
        }
        return file;
    }

    std::shared_ptr<const RegFile> file(const std::string& filePath,
                                        std::vector<std::string>& complaints) {
        path = filePath;
        struct stat status {};
        if (stat(filePath.c_str(), &status) != 0) {
            loaded.reset();
            // No file: simply no keys, as on a system without them.
            if (errno != ENOENT) complaints.push_back(systemError("cannot open the file"));
            return empty;
        }
        // Nothing but a file is opened: a device may do something on its open, a FIFO waits.
        if (const std::string why = notAFile(status.st_mode); !why.empty()) {
            loaded.reset();
            complaints.push_back(why + ", not a file");
            return empty;
        }
        if (!loaded || loaded->path != filePath || loaded->identity != identityOf(status) ||
            loaded->kept.size() != asked.size()) {
            loaded = load(filePath, asked, complaints);
            if (!loaded) return empty;
        }
        complaints.insert(complaints.end(), loaded->complaints.begin(), loaded->complaints.end());
        return loaded->file;
    }
};

RegFileRegistry::RegFileRegistry(std::string path, WritableCheck mayWrite)
    : RegFileRegistry(
          [path = std::move(path)] {
              return RegFileLocation{path, {}};
          },
          std::move(mayWrite)) {}

RegFileRegistry::RegFileRegistry(RegFileLocator locate, WritableCheck mayWrite)
    : state_(std::make_unique<State>()) {
    state_->locate = std::move(locate);
    state_->mayWrite = std::move(mayWrite);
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

    const std::lock_guard lock(state_->mutex);
    std::shared_ptr<const RegFile> file = state_->current(path);
    const RegKey* found = file->findKey(path);
    if (found == nullptr) return kErrorFileNotFound;
    // Write rights follow the file's: a standard user may not change the machine's keys.
    if ((samDesired & kWriteRights) != 0 && !(state_->mayWrite && state_->mayWrite(state_->path))) {
        return kErrorAccessDenied;
    }
    KeyHandle handle = state_->lastHandle;
    do {
        ++handle;
    } while (handle == 0 || handle == kHKeyLocalMachine || handle == kHKeyCurrentUser ||
             state_->open.contains(handle));
    state_->lastHandle = handle;
    state_->open.emplace(handle, OpenKey{std::move(file), found});
    *result = handle;
    return kErrorSuccess;
}

Status RegFileRegistry::RegQueryValueExA(KeyHandle key, const char* valueName, std::uint32_t*,
                                         std::uint32_t* type, std::uint8_t* data,
                                         std::uint32_t* dataSize) {
    OpenKey open;
    {
        const std::lock_guard lock(state_->mutex);
        const auto found = state_->open.find(key);
        if (found == state_->open.end()) return kErrorInvalidHandle;
        open = found->second;
    }
    const RegValue* value = open.key->findValue(valueName != nullptr ? valueName : "");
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
