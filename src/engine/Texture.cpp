/*
 * Keeps textures in one list, looked up by name, and fills them from pixels in memory or from
 * asset files. A texture may be declared with just a size; its file is then read when
 * EnsurePixels, or Load for the same path, first needs it. Colour is stored premultiplied, and new
 * pixels raise the texture's version. ReleasePixels drops the memory but lets asset textures be
 * read again. Textures sharing an arrayGroup get their layers and height shares from JoinArray,
 * which must run again when a member's size changes. The list has no lock, and the work handed
 * over by ReadPagesAhead does not touch it.
 */
#include "engine/Texture.h"

#include <algorithm>

#include <stb/stb_image.h>

#include "engine/Log.h"
#include "engine/PixelPage.h"
#include "engine/ReadAhead.h"
#include "engine/Resources.h"

namespace engine::Textures {
namespace {
std::vector<std::unique_ptr<Texture>>& Registry() {
    // Held by pointer, so a Texture* handed out stays valid when the vector grows.
    static std::vector<std::unique_ptr<Texture>> textures;
    return textures;
}
// Rises when pixels are set, a texture is declared, or a size or array place changes;
// ReleasePixels leaves it alone.
std::uint64_t g_registryVersion = 1;
std::unique_ptr<ReadAhead<PixelPage>> g_pagesAhead;
}  // namespace

void PremultiplyAlpha(std::vector<std::uint8_t>& rgba) { PixelPages::Premultiply(rgba); }

Texture* Find(const std::string& name) {
    for (auto& t : Registry())
        if (t->name == name) return t.get();
    return nullptr;
}

namespace {
// Takes premultiplied pixels over (no copy: a sprite page is 16 MB).
void SetPremultipliedPixels(Texture& texture, int width, int height, std::vector<std::uint8_t>&& rgba) {
    texture.width = width;
    texture.height = height;
    texture.pixels = std::move(rgba);
    texture.filledRows = 0;
    ++texture.version;
    ++g_registryVersion;
}

bool IsPixelPage(const std::string& assetPath) { return assetPath.ends_with(".pixels"); }
}  // namespace

void Update(Texture& texture, int width, int height, const std::uint8_t* rgba) {
    texture.width = width;
    texture.height = height;
    // The cast comes first so that the whole product is computed in size_t and not in int.
    texture.pixels.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    texture.mips.clear();  // the backend makes them anew from these pixels
    texture.format = PixelFormat::Rgba8;
    PremultiplyAlpha(texture.pixels);
    ++texture.version;
    ++g_registryVersion;
}

void UpdatePremultiplied(Texture& texture, int width, int height, std::vector<std::uint8_t>&& rgba) {
    texture.mips.clear();
    texture.format = PixelFormat::Rgba8;
    // The buffer may hold fewer rows than height: with width 4 and height 10, 96 bytes give 96 /
    // 16 = 6, so filledRows becomes 6, while a full buffer leaves it 0. The count is taken before
    // the move empties rgba, and max keeps a zero width from dividing by zero.
    const auto rows = static_cast<int>(rgba.size() / (static_cast<std::size_t>(std::max(1, width)) * 4));
    SetPremultipliedPixels(texture, width, height, std::move(rgba));
    if (rows < height) texture.filledRows = rows;
}

Texture* CreatePremultiplied(const std::string& name, int width, int height, std::vector<std::uint8_t>&& rgba) {
    auto texture = std::make_unique<Texture>();
    texture->name = name;
    UpdatePremultiplied(*texture, width, height, std::move(rgba));
    Registry().push_back(std::move(texture));
    return Registry().back().get();
}

Texture* Create(const std::string& name, int width, int height, const std::uint8_t* rgba, bool repeat) {
    auto texture = std::make_unique<Texture>();
    texture->name = name;
    texture->repeat = repeat;
    Update(*texture, width, height, rgba);
    Registry().push_back(std::move(texture));
    return Registry().back().get();
}

namespace {
// Decodes a PNG of the asset folder into straight-alpha RGBA; empty (logged) when it cannot.
std::vector<std::uint8_t> DecodePng(const std::string& assetPath, const std::string& bytes, int& w, int& h) {
    int channels = 0;
    // The final 4 makes stb deliver four channels whatever the file holds; channels only receives
    // the file's own count.
    stbi_uc* rgba = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &w, &h, &channels, 4);
    if (!rgba) {
        Log::Error("Unreadable texture " + assetPath);
        return {};
    }
    std::vector<std::uint8_t> pixels(rgba, rgba + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(rgba);
    return pixels;
}

std::optional<std::string> ReadAssetOrLog(const std::string& assetPath) {
    auto bytes = Resources::ReadAsset(assetPath);
    if (!bytes) Log::Error("Missing texture " + assetPath);
    return bytes;
}

// A pixel page of the asset folder, decoded; none (logged) when it is missing or unreadable.
std::optional<PixelPage> ReadPage(const std::string& assetPath) {
    // A page that was not read ahead, or failed there, is read here instead, and this second
    // attempt is the one that logs the reason.
    if (g_pagesAhead)
        if (std::optional<PixelPage> page = g_pagesAhead->Take(assetPath)) return page;
    auto bytes = ReadAssetOrLog(assetPath);
    if (!bytes) return std::nullopt;
    std::string why;
    std::optional<PixelPage> page = PixelPage::Decode(*bytes, why);
    if (!page) Log::Error("Unreadable texture " + assetPath + ": " + why);
    return page;
}

// Reads a picture of the asset folder into the texture: a pixel page as it is, with its mips, a
// PNG premultiplied here. False (logged) when it cannot.
bool ReadPicture(Texture& texture) {
    if (IsPixelPage(texture.name)) {
        std::optional<PixelPage> page = ReadPage(texture.name);
        if (!page) return false;
        texture.mips.clear();
        // Level 0 becomes the pixels and the rest the mips, so levels[1] lands in mips[0].
        for (std::size_t l = 1; l < page->levels.size(); ++l) texture.mips.push_back(std::move(page->levels[l].bytes));
        PixelPage::Level& top = page->levels[0];
        texture.format = page->format;
        SetPremultipliedPixels(texture, top.width, top.height, std::move(top.bytes));
        return true;
    }
    auto bytes = ReadAssetOrLog(texture.name);
    if (!bytes) return false;
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba = DecodePng(texture.name, *bytes, w, h);
    if (rgba.empty()) return false;
    PremultiplyAlpha(rgba);
    texture.format = PixelFormat::Rgba8;
    SetPremultipliedPixels(texture, w, h, std::move(rgba));
    return true;
}
}  // namespace

Texture* Load(const std::string& assetPath, bool repeat) {
    // For a known path the repeat argument is ignored; the first call's setting stays.
    if (Texture* known = Find(assetPath)) {
        // Read once; a texture whose pixels went to the backend needs no second read here.
        if (known->deferred && known->version == 0 && !EnsurePixels(*known)) return nullptr;
        return known;
    }
    auto texture = std::make_unique<Texture>();
    texture->name = assetPath;
    texture->repeat = repeat;
    texture->fromAsset = true;
    // Registered only after a successful read, so a failed load leaves no entry and a later Load
    // tries the file again.
    if (!ReadPicture(*texture)) return nullptr;
    Registry().push_back(std::move(texture));
    return Registry().back().get();
}

Texture* Declare(const std::string& assetPath, int width, int height, bool repeat) {
    // A known texture comes back unchanged: neither the size nor the repeat given here is applied
    // to it.
    if (Texture* known = Find(assetPath)) return known;
    auto texture = std::make_unique<Texture>();
    texture->name = assetPath;
    texture->width = width;
    texture->height = height;
    texture->repeat = repeat;
    texture->deferred = true;
    texture->fromAsset = true;
    Registry().push_back(std::move(texture));
    ++g_registryVersion;
    return Registry().back().get();
}

void ReadPagesAhead(std::vector<std::string> assetPaths) {
    g_pagesAhead.reset();  // waits for the pages of an earlier call
    if (assetPaths.empty()) return;
    // The capture runs AssetReader on the calling thread, so the pages are read with the folder
    // and reader set at this moment, even if they change later.
    g_pagesAhead = std::make_unique<ReadAhead<PixelPage>>(
        std::move(assetPaths), [read = Resources::AssetReader()](const std::string& path) -> std::optional<PixelPage> {
            std::string why;
            auto bytes = read(path);
            return bytes ? PixelPage::Decode(*bytes, why) : std::nullopt;
        });
}

bool EnsurePixels(const Texture& texture) {
    // Without a pending read the answer is whether pixels are in memory, which is false after a
    // failed attempt.
    if (!texture.deferred) return !texture.pixels.empty();
    // The argument is const, so the writable texture is found by its address in the registry; one
    // that is not registered gives false.
    for (auto& owned : Registry()) {
        if (owned.get() != &texture) continue;
        owned->deferred = false;  // one attempt: a missing file is reported once
        if (!ReadPicture(*owned)) return false;
        if (owned->arrayGroup) JoinArray(*owned, owned->arrayGroup);  // its real size may differ from the declared one
        return true;
    }
    return false;
}

namespace {
// The size and format a picture's file gives; false when it is missing or no picture. A pixel
// page's stand in its header; a PNG's are read from the whole file.
bool ReadSizeOf(const std::string& assetPath, int& w, int& h, PixelFormat& format) {
    auto bytes = IsPixelPage(assetPath) ? Resources::ReadAssetHead(assetPath, PixelPage::kHeaderBytes)
                                        : Resources::ReadAsset(assetPath);
    int channels = 0;
    format = PixelFormat::Rgba8;
    // The test of bytes comes first because both branches dereference it.
    return bytes && (IsPixelPage(assetPath) ? PixelPage::ReadSize(*bytes, w, h, format)
                                            : stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                                                    static_cast<int>(bytes->size()), &w, &h, &channels));
}
}  // namespace

