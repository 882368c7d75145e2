#include "engine/Texture.h"

#include <algorithm>

#include <stb/stb_image.h>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine::Textures {
namespace {
std::vector<std::unique_ptr<Texture>>& Registry() {
    static std::vector<std::unique_ptr<Texture>> textures;
    return textures;
}
std::uint64_t g_registryVersion = 1;
}  // namespace

void PremultiplyAlpha(std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        for (int c = 0; c < 3; ++c) rgba[i + c] = static_cast<std::uint8_t>((rgba[i + c] * a + 127) / 255);
    }
}

Texture* Find(const std::string& name) {
    for (auto& t : Registry())
        if (t->name == name) return t.get();
    return nullptr;
}

namespace {
// Takes the pixels over (no copy: a sprite page is 16 MB).
void SetPixels(Texture& texture, int width, int height, std::vector<std::uint8_t>&& rgba) {
    texture.width = width;
    texture.height = height;
    texture.pixels = std::move(rgba);
    PremultiplyAlpha(texture.pixels);
    ++texture.version;
    ++g_registryVersion;
}
}  // namespace

void Update(Texture& texture, int width, int height, const std::uint8_t* rgba) {
    texture.width = width;
    texture.height = height;
    texture.pixels.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    PremultiplyAlpha(texture.pixels);
    ++texture.version;
    ++g_registryVersion;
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
std::vector<std::uint8_t> Decode(const std::string& assetPath, int& w, int& h) {
    auto bytes = Resources::ReadAsset(assetPath);
    if (!bytes) {
        Log::Error("Missing texture " + assetPath);
        return {};
    }
    int channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                          static_cast<int>(bytes->size()), &w, &h, &channels, 4);
    if (!rgba) {
        Log::Error("Unreadable texture " + assetPath);
        return {};
    }
    std::vector<std::uint8_t> pixels(rgba, rgba + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(rgba);
    return pixels;
}
}  // namespace

Texture* Load(const std::string& assetPath, bool repeat) {
    if (Texture* known = Find(assetPath)) {
        // Read once; a texture whose pixels went to the backend needs no second read here.
        if (known->deferred && known->version == 0 && !EnsurePixels(*known)) return nullptr;
        return known;
    }
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba = Decode(assetPath, w, h);
    if (rgba.empty()) return nullptr;
    Texture* texture = Create(assetPath, w, h, rgba.data(), repeat);
    texture->fromAsset = true;
    return texture;
}

Texture* Declare(const std::string& assetPath, int width, int height, bool repeat) {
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

bool EnsurePixels(const Texture& texture) {
    if (!texture.deferred) return !texture.pixels.empty();
    for (auto& owned : Registry()) {
        if (owned.get() != &texture) continue;
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba = Decode(owned->name, w, h);
        owned->deferred = false;  // one attempt: a missing file is reported once
        if (rgba.empty()) return false;
        SetPixels(*owned, w, h, std::move(rgba));
        if (owned->arrayGroup) JoinArray(*owned, owned->arrayGroup);  // its real size may differ from the declared one
        return true;
    }
    return false;
}

void EnsureSize(const Texture& texture) {
    if (!texture.deferred || texture.version != 0 || texture.sizeRead) return;
    for (auto& owned : Registry()) {
        if (owned.get() != &texture) continue;
        owned->sizeRead = true;
        auto bytes = Resources::ReadAsset(owned->name);
        int w = 0, h = 0, channels = 0;
        if (!bytes || !stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                             static_cast<int>(bytes->size()), &w, &h, &channels))
            return;  // EnsurePixels reports it
        if (w == owned->width && h == owned->height) return;
        owned->width = w;
        owned->height = h;
        ++g_registryVersion;
        if (owned->arrayGroup) JoinArray(*owned, owned->arrayGroup);
    }
}

bool JoinArray(Texture& texture, int group) {
    if (texture.arrayGroup != group)
        for (auto& t : Registry())
            if (t->arrayGroup == group && t->width != texture.width) return false;
    ++g_registryVersion;
    texture.arrayGroup = group;
    std::vector<Texture*> members;
    int tallest = 1;
    for (auto& t : Registry())
        if (t->arrayGroup == group) {
            members.push_back(t.get());
            tallest = std::max(tallest, t->height);
        }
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
        std::vector<std::uint8_t>().swap(owned->pixels);
        owned->deferred = owned->fromAsset;
    }
}

}  // namespace engine::Textures
