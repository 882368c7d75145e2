// Painting, packing and writing the UI atlas.
#include "Atlas.h"

#include "Canvas.h"
#include "Pictures.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "engine/PixelPage.h"

namespace uiart {

// Returns the first placement with that name, or null when there is none. The pointer leads into
// the placements vector, so it holds only while that vector is unchanged.
const Placement* Atlas::Find(const std::string& name) const {
    for (const auto& placement : placements)
        if (placement.layout.name == name) return &placement;
    return nullptr;
}

// The gutter counts on both sides: a sliced picture of 32 x 32 takes 40 x 40 on the page, an
// unsliced one 36 x 36.
int GutterOf(const PictureLayout& layout) { return layout.Sliced() ? 4 : 2; }

// Name and size are required, and at() throws when one is missing. The border is optional and
// stays at zero, which means not sliced.
std::vector<PictureLayout> ParsePictureList(const nlohmann::json& list) {
    std::vector<PictureLayout> pictures;
    for (const auto& entry : list.at("pictures")) {
        PictureLayout layout;
        layout.name = entry.at("name").get<std::string>();
        layout.width = entry.at("size").at(0).get<int>();
        layout.height = entry.at("size").at(1).get<int>();
        if (entry.contains("border")) layout.border = entry["border"].get<std::array<int, 4>>();
        // The middle must keep at least one pixel each way: at width 16, insets of 8 and 8 are
        // refused while 8 and 7 pass. With no border the same test refuses a width or height of
        // zero or less.
        if (layout.border[0] + layout.border[2] >= layout.width || layout.border[1] + layout.border[3] >= layout.height)
            throw std::runtime_error("the nine-slice border of \"" + layout.name + "\" leaves no middle");
        pictures.push_back(layout);
    }
    return pictures;
}

std::vector<PictureLayout> ReadPictureList(const std::filesystem::path& file) {
    std::ifstream in(file);
    // Checked before parsing, so that a missing file is reported by its path and not as a JSON
    // syntax error.
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return ParsePictureList(nlohmann::json::parse(in));
}

namespace {

// Integer division drops the remainder: with step 16, 33 becomes 48 / 16 * 16 = 48, while 32 stays
// 32. Meant for values from zero up and a positive step.
int RoundUpToMultiple(int value, int step) { return (value + step - 1) / step * step; }

// Straight-alpha bytes of a painted canvas.
std::vector<uint8_t> ToStraightRgba(const Canvas& canvas) {
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(canvas.Width() * canvas.Height() * 4));
    const auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const Color& p = canvas.At(x, y);
            const float a = std::clamp(p.a, 0.0f, 1.0f);
            // The canvas holds colour already multiplied by alpha, so dividing gives the full
            // colour back: red 0.5 at alpha 0.5 becomes 1.0, written as 255 with alpha 128. At
            // alpha 0 there is no colour to recover, and the zero factor avoids dividing by it.
            const float unpremultiply = a > 0.0f ? 1.0f / a : 0.0f;
            for (float c : {p.r * unpremultiply, p.g * unpremultiply, p.b * unpremultiply, a}) out.push_back(byte(c));
        }
    }
    return out;
}

// Gives fully transparent pixels the colour of their visible neighbours, so that filtering at a
// picture's rim blends towards its own colour instead of towards black.
void BleedColour(std::vector<uint8_t>& rgba, int width, int height, int passes) {
    // Marks the pixels that have a colour to give. It is kept apart from alpha because a pixel
    // filled by one pass stays fully transparent and must still feed the next.
    std::vector<uint8_t> filled(static_cast<size_t>(width * height));
    for (size_t i = 0; i < filled.size(); ++i) filled[i] = rgba[i * 4 + 3] > 0;
    for (int pass = 0; pass < passes; ++pass) {
        // Each pass reads the old state and writes to copies. Writing in place would let a fresh
        // pixel feed the ones after it in the same pass, and colour would smear right and down
        // instead of growing by one ring.
        auto next = filled;
        auto colour = rgba;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const size_t i = static_cast<size_t>(y * width + x);
                if (filled[i]) continue;
                int sum[3] = {0, 0, 0}, count = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                        const size_t n = static_cast<size_t>(ny * width + nx);
                        if (!filled[n]) continue;
                        for (int c = 0; c < 3; ++c) sum[c] += rgba[n * 4 + static_cast<size_t>(c)];
                        ++count;
                    }
                }
                // No coloured neighbour yet; a later pass may still reach this pixel.
                if (count == 0) continue;
                // A plain average of up to eight neighbours, rounded down. Only the three colour
                // bytes change, so the picture looks the same when drawn unfiltered.
                for (int c = 0; c < 3; ++c) colour[i * 4 + static_cast<size_t>(c)] = static_cast<uint8_t>(sum[c] / count);
                next[i] = 1;
            }
        }
        rgba = std::move(colour);
        filled = std::move(next);
    }
}

} // namespace