Texture* DeclareFound(const std::string& assetPath, bool repeat) {
    if (Texture* known = Find(assetPath)) return known;
    int w = 0, h = 0;
    PixelFormat format = PixelFormat::Rgba8;
    // A missing or unreadable file gives no texture and logs nothing, so callers can probe for
    // pictures.
    if (!ReadSizeOf(assetPath, w, h, format)) return nullptr;
    Texture* texture = Declare(assetPath, w, h, repeat);
    texture->format = format;
    texture->sizeRead = true;
    return texture;
}

void EnsureSize(const Texture& texture) {
    // Only a declared texture whose pixels were never read needs this; after a read its size is
    // the file's own.
    if (!texture.deferred || texture.version != 0 || texture.sizeRead) return;
    for (auto& owned : Registry()) {
        if (owned.get() != &texture) continue;
        // Set before the attempt, so a file that cannot be read is not tried again on each call.
        owned->sizeRead = true;
        int w = 0, h = 0;
        PixelFormat format = PixelFormat::Rgba8;
        if (!ReadSizeOf(owned->name, w, h, format)) return;  // EnsurePixels reports it
        owned->format = format;
        if (w == owned->width && h == owned->height) return;
        owned->width = w;
        owned->height = h;
        ++g_registryVersion;
        if (owned->arrayGroup) JoinArray(*owned, owned->arrayGroup);
    }
}

