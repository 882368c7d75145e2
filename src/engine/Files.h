// Files of the persistent data folder: existence checks, whole-text reads, and whole-text writes
// that are atomic (a crash leaves either the old or the new content, never half a file).
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine::Files {
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Creates the folder and any missing parents; true when it exists afterwards.
bool CreateDirectory(const std::string& path);
std::optional<std::string> ReadAllText(const std::string& path);
// Writes to a temporary file beside the target, flushes it and renames it over the target.
bool WriteAllText(const std::string& path, const std::string& text);
bool Rename(const std::string& from, const std::string& to);

// Told the path after every successful WriteAllText: where the data folder is only a copy of the
// real store (a browser's IndexedDB), the platform pushes the change there.
using WriteObserver = std::function<void(const std::string& path)>;
void SetWriteObserver(WriteObserver observer);

// The per-user folder for saved data (set at start-up from the platform or --data-dir).
const std::string& persistentDataPath();
void SetPersistentDataPath(std::string path);

// Test hook: when set, WriteAllText stops after writing the temporary file, as if the game
// had died before the rename.
void SimulateCrashBeforeRename(bool crash);
}  // namespace engine::Files
