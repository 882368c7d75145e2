// Files of the persistent data folder: existence checks, whole-text reads, and whole-text writes
// that are atomic (a crash leaves either the old or the new content, never half a file).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine::Files {
// What a whole-file read takes at most unless the caller asks for less: far above any asset or
// saved file, far below what would exhaust a phone's memory.
inline constexpr std::size_t kMaxReadBytes = 64u << 20;

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Creates the folder and any missing parents; true when it exists afterwards.
bool CreateDirectory(const std::string& path);
// Whether a read goes through a symbolic link. The player's own paths may be links; a file the
// game keeps for itself in the data folder is read only where it lies.
enum class Links { Follow, Refuse };
// Reads a regular file (never a folder, FIFO or device) of at most maxBytes. On failure error,
// when given, says why ("it is not a regular file", "it is larger than N bytes", "it is a
// symbolic link" where links are refused, ...).
std::optional<std::string> ReadAllText(const std::string& path, std::size_t maxBytes = kMaxReadBytes,
                                       std::string* error = nullptr, Links links = Links::Follow);
// The first bytes of a regular file (all of a shorter one); nullopt for a missing file, a folder,
// FIFO or device.
std::optional<std::string> ReadHead(const std::string& path, std::size_t bytes);
// Durable replacement: writes the text to a new temporary file beside the target, syncs it, closes
// it (checked), renames it over the target and syncs the folder. The temporary file has a fresh
// name (PATH.tmp- and 16 hex digits) and is made by this call (O_EXCL, O_NOFOLLOW): nothing put
// there before is followed, truncated or in the way. The rename replaces the name: a symbolic link
// at the target is replaced, never written through. On any failure before the rename the old file
// stays as it was and the temporary file is removed; one error is logged, or, when error is given,
// the reason is left there for the caller's own message; the result is false.
bool WriteAllText(const std::string& path, const std::string& text, std::string* error = nullptr);
// WriteAllText that keeps the file it replaces under the free name aside (a hard link, or a copy
// where the folder holds no hard links) once the new text is on disk, just before the rename: at
// every moment path holds the old text or the new one whole. Nothing is kept when the write fails.
bool ReplaceKeepingOld(const std::string& path, const std::string& text, const std::string& aside,
                       std::string* error = nullptr);
// Removes the temporary files that saves killed before their rename left in folder.
void RemoveLeftoverTemporaries(const std::string& folder);
bool Rename(const std::string& from, const std::string& to);
// Renames a file the game cannot use to the first free PATH.unreadable-N so that nothing
// replaces it; the new name, or none when it cannot be moved.
std::optional<std::string> KeepAside(const std::string& path);
// Whether anything has this name: a file, a folder, or a link, even one that leads nowhere.
bool NameTaken(const std::string& path);
// The most recently changed of the files named PATH.TAG-N (TAG one of tags, N a number), or none.
std::optional<std::string> NewestKeptAside(const std::string& path, const std::vector<std::string>& tags);
// The file a symbolic link leads to, with every link on the way resolved; none for anything else.
std::optional<std::string> SymbolicLinkTarget(const std::string& path);
// Whether path names the folder or anything inside it, however either is spelled (links, "..").
bool IsInside(const std::string& path, const std::string& folder);

// Told the path after every successful WriteAllText: where the data folder is only a copy of the
// real store (a browser's IndexedDB), the platform pushes the change there.
using WriteObserver = std::function<void(const std::string& path)>;
void SetWriteObserver(WriteObserver observer);

// The per-user folder for saved data (set at start-up from the platform or --data-dir).
const std::string& persistentDataPath();
void SetPersistentDataPath(std::string path);
// Makes the data folder one that lives in this process's memory under the name `path`: every file
// call on a path inside it reads and writes there, nothing reaches the disk, and the folder is
// empty at first. For a world whose saves no one keeps (a simulated raid); paths outside it, such
// as the asset folder, are read from the disk as before.
void UseDataFolderInMemory(std::string path);

// Test hook: when set, WriteAllText stops after writing the temporary file, as if the game
// had died before the rename.
void SimulateCrashBeforeRename(bool crash);
// Test hook: when set, called once the temporary file is written and synced, just before the
// rename; a test that ends the process there sees what a kill at that moment leaves on disk.
void SetBeforeRenameHook(std::function<void()> hook);
// Test hook: when set, only this many bytes of a write fit before the disk reports it is full.
void SimulateFullDisk(std::optional<size_t> bytesThatFit);
}  // namespace engine::Files
