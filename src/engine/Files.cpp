#include "engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <set>

#include "engine/Log.h"

namespace engine::Files {
namespace fs = std::filesystem;
namespace {
std::string g_dataPath = ".";
bool g_crashBeforeRename = false;
std::optional<size_t> g_writeLimit;
WriteObserver g_writeObserver;
std::function<void()> g_beforeRename;

// The data folder when it lives in memory: every file inside it by its normalised path, with the
// number of the write that made it (the newest of several kept files is the one written last), and
// the folders made inside it. There are no links and no temporary files.
struct MemoryFolder {
    struct File {
        std::string text;
        std::uint64_t written = 0;
    };
    std::string root;  // empty while the data folder is on the disk
    std::map<std::string, File> files;
    std::set<std::string> folders;
    std::uint64_t writes = 0;
};
MemoryFolder g_memory;

std::string MemoryKey(const std::string& path) {
    std::string key = fs::path(path).lexically_normal().string();
    if (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
}

bool InMemory(const std::string& path) {
    if (g_memory.root.empty()) return false;
    const std::string key = MemoryKey(path);
    return key == g_memory.root || (key.starts_with(g_memory.root) && key[g_memory.root.size()] == '/');
}

const MemoryFolder::File* MemoryFile(const std::string& path) {
    auto it = g_memory.files.find(MemoryKey(path));
    return it == g_memory.files.end() ? nullptr : &it->second;
}

void WriteToMemory(const std::string& path, std::string text) {
    g_memory.files[MemoryKey(path)] = {std::move(text), ++g_memory.writes};
}
}  // namespace

bool FileExists(const std::string& path) {
    if (InMemory(path)) return MemoryFile(path) != nullptr;
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool DirectoryExists(const std::string& path) {
    if (InMemory(path)) return MemoryKey(path) == g_memory.root || g_memory.folders.contains(MemoryKey(path));
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool CreateDirectory(const std::string& path) {
    if (InMemory(path)) {
        for (fs::path folder = MemoryKey(path); InMemory(folder.string()) && !MemoryFile(folder.string());
             folder = folder.parent_path())
            g_memory.folders.insert(folder.string());
        return DirectoryExists(path);
    }
    std::error_code ec;
    fs::create_directories(path, ec);
    return DirectoryExists(path);
}

namespace {
// Closes the descriptor however the read or write ends.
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

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporaryDigits = 16;
constexpr int kTemporaryAttempts = 8;

// The part of a temporary file's name that no earlier save used. The generator is the files' own:
// the game's seeded random stays untouched, so that raids replay alike.
std::string FreshSuffix() {
    static std::mt19937_64 generator{(std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}()};
    char digits[kTemporaryDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(generator()));
    return digits;
}

bool IsTemporaryName(const std::string& name) {
    const std::size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark == 0 || name.size() != mark + kTemporaryMark.size() + kTemporaryDigits)
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(mark + kTemporaryMark.size()), name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A new file of a fresh name in the folder, made by this call: O_EXCL refuses a name already taken,
// a link included, so that nothing planted there is followed or truncated. -1 with errno on failure.
int CreateTemporary(int folder, const std::string& name, std::string& temporary) {
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        temporary = name + std::string(kTemporaryMark) + FreshSuffix();
        const int fd = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

std::string Reason(const std::string& what) { return what + ": " + std::strerror(errno); }

// What a write does once its temporary file is on disk and before the rename; false with the
// reason stops the write.
using BeforeRename = std::function<bool(std::string& reason)>;

// The one durable write behind WriteAllText and ReplaceKeepingOld. The folder is opened once, so
// that the temporary file and the rename are in the same folder whatever happens to its path.
bool Write(const std::string& path, const std::string& text, std::string* error, const BeforeRename& beforeRename) {
    if (InMemory(path)) {
        std::string reason = "cannot open its folder: no such folder";
        const bool written = DirectoryExists(fs::path(MemoryKey(path)).parent_path().string()) &&
                             !DirectoryExists(path) && (!beforeRename || beforeRename(reason));
        if (!written) {
            if (error) *error = reason;
            return false;
        }
        WriteToMemory(path, text);
        return true;
    }
    // One line per failed write: the caller's, when it asks for the reason, or this one.
    auto fail = [&](const std::string& reason) {
        if (error)
            *error = reason;
        else
            Log::Error("Cannot write " + path + ": " + reason);
        return false;
    };
    const fs::path target(path);
    const std::string name = target.filename().string();
    if (name.empty() || name == "." || name == "..") return fail("it names a folder");
    const fs::path parent = target.parent_path();
    Descriptor folder{::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.fd < 0) return fail(Reason("cannot open its folder"));
    std::string temporary;
    const int fd = CreateTemporary(folder.fd, name, temporary);
    if (fd < 0) return fail(Reason("cannot create a temporary file beside it"));
    // A failed save leaves no half-written file behind.
    auto discard = [&](const std::string& reason) {
        ::unlinkat(folder.fd, temporary.c_str(), 0);
        return fail(reason);
    };
    const bool written = WriteFully(fd, text) && ::fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        if (!written) errno = writeError;
        return discard(Reason("cannot write its temporary file"));
    }
    std::string reason;
    if (beforeRename && !beforeRename(reason)) return discard(reason);
    if (g_beforeRename) g_beforeRename();
    if (g_crashBeforeRename) return false;
    if (::renameat(folder.fd, temporary.c_str(), folder.fd, name.c_str()) != 0)
        return discard(Reason("cannot rename its temporary file over it"));
    // The new file is in place; without the folder's sync a power cut could still lose the rename.
    if (::fsync(folder.fd) != 0) return fail(Reason("cannot sync its folder"));
    if (g_writeObserver) g_writeObserver(path);
    return true;
}

// A second name for the file at path: a hard link, or a copy where the folder holds no hard links
// (some phone and browser storage); never over anything already named aside.
bool KeepUnderSecondName(const std::string& path, const std::string& aside, std::string& reason) {
    if (InMemory(path) && InMemory(aside)) {
        if (const MemoryFolder::File* old = MemoryFile(path)) WriteToMemory(aside, old->text);
        return true;
    }
    if (::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), 0) == 0) return true;
    if (errno != EPERM && errno != EXDEV && errno != ENOTSUP && errno != EMLINK && errno != ENOSYS) {
        reason = Reason("cannot keep it as " + aside);
        return false;
    }
    std::string why;
    auto old = ReadAllText(path, kMaxReadBytes, &why);
    if (old && Write(aside, *old, &why, nullptr)) return true;
    reason = "cannot keep a copy of it as " + aside + " (" + why + ")";
    return false;
}

// Opens a regular file for reading, its size in info; -1 for anything else (closed again).
int OpenRegular(const std::string& path, struct stat& info, std::string* error, Links links = Links::Follow) {
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    const int noFollow = links == Links::Refuse ? O_NOFOLLOW : 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | noFollow);
    if (fd < 0) {
        Fail(error, noFollow && errno == ELOOP ? "it is a symbolic link" : Reason("it cannot be opened"));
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
    if (InMemory(path)) {
        const MemoryFolder::File* file = MemoryFile(path);
        if (!file) return std::nullopt;
        return file->text.substr(0, bytes);
    }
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

std::optional<std::string> ReadAllText(const std::string& path, std::size_t maxBytes, std::string* error,
                                       Links links) {
    if (InMemory(path)) {
        const MemoryFolder::File* file = MemoryFile(path);
        if (!file) return Fail(error, "it cannot be opened: no such file");
        if (file->text.size() > maxBytes) return Fail(error, "it is larger than " + std::to_string(maxBytes) + " bytes");
        return file->text;
    }
    struct stat info {};
    Descriptor file{OpenRegular(path, info, error, links)};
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

bool WriteAllText(const std::string& path, const std::string& text, std::string* error) {
    return Write(path, text, error, nullptr);
}

bool ReplaceKeepingOld(const std::string& path, const std::string& text, const std::string& aside, std::string* error) {
    bool kept = false;
    auto keep = [&](std::string& reason) { return kept = KeepUnderSecondName(path, aside, reason); };
    if (Write(path, text, error, keep)) return true;
    if (kept && InMemory(aside))
        g_memory.files.erase(MemoryKey(aside));
    else if (kept)
        ::unlink(aside.c_str());  // the old file is still in place
    return false;
}

void RemoveLeftoverTemporaries(const std::string& folder) {
    if (InMemory(folder)) return;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // unlink never removes a folder, and removes a link itself, not what it leads to.
        if (IsTemporaryName(it->path().filename().string())) ::unlink(it->path().c_str());
    }
}

bool Rename(const std::string& from, const std::string& to) {
    if (InMemory(from) && InMemory(to)) {
        auto file = g_memory.files.extract(MemoryKey(from));
        if (file.empty()) return false;
        file.key() = MemoryKey(to);
        g_memory.files.insert_or_assign(file.key(), std::move(file.mapped()));
        return true;
    }
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) Log::Error("Cannot rename " + from + " to " + to + ": " + ec.message());
    return !ec;
}

std::optional<std::string> KeepAside(const std::string& path) {
    for (int n = 1;; ++n) {
        std::string aside = path + ".unreadable-" + std::to_string(n);
        if (NameTaken(aside)) continue;
        if (Rename(path, aside)) return aside;
        return std::nullopt;
    }
}

bool NameTaken(const std::string& path) {
    if (InMemory(path)) return MemoryFile(path) != nullptr;
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

std::optional<std::string> NewestKeptAside(const std::string& path, const std::vector<std::string>& tags) {
    const fs::path base(path);
    const std::string name = base.filename().string();
    auto keptAside = [&](const std::string& candidate) {
        return std::any_of(tags.begin(), tags.end(), [&](const std::string& tag) {
            const std::string prefix = name + "." + tag + "-";
            return candidate.size() > prefix.size() && candidate.compare(0, prefix.size(), prefix) == 0 &&
                   std::all_of(candidate.begin() + static_cast<std::ptrdiff_t>(prefix.size()), candidate.end(),
                               [](char c) { return c >= '0' && c <= '9'; });
        });
    };
    if (InMemory(path)) {
        const std::string folder = MemoryKey(base.parent_path().string());
        std::optional<std::pair<std::uint64_t, std::string>> newest;
        for (const auto& [file, contents] : g_memory.files) {
            const fs::path candidate(file);
            if (candidate.parent_path() != folder || !keptAside(candidate.filename().string())) continue;
            if (!newest || contents.written > newest->first) newest = {contents.written, file};
        }
        if (!newest) return std::nullopt;
        return newest->second;
    }
    std::optional<std::pair<fs::file_time_type, std::string>> newest;
    std::error_code ec;
    const fs::path folder = base.parent_path().empty() ? fs::path(".") : base.parent_path();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!keptAside(it->path().filename().string())) continue;
        std::error_code timeError;
        std::pair<fs::file_time_type, std::string> candidate{it->last_write_time(timeError), it->path().string()};
        if (!timeError && (!newest || candidate > *newest)) newest = std::move(candidate);
    }
    if (!newest) return std::nullopt;
    return newest->second;
}

std::optional<std::string> SymbolicLinkTarget(const std::string& path) {
    if (InMemory(path)) return std::nullopt;
    std::error_code ec;
    if (!fs::is_symlink(path, ec)) return std::nullopt;
    const fs::path target = fs::weakly_canonical(path, ec);
    if (ec) return std::nullopt;
    return target.string();
}

bool IsInside(const std::string& path, const std::string& folder) {
    std::error_code ec;
    const fs::path where = fs::weakly_canonical(fs::absolute(path, ec), ec);
    fs::path home = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    if (home.filename().empty()) home = home.parent_path();  // a trailing separator
    return std::mismatch(home.begin(), home.end(), where.begin(), where.end()).first == home.end();
}

const std::string& persistentDataPath() { return g_dataPath; }
void SetPersistentDataPath(std::string path) {
    g_memory = {};
    g_dataPath = std::move(path);
}
void UseDataFolderInMemory(std::string path) {
    g_memory = {};
    g_memory.root = MemoryKey(path);
    g_dataPath = std::move(path);
}
void SetWriteObserver(WriteObserver observer) { g_writeObserver = std::move(observer); }
void SimulateCrashBeforeRename(bool crash) { g_crashBeforeRename = crash; }
void SetBeforeRenameHook(std::function<void()> hook) { g_beforeRename = std::move(hook); }
void SimulateFullDisk(std::optional<size_t> bytesThatFit) { g_writeLimit = bytesThatFit; }

}  // namespace engine::Files