Atlas Pack(const std::vector<PictureLayout>& pictures, int pageWidth) {
    std::vector<PictureLayout> order = pictures;
    // Sorting by the height with gutters means the first picture on a shelf is its tallest, so
    // little height is wasted. The stable sort keeps list order among equals, and the same list
    // always packs the same way.
    std::stable_sort(order.begin(), order.end(), [](const PictureLayout& a, const PictureLayout& b) {
        return a.height + 2 * GutterOf(a) > b.height + 2 * GutterOf(b);
    });
    Atlas atlas;
    atlas.width = pageWidth;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    for (const auto& layout : order) {
        const int gutter = GutterOf(layout);
        const int w = layout.width + 2 * gutter, h = layout.height + 2 * gutter;
        // Refused before the shelf test: such a picture would not fit on an empty shelf either.
        if (w > pageWidth) throw std::runtime_error("\"" + layout.name + "\" is wider than the atlas page");
        // A picture that ends exactly at the page edge still fits. On a 1024 page, one taking 520
        // after another of 520 would end at 1040, so it opens a new shelf below the current one.
        if (shelfX + w > pageWidth) {
            shelfY += shelfHeight;
            shelfX = 0;
            shelfHeight = 0;
        }
        // The stored position is the picture's own corner, inside its gutter, while the shelf
        // advances by the full width with both gutters.
        atlas.placements.push_back({layout, shelfX + gutter, shelfY + gutter});
        shelfX += w;
        shelfHeight = std::max(shelfHeight, h);
    }
    // The last shelf has not been added to shelfY yet, so its height is added here. The limit
    // applies after rounding: 2040 becomes 2048 and passes, 2049 becomes 2064 and throws. An empty
    // list gives height 0.
    atlas.height = RoundUpToMultiple(shelfY + shelfHeight, 16);
    if (atlas.height > MAX_PAGE_SIZE) throw std::runtime_error("the UI pictures do not fit on one atlas page");
    return atlas;
}

Atlas BuildAtlas(const std::vector<PictureLayout>& pictures) {
    const auto& painters = AllPainters();
    // All names are checked before any packing or painting, so the at() below always finds its
    // painter.
    for (const auto& layout : pictures)
        if (!painters.contains(layout.name)) throw std::runtime_error("no painter for UI picture \"" + layout.name + "\"");
    Atlas atlas = Pack(pictures, 1024);
    // Zero is fully transparent, so whatever no picture covers, gutters included, stays clear.
    atlas.rgba.assign(static_cast<size_t>(atlas.width * atlas.height * 4), 0);
    for (const auto& placement : atlas.placements) {
        // Each picture gets a canvas of its own size, so a painter draws from (0, 0) and needs to
        // know nothing of its place on the page.
        Canvas canvas(placement.layout.width, placement.layout.height);
        painters.at(placement.layout.name)(canvas);
        const auto pixels = ToStraightRgba(canvas);
        for (int row = 0; row < canvas.Height(); ++row) {
            const auto from = pixels.begin() + static_cast<long>(row * canvas.Width() * 4);
            // Offsets count bytes, four per pixel. On a page 1024 wide, row 0 of a picture at (4,
            // 4) starts at (4 * 1024 + 4) * 4 = 16400.
            const auto to = atlas.rgba.begin() + static_cast<long>(((placement.y + row) * atlas.width + placement.x) * 4);
            std::copy(from, from + canvas.Width() * 4, to);
        }
    }
    // Runs on the whole page once all pictures are in, since the gutters exist only there. Two
    // passes fill two pixels, the narrowest gutter, so the colours of neighbouring pictures do not
    // mix.
    BleedColour(atlas.rgba, atlas.width, atlas.height, 2);
    return atlas;
}

nlohmann::ordered_json DescribeAtlas(const Atlas& atlas) {
    nlohmann::ordered_json pictures = nlohmann::ordered_json::array();
    // Sorts a copy by name, so the entries keep their order when packing moves pictures around,
    // and the atlas itself is untouched.
    std::vector<Placement> byName = atlas.placements;
    std::sort(byName.begin(), byName.end(), [](const Placement& a, const Placement& b) { return a.layout.name < b.layout.name; });
    for (const auto& placement : byName) {
        pictures.push_back({{"name", placement.layout.name}, {"page", 0}, {"x", placement.x}, {"y", placement.y},
                            {"width", placement.layout.width}, {"height", placement.layout.height},
                            {"border", placement.layout.border}});
    }
    // This path has to match the file WriteAtlas creates, and the "page": 0 of each picture is the
    // index of this entry in "pages".
    nlohmann::ordered_json page{{"file", "ui/page0.pixels"}, {"width", atlas.width}, {"height", atlas.height}};
    return {{"pages", nlohmann::ordered_json::array({page})}, {"pictures", pictures}};
}

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> png;
    // The encoder hands its output to a plain function pointer, which cannot capture, so the
    // vector travels through the context argument. Appending keeps the result right however many
    // pieces arrive. The last argument is the length of a row in bytes.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<uint8_t>*>(context);
            out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &png, width, height, 4, rgba.data(), width * 4);
    return png;
}

// The page the game reads: premultiplied, with its mip chain, so that a start only copies it.
std::string EncodePixelPage(const Atlas& atlas) {
    // Premultiply works in place, so it gets a copy and the atlas keeps its straight alpha. It
    // runs before the mip chain is built, so the smaller levels come from premultiplied pixels.
    std::vector<uint8_t> rgba = atlas.rgba;
    engine::PixelPages::Premultiply(rgba);
    return engine::PixelPage::WithMipChain(atlas.width, atlas.height, std::move(rgba)).Encode();
}

void WriteAtlas(const Atlas& atlas, const std::filesystem::path& outDir) {
    const auto folder = outDir / "ui";
    std::filesystem::create_directories(folder);
    // Encoded before the output file is opened, so an exception here leaves an earlier page as it
    // was. Binary mode below stops platforms that translate line ends from altering pixel bytes.
    const std::string page = EncodePixelPage(atlas);
    std::ofstream(folder / "page0.pixels", std::ios::binary).write(page.data(), static_cast<std::streamsize>(page.size()));
    std::ofstream(folder / "UIAtlas.json") << DescribeAtlas(atlas).dump(1) << '\n';
}

} // namespace uiart
