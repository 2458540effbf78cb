/*
 * Saves one section of a settings file by building the complete new text and renaming it over the
 * old file. PosixSettingsFile::saveSection refuses names that are not plain, resolves the path to
 * a Target, reads the old text into an OldFile, merges the two and writes the result to a
 * temporary file in the target's folder. Until the rename succeeds, a failure returns its reason
 * and leaves the old file alone; after it, problems are merely noted. UserSettingsFile works out
 * the path and hands the rest over.
 */
#include "platform/linux/settings_file_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/linux/settings_ini.h"
#include "platform/text_encoding.h"

namespace lurrin::platform {

namespace {

constexpr int kRandomLength = 6;

std::string errorText(int error) {
    return std::strerror(error);
}

SettingsSave notSaved(std::string why) {
    return {false, std::move(why)};
}

// Refuses an empty text and anything but ASCII letters, digits, '-', '_' and '.'. mergeIniSection
// writes names and texts without quoting, so a '=', a ']' or a line break let through here would
// change how the file reads.
bool isPlain(std::u16string_view text) {
    if (text.empty()) return false;
    for (char16_t c : text) {
        const bool letterOrDigit =
            (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!letterOrDigit && c != u'-' && c != u'_' && c != u'.') return false;
    }
    return true;
}

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "no regular file";
}

std::string notRegular(mode_t mode) {
    return "it is " + kindOf(mode) + ", not a regular file, and was left alone";
}

// Owns one file descriptor and closes it on each way out of a scope; -1 stands for none. Copying
// is ruled out because two owners would close the same number twice, the second time perhaps
// another file's.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // While nothing is held no close is made, so the errno of a failed open passed in here is
    // still there for the caller to read.
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    // For a close that the caller checks.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// The file that a save replaces: the path itself, or the regular file its symbolic link leads
// to.
struct Target {
    std::string file;
    std::string folder;
    std::string name;
    bool exists = false;
};

// Gives the reason why the path may not be replaced, or nothing when it may, and fills in
// target.file and target.exists. lstat looks at the path itself, so a link is noticed as one and
// resolved in a step of its own.
std::optional<std::string> whyNotReplaceable(const std::string& path, Target& target) {
    target.file = path;
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) return std::nullopt;
        return "it cannot be looked at: " + errorText(errno);
    }
    if (S_ISLNK(status.st_mode)) {
        // Given a null buffer, realpath allocates its result with malloc, hence free as the
        // deleter. It fails on a dangling link, so no file is made where such a link points.
        const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr),
                                                                   &std::free);
        if (!resolved) {
            return "it is a symbolic link that leads to no file (" + errorText(errno) +
                   "), and was left alone";
        }
        target.file = resolved.get();
        if (stat(target.file.c_str(), &status) != 0) {
            return "it is a symbolic link to " + target.file +
                   ", which cannot be looked at: " + errorText(errno);
        }
        if (!S_ISREG(status.st_mode)) {
            return "it is a symbolic link to " + target.file + ", " + kindOf(status.st_mode) +
                   ", not a regular file, and was left alone";
        }
    } else if (!S_ISREG(status.st_mode)) {
        return notRegular(status.st_mode);
    }
    target.exists = true;
    return std::nullopt;
}

// What a save carries over from the old file. With tooLarge set the text is empty and the merge
// starts from nothing, but the mode is still kept.
struct OldFile {
    std::string text;
    mode_t mode = 0;
    bool tooLarge = false;
};

