// Game assets by resource name ("ItemsCollection", "EnemyScenes/dbEnemy3"), read from the
// installed asset folder. The platform may replace the reader (inside an APK assets are not files).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace engine::Resources {
// Reads a file below the asset folder by relative path, e.g. "sprites/page0.png".
std::optional<std::string> ReadAsset(const std::string& relativePath);
// ReadAsset as it reads now (the asset folder and the reader set at this call), for another thread.
using AssetRead = std::function<std::optional<std::string>(const std::string& relativePath)>;
AssetRead AssetReader();
// Its first `bytes` bytes (all of a shorter file), e.g. a picture's header.
std::optional<std::string> ReadAssetHead(const std::string& relativePath, std::size_t bytes);
// Whether the asset folder holds the file, without reading it.
bool AssetExists(const std::string& relativePath);
// A text resource by name: the first of name, name + ".json", name + ".txt" that exists.
std::optional<std::string> LoadText(const std::string& name);
// The same through a reader from AssetReader, on another thread.
std::optional<std::string> LoadText(const std::string& name, const AssetRead& read);

const std::string& assetFolder();
void SetAssetFolder(std::string folder);
// Reads at most `limit` bytes from the start of the file (the whole of a shorter one).
using Reader = std::function<std::optional<std::string>(const std::string& fullPath, std::size_t limit)>;
void SetReader(Reader reader);  // empty restores plain file reads
}  // namespace engine::Resources
