// Files of the persistent data folder: existence checks, whole-text reads, and whole-text writes
// that are atomic (a crash leaves either the old or the new content, never half a file).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace engine::Files {
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Creates the folder and any missing parents; true when it exists afterwards.
bool CreateDirectory(const std::string& path);
std::optional<std::string> ReadAllText(const std::string& path);
// Durable replacement: writes a temporary file beside the target, syncs it to disk, closes it
// (checked), renames it over the target and syncs the folder. On any failure the old file stays
// as it was, the temporary file is removed, an error is logged and the result is false.
bool WriteAllText(const std::string& path, const std::string& text);
bool Rename(const std::string& from, const std::string& to);

// The per-user folder for saved data (set at start-up from the platform or --data-dir).
const std::string& persistentDataPath();
void SetPersistentDataPath(std::string path);

// Test hook: when set, WriteAllText stops after writing the temporary file, as if the game
// had died before the rename.
void SimulateCrashBeforeRename(bool crash);
// Test hook: when set, only this many bytes of a write fit before the disk reports it is full.
void SimulateFullDisk(std::optional<size_t> bytesThatFit);
}  // namespace engine::Files
