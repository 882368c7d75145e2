/*
 * Joins asset names to one process-wide folder and reads the result through the installed reader,
 * or through Files when none is set. ReadAsset, AssetReader and ReadAssetHead put a name through
 * the same check first. The folder and reader are plain globals without a lock, so other threads
 * go through the copies AssetReader captures.
 */
#include "engine/Resources.h"

#include "engine/Files.h"

#include <limits>

namespace engine::Resources {
namespace {
std::string g_folder = "assets";
Reader g_reader;

bool IsSafeRelative(const std::string& path) {
    // Resource names come from game data; keep them inside the asset folder.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    // Two adjacent dots anywhere refuse the name, so "a..b.png" is turned down like "../a.png".
    return path.find("..") == std::string::npos;
}

std::optional<std::string> ReadWhole(const std::string& folder, const Reader& reader, const std::string& relativePath) {
    if (!IsSafeRelative(relativePath)) return std::nullopt;
    const std::string full = folder + "/" + relativePath;
    return reader ? reader(full, std::numeric_limits<std::size_t>::max()) : Files::ReadAllText(full);
}
}  // namespace

std::optional<std::string> ReadAsset(const std::string& relativePath) { return ReadWhole(g_folder, g_reader, relativePath); }

AssetRead AssetReader() {
    return [folder = g_folder, reader = g_reader](const std::string& relativePath) {
        return ReadWhole(folder, reader, relativePath);
    };
}

std::optional<std::string> ReadAssetHead(const std::string& relativePath, std::size_t bytes) {
    if (!IsSafeRelative(relativePath)) return std::nullopt;
    const std::string full = g_folder + "/" + relativePath;
    return g_reader ? g_reader(full, bytes) : Files::ReadHead(full, bytes);
}

// A read of zero bytes yields an empty but present string for a file that opens; presence, not
// content, is the answer.
bool AssetExists(const std::string& relativePath) { return ReadAssetHead(relativePath, 0).has_value(); }

std::optional<std::string> LoadText(const std::string& name, const AssetRead& read) {
    // An empty text still ends the search, because the optional is tested and not its content.
    for (const char* extension : {"", ".json", ".txt"})
        if (auto text = read(name + extension)) return text;
    return std::nullopt;
}

std::optional<std::string> LoadText(const std::string& name) { return LoadText(name, ReadAsset); }

const std::string& assetFolder() { return g_folder; }
void SetAssetFolder(std::string folder) { g_folder = std::move(folder); }
void SetReader(Reader reader) { g_reader = std::move(reader); }

}  // namespace engine::Resources