bool JoinArray(Texture& texture, int group) {
    // A newcomer must have the width of every present member, or it is refused with nothing
    // changed. A texture already in the group skips the test, so calling again with its own group
    // just recomputes the places.
    if (texture.arrayGroup != group)
        for (auto& t : Registry())
            if (t->arrayGroup == group && t->width != texture.width) return false;
    ++g_registryVersion;
    texture.arrayGroup = group;
    std::vector<Texture*> members;
    // Starting at 1 keeps the division below valid when every height is 0.
    int tallest = 1;
    for (auto& t : Registry())
        if (t->arrayGroup == group) {
            members.push_back(t.get());
            tallest = std::max(tallest, t->height);
        }
    // Layers follow registry order, so a newcomer registered early shifts the layers of later
    // members. With heights 1024 and 512 the layers are 0 and 1 and the shares 1 and 0.5.
    for (std::size_t i = 0; i < members.size(); ++i) {
        members[i]->arrayLayer = static_cast<int>(i);
        members[i]->arrayHeightShare = static_cast<float>(members[i]->height) / static_cast<float>(tallest);
    }
    return true;
}

const std::vector<std::unique_ptr<Texture>>& All() { return Registry(); }

std::uint64_t registryVersion() { return g_registryVersion; }

void ReleasePixels(const Texture& texture) {
    for (auto& owned : Registry()) {
        if (owned.get() != &texture) continue;
        // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
        std::vector<std::uint8_t>().swap(owned->pixels);
        std::vector<std::vector<std::uint8_t>>().swap(owned->mips);
        // An asset texture becomes deferred again, so EnsurePixels can read its file back. Its
        // version stays above 0, which keeps Load and EnsureSize from reading the file. Other
        // textures have no source left, and EnsurePixels returns false for them until they are
        // updated.
        owned->deferred = owned->fromAsset;
    }
}

}  // namespace engine::Textures
