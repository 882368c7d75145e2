#include "engine/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace engine::Files {
namespace fs = std::filesystem;
namespace {
std::string g_dataPath = ".";
bool g_crashBeforeRename = false;
std::optional<size_t> g_writeLimit;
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

std::optional<std::string> ReadAllText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {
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

bool Fail(const std::string& what, const std::string& path) {
    Log::Error("Cannot " + what + " " + path + ": " + std::strerror(errno));
    return false;
}
}  // namespace

bool WriteAllText(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail("write", temporary);
    const bool written = WriteFully(fd, text) && ::fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        if (!written) errno = writeError;
        Fail("write", temporary);
        ::unlink(temporary.c_str());
        return false;
    }
    if (g_crashBeforeRename) return false;
    if (!Rename(temporary, path)) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (!SyncFolderOf(path)) return Fail("sync the folder of", path);
    return true;
}

bool Rename(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) Log::Error("Cannot rename " + from + " to " + to + ": " + ec.message());
    return !ec;
}

const std::string& persistentDataPath() { return g_dataPath; }
void SetPersistentDataPath(std::string path) { g_dataPath = std::move(path); }
void SimulateCrashBeforeRename(bool crash) { g_crashBeforeRename = crash; }
void SimulateFullDisk(std::optional<size_t> bytesThatFit) { g_writeLimit = bytesThatFit; }

}  // namespace engine::Files
