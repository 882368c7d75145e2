#include "engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/Log.h"

namespace engine::Files {
namespace fs = std::filesystem;
namespace {
std::string g_dataPath = ".";
bool g_crashBeforeRename = false;
std::optional<size_t> g_writeLimit;
WriteObserver g_writeObserver;
std::function<void()> g_beforeRename;
}  // namespace

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool DirectoryExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool CreateDirectory(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return DirectoryExists(path);
}

namespace {
// Closes the descriptor however the read ends.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

std::optional<std::string> Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
}

// Writes everything, retrying short writes and interrupted calls; false with errno set on failure.
bool WriteFully(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        size_t chunk = text.size() - written;
        if (g_writeLimit) {
            if (*g_writeLimit <= written) {
                errno = ENOSPC;
                return false;
            }
            chunk = std::min(chunk, *g_writeLimit - written);
        }
        const ssize_t n = ::write(fd, text.data() + written, chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself survive a power cut: the folder's entry is on disk once this returns.
bool SyncFolderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

// A link's final target, so that a save replaces the file the player linked to and not the link.
std::string WriteTarget(const std::string& path) {
    std::error_code ec;
    if (!fs::is_symlink(path, ec)) return path;
    fs::path target = fs::weakly_canonical(path, ec);
    return ec ? path : target.string();
}
// A failed save leaves no half-written file behind for the next one to trip on.
void RemoveTemporary(const std::string& temporary) {
    std::error_code ec;
    fs::remove(temporary, ec);
}

// Opens a regular file for reading, its size in info; -1 for anything else (closed again).
int OpenRegular(const std::string& path, struct stat& info, std::string* error) {
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Fail(error, std::string("it cannot be opened: ") + std::strerror(errno));
        return -1;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        Fail(error, "it is not a regular file");
        return -1;
    }
    return fd;
}
}  // namespace

std::optional<std::string> ReadHead(const std::string& path, std::size_t bytes) {
    struct stat info {};
    Descriptor file{OpenRegular(path, info, nullptr)};
    if (file.fd < 0) return std::nullopt;
    std::string head(std::min(bytes, static_cast<std::size_t>(info.st_size)), '\0');
    std::size_t length = 0;
    while (length < head.size()) {
        ssize_t got = ::read(file.fd, head.data() + length, head.size() - length);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        length += static_cast<std::size_t>(got);
    }
    head.resize(length);
    return head;
}

std::optional<std::string> ReadAllText(const std::string& path, std::size_t maxBytes, std::string* error) {
    struct stat info {};
    Descriptor file{OpenRegular(path, info, error)};
    if (file.fd < 0) return std::nullopt;
    const auto tooLarge = "it is larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return Fail(error, tooLarge);
    // Read once into a buffer of the file's size; a file that grew since is read on in small steps,
    // one byte past the limit being enough to refuse it.
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t length = 0;
    char probe[4096];
    while (true) {
        const bool intoText = length < text.size();
        char* into = intoText ? text.data() + length : probe;
        const std::size_t room = intoText ? text.size() - length : sizeof probe;
        ssize_t got = ::read(file.fd, into, room);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Fail(error, std::string("it cannot be read: ") + std::strerror(errno));
        if (got == 0) break;
        if (!intoText) text.append(probe, static_cast<std::size_t>(got));
        length += static_cast<std::size_t>(got);
        if (length > maxBytes) return Fail(error, tooLarge);
    }
    text.resize(length);
    return text;
}

bool WriteAllText(const std::string& requestedPath, const std::string& text, std::string* error) {
    const std::string path = WriteTarget(requestedPath);
    const std::string temporary = path + ".tmp";
    // One line per failed write: the caller's, when it asks for the reason, or this one.
    auto fail = [&](const std::string& reason) {
        if (error)
            *error = reason;
        else
            Log::Error("Cannot write " + path + ": " + reason);
        return false;
    };
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + temporary + ": " + std::strerror(errno));
    const bool written = WriteFully(fd, text) && ::fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const std::string reason = "cannot write " + temporary + ": " + std::strerror(written ? errno : writeError);
        RemoveTemporary(temporary);
        return fail(reason);
    }
    if (g_beforeRename) g_beforeRename();
    if (g_crashBeforeRename) return false;
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        RemoveTemporary(temporary);
        return fail("cannot rename " + temporary + " over it: " + ec.message());
    }
    // The new file is in place; without the folder's sync a power cut could still lose the rename.
    if (!SyncFolderOf(path)) return fail(std::string("cannot sync its folder: ") + std::strerror(errno));
    if (g_writeObserver) g_writeObserver(path);
    return true;
}

bool Rename(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) Log::Error("Cannot rename " + from + " to " + to + ": " + ec.message());
    return !ec;
}

std::optional<std::string> KeepAside(const std::string& path) {
    for (int n = 1;; ++n) {
        std::string aside = path + ".unreadable-" + std::to_string(n);
        std::error_code ec;
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        if (Rename(path, aside)) return aside;
        return std::nullopt;
    }
}

const std::string& persistentDataPath() { return g_dataPath; }
void SetPersistentDataPath(std::string path) { g_dataPath = std::move(path); }
void SetWriteObserver(WriteObserver observer) { g_writeObserver = std::move(observer); }
void SimulateCrashBeforeRename(bool crash) { g_crashBeforeRename = crash; }
void SetBeforeRenameHook(std::function<void()> hook) { g_beforeRename = std::move(hook); }
void SimulateFullDisk(std::optional<size_t> bytesThatFit) { g_writeLimit = bytesThatFit; }

}  // namespace engine::Files
