// Pictures on the GPU: atlas pages and standalone textures. Pixels are read here through Resources
// (a PNG, premultiplied by alpha here, or a baked pixel page that is premultiplied already and
// carries its mip chain, in RGBA or BC3 blocks) and handed to the drawing backend, which uploads
// them with mipmaps; the null backend keeps only the sizes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/PixelPage.h"

namespace engine {

struct Texture {
    std::string name;  // the asset path or a made-up name ("glyphs")
    int width = 0;
    int height = 0;
    bool repeat = false;          // tiles with wrap-around sampling (ground textures) instead of clamping
    std::uint32_t backendId = 0;  // the backend's handle; 0 until uploaded
    std::uint64_t version = 0;    // bumped whenever the pixels change, so the backend re-uploads
    std::vector<std::uint8_t> pixels;  // premultiplied, row 0 at the top; kept until uploaded
    // RGBA pixels may hold only the top rows of the picture (a glyph atlas sends the shelves it has
    // filled): how many, an even number; the rows below are transparent. 0: every row.
    int filledRows = 0;
    // Levels 1, 2, … of the mip chain when the file carried them (baked pixel pages); the backend
    // makes the missing ones. Kept until uploaded, like the pixels.
    std::vector<std::vector<std::uint8_t>> mips;
    // What pixels and mips hold: RGBA, or BC3 blocks from a block page (which carries its whole chain).
    // A declared page's format is known once its size has been read.
    PixelFormat format = PixelFormat::Rgba8;
    bool deferred = false;             // declared: the pixels are still to be read from `name`
    bool fromAsset = false;            // `name` is a file of the asset folder, which can be read again
    bool sizeRead = false;             // a deferred texture's real size has been read from its file
    // Textures of one non-zero array group (the pages of an atlas) are drawn from one texture
    // array, so quads on any of them share draw calls. Set through Textures::JoinArray.
    int arrayGroup = 0;
    int arrayLayer = 0;            // this texture's layer in its group's array
    float arrayHeightShare = 1;    // its height over the tallest member's (shorter pages fill the top rows)
};

namespace Textures {
// Loads (once) a PNG from the asset folder; none when it is missing or unreadable.
Texture* Load(const std::string& assetPath, bool repeat = false);
// Names a picture of the asset folder (a PNG, or a pixel page: a name ending in ".pixels") and its
// size without reading it (once per path); its pixels are read by EnsurePixels when a drawing
// backend first needs them, so headless runs never decode them.
Texture* Declare(const std::string& assetPath, int width, int height, bool repeat = false);
// Declares a picture of the asset folder with the size its file's header gives (once per path);
// none when there is no such file or it is no picture.
Texture* DeclareFound(const std::string& assetPath, bool repeat = false);
// Starts reading and decoding these pixel pages of the asset folder on a thread of their own
// (ReadAhead.h), e.g. while the main thread waits for the window and the GL context; reading a
// texture of one of these names later takes the decoded page from there instead of the file, once.
// Pages of an earlier call that were not taken are dropped; an empty list ends the read-ahead.
void ReadPagesAhead(std::vector<std::string> assetPaths);
// Reads the pixels of a declared texture (one attempt; a missing or unreadable file is logged);
// true when the texture has its pixels.
bool EnsurePixels(const Texture& texture);
// Reads a declared texture's real size from its file's header without decoding its pixels, so that
// a backend can lay out a texture array before it decodes its pages one at a time.
void EnsureSize(const Texture& texture);
// Makes a texture from straight-alpha RGBA pixels (row 0 at the top), e.g. a glyph atlas.
Texture* Create(const std::string& name, int width, int height, const std::uint8_t* rgba, bool repeat = false);
// Replaces a texture's pixels (same size rules as Create).
void Update(Texture& texture, int width, int height, const std::uint8_t* rgba);
// Create and Update for pixels that are premultiplied already, taken over without a copy (a glyph
// atlas is 4 MB, and made anew whenever glyphs are added). The pixels may hold only the top rows
// of the picture, an even number of them: the rows below are transparent.
Texture* CreatePremultiplied(const std::string& name, int width, int height, std::vector<std::uint8_t>&& rgba);
void UpdatePremultiplied(Texture& texture, int width, int height, std::vector<std::uint8_t>&& rgba);
Texture* Find(const std::string& name);
// Makes the texture a member of array group `group` (non-zero, members of one width) and recomputes
// every member's layer (in the order the textures were made) and height share; false (and no
// change) for a texture whose width differs from the members'.
bool JoinArray(Texture& texture, int group);
// The group of the interface's pages: the UI atlas and the fonts' glyph atlases, so that pictures
// and text of one interface share draw calls.
constexpr int kInterfaceArrayGroup = -1;
// Every texture made so far, for the backend.
const std::vector<std::unique_ptr<Texture>>& All();
// Changes whenever a texture is made, joins an array or gets new pixels: a backend that saw the
// same number last time has nothing to bring up to date.
std::uint64_t registryVersion();
// Frees a texture's pixels and mips once the backend holds them; one read from the asset folder becomes
// deferred again, so that the backend can read it anew if it ever needs to upload it again.
void ReleasePixels(const Texture& texture);
void PremultiplyAlpha(std::vector<std::uint8_t>& rgba);
}  // namespace Textures

}  // namespace engine