// Reads the old file through a descriptor whose kind is checked before anything is read: a
// FIFO put in its place since it was looked at would otherwise block the read.
std::optional<std::string> readOldFile(const Target& target, OldFile& old) {
    // Read and write: a file the user may not write is not replaced either.
    Descriptor fd(
        open(target.file.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return errorText(errno);
    struct stat status {};
    if (fstat(fd.get(), &status) != 0) return "it cannot be looked at: " + errorText(errno);
    if (!S_ISREG(status.st_mode)) return notRegular(status.st_mode);
    old.mode = status.st_mode & 07777;
    if (static_cast<std::uintmax_t>(status.st_size) > kLargestSettingsFile) {
        old.tooLarge = true;
        return std::nullopt;
    }
    // One byte more than the limit tells a file that grew past it meanwhile.
    old.text.resize(kLargestSettingsFile + 1);
    // read may return less than asked for, so it is repeated until the end of the file or a full
    // buffer. A file of exactly 1048576 bytes leaves one byte of the buffer unused and is
    // accepted; one that fills all 1048577 is too large.
    std::size_t got = 0;
    while (got < old.text.size()) {
        const ssize_t count = read(fd.get(), old.text.data() + got, old.text.size() - got);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return "it could not be read: " + errorText(errno);
        if (count == 0) break;
        got += static_cast<std::size_t>(count);
    }
    old.text.resize(got);
    if (got > kLargestSettingsFile) {
        old.text.clear();
        old.tooLarge = true;
    }
    return std::nullopt;
}

// A temporary file of this process is left only by a save that failed to remove it; one of
// another process only when that process is gone. Those that QSaveFile left in earlier
// versions stay: "LURRIN.conf." and six letters may as well be the user's own backup.
void removeAbandonedTemporaries(const Target& target) {
    Descriptor folder(open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) return;
    DIR* listing = fdopendir(dup(folder.get()));
    if (!listing) return;
    // Must agree with what settingsTemporaryPrefix builds, or leftovers are no longer found.
    const std::string ours = target.name + ".tmp-";
    std::vector<std::string> abandoned;
    while (const dirent* entry = readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name.starts_with(ours)) {
            const std::string_view rest = name.substr(ours.size());
            const std::size_t dash = rest.find('-');
            // For "LURRIN.conf.tmp-123-aB3dE9" the rest is "123-aB3dE9": 10 characters with the
            // dash at 3, which leaves 10 - 3 - 1 = 6 random ones. A name that does not fit this
            // form, such as one without a process id, is not touched.
            if (dash == 0 || dash == std::string_view::npos ||
                rest.size() - dash - 1 != kRandomLength ||
                rest.substr(0, dash).find_first_not_of("0123456789") != std::string_view::npos) {
                continue;
            }
            const long pid = std::strtol(std::string(rest.substr(0, dash)).c_str(), nullptr, 10);
            // Signal 0 sends nothing and just tests whether the process exists. Only ESRCH counts
            // as gone: EPERM means that it runs but belongs to another user, so its file may be in
            // use.
            const bool gone =
                pid == getpid() || (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
            if (gone) abandoned.emplace_back(name);
        }
    }
    closedir(listing);
    for (const std::string& name : abandoned) unlinkat(folder.get(), name.c_str(), 0);
}

std::string randomLettersAndDigits() {
    static constexpr char kAlphabet[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 generator{std::random_device{}()};
    // Both bounds are included. The array has 63 bytes with its closing NUL, so 63 - 2 = 61 is the
    // index of the last of the 62 characters.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string letters;
    for (int i = 0; i < kRandomLength; ++i) letters += kAlphabet[pick(generator)];
    return letters;
}

std::string describeNotes(const MergedSettings& merged, const OldFile& old,
                          std::string_view section) {
    std::string notes;
    const auto add = [&notes](const std::string& note) {
        notes += (notes.empty() ? "" : "; ") + note;
    };
    if (old.tooLarge) {
        add("it was larger than " + std::to_string(kLargestSettingsFile >> 20) +
            " MiB, so it was not read and now holds only [" + std::string(section) + "]");
    }
    if (merged.droppedLines == 1) add("1 line in it that was not a setting was dropped");
    if (merged.droppedLines > 1) {
        add(std::to_string(merged.droppedLines) +
            " lines in it that were not settings were dropped");
    }
    return notes;
}

}  // namespace

FileWriteCalls FileWriteCalls::ofThisSystem() {
    return {::write, ::fsync, ::close, ::rename};
}

std::string settingsTemporaryPrefix(const std::string& fileName, pid_t pid) {
    return fileName + ".tmp-" + std::to_string(pid) + "-";
}

PosixSettingsFile::PosixSettingsFile(FileWriteCalls calls) : calls_(std::move(calls)) {}

SettingsSave PosixSettingsFile::saveSection(std::u16string_view path16,
                                            std::u16string_view section16,
                                            std::span<const SettingsEntry> entries) {
    // A NUL would cut the path short and name some other file.
    if (path16.empty() || path16.find(u'\0') != std::u16string_view::npos) {
        return notSaved("the path names no file");
    }
    if (!isPlain(section16)) return notSaved("the section's name is not plain");
    std::vector<IniEntry> lines;
    for (const SettingsEntry& entry : entries) {
        if (!isPlain(entry.key) || !isPlain(entry.text)) {
            return notSaved("a key or a value is not plain");
        }
        lines.emplace_back(toAnsiCodePage(entry.key), toAnsiCodePage(entry.text));
    }
    const std::string path = toAnsiCodePage(path16);
    const std::string section = toAnsiCodePage(section16);

    std::error_code folderError;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), folderError);
    if (folderError) return notSaved("its folder cannot be created: " + folderError.message());

    Target target;
    if (auto why = whyNotReplaceable(path, target)) return notSaved(*why);
    // Folder and name come from the resolved file, not from the link: the temporary must lie
    // beside the file it replaces, since rename cannot cross file systems.
    const std::filesystem::path file(target.file);
    target.folder = file.parent_path().string();
    target.name = file.filename().string();
    OldFile old;
    if (target.exists) {
        if (auto why = readOldFile(target, old)) return notSaved(*why);
    }
    const MergedSettings merged = mergeIniSection(old.text, section, lines);
    // Has to come before the new temporary is made, because files that carry this process's own id
    // count as abandoned and are deleted.
    removeAbandonedTemporaries(target);

    // Made with the permissions that the file's own creation would give it.
    std::string temporary;
    Descriptor fd;
    // O_EXCL makes the open fail when the name is taken, and another random name is then tried, up
    // to 100 times in all. Any other error would most likely come again, so it ends the loop.
    for (int attempt = 0; attempt < 100 && fd.get() < 0; ++attempt) {
        temporary = target.folder + "/" + settingsTemporaryPrefix(target.name, getpid()) +
                    randomLettersAndDigits();
        fd.reset(
            open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd.get() < 0 && errno != EEXIST) break;
    }
    if (fd.get() < 0) return notSaved("a new file cannot be made beside it: " + errorText(errno));
    // Removes the temporary and reports the failure. The error comes in as an argument because
    // unlink could overwrite errno before the message is made.
    const auto failed = [&temporary](const std::string& what, int error) {
        unlink(temporary.c_str());
        return notSaved(what + errorText(error));
    };
    // The umask may have narrowed the 0666 above, and the old file may have been stricter still.
    // Its mode is set before any text is written, so settings from a file of mode 0600 do not
    // become readable to others.
    if (target.exists && fchmod(fd.get(), old.mode) != 0) {
        return failed("its permissions cannot be kept: ", errno);
    }
    for (std::size_t written = 0; written < merged.text.size();) {
        const ssize_t count =
            calls_.write(fd.get(), merged.text.data() + written, merged.text.size() - written);
        if (count < 0 && errno == EINTR) continue;
        // A count of 0 sets no errno and could repeat without end, so it is reported as EIO.
        if (count <= 0) return failed("writing it failed: ", count < 0 ? errno : EIO);
        written += static_cast<std::size_t>(count);
    }
    // Flushed before the rename, since otherwise a crash could leave the file's name on data that
    // never reached the disk.
    if (calls_.fsync(fd.get()) != 0) return failed("flushing it to the disk failed: ", errno);
    // The descriptor is gone whatever close answers.
    if (calls_.close(fd.release()) != 0) return failed("writing it failed: ", errno);
    if (calls_.rename(temporary.c_str(), target.file.c_str()) != 0) {
        return failed("replacing it failed: ", errno);
    }

    // The old file is replaced by now, so what goes wrong below is added to `why` while `saved`
    // stays true.
    SettingsSave saved{true, describeNotes(merged, old, section)};
    // The rename itself reaches the disk with the folder.
    Descriptor folder(open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0 && calls_.fsync(folder.get()) != 0) {
        // Some file systems cannot flush a folder, and need not.
        if (const int error = errno; error != EINVAL) {
            saved.why += (saved.why.empty() ? "" : "; ") +
                         ("its folder could not be flushed to the disk: " + errorText(error));
        }
    }
    return saved;
}

UserSettingsFile::UserSettingsFile(std::u16string_view application,
                                   std::u16string_view configFolder, FileWriteCalls calls)
    : folderKnown_(!configFolder.empty()),
      path_(std::u16string(configFolder) + u"/" + std::u16string(application) + u".conf"),
      file_(std::move(calls)) {}

SettingsSave UserSettingsFile::saveSection(std::u16string_view section,
                                           std::span<const SettingsEntry> entries) {
    // With an empty folder and the application "LURRIN", path_ is "/LURRIN.conf", a file in the
    // root folder. This check keeps a save from going there.
    if (!folderKnown_) return {false, "no configuration folder is known"};
    return file_.saveSection(path_, section, entries);
}

}  // namespace lurrin::platform
