// The UI atlas: every picture of the picture list painted, packed onto one page with transparent
// gutters, and described in UIAtlas.json (position, size and nine-slice borders of each picture).
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace uiart {

struct PictureLayout {
    std::string name;
    int width = 0, height = 0;
    std::array<int, 4> border{}; // nine-slice insets: left, top, right, bottom; all 0 when not sliced
    bool Sliced() const { return border != std::array<int, 4>{}; }
};

struct Placement {
    PictureLayout layout;
    int x = 0, y = 0; // top-left in the page
};

struct Atlas {
    int width = 0, height = 0;
    std::vector<Placement> placements;
    std::vector<uint8_t> rgba; // straight alpha, row by row from the top

    const Placement* Find(const std::string& name) const;
};

inline constexpr int MAX_PAGE_SIZE = 2048;

// Transparent pixels kept around a picture on every side: wider for sliced pictures, whose
// stretched edges are sampled right up to their rim.
int GutterOf(const PictureLayout& layout);

std::vector<PictureLayout> ReadPictureList(const std::filesystem::path& file);
std::vector<PictureLayout> ParsePictureList(const nlohmann::json& list);

// Shelf packing, tallest first; the page height is rounded up to a multiple of 16.
Atlas Pack(const std::vector<PictureLayout>& pictures, int pageWidth);

// Paints every picture with its painter and packs the page; throws for a name without a painter.
Atlas BuildAtlas(const std::vector<PictureLayout>& pictures);

nlohmann::ordered_json DescribeAtlas(const Atlas& atlas);
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba);

// Writes <out>/ui/page0.pixels (premultiplied, with its mip chain) and <out>/ui/UIAtlas.json.
void WriteAtlas(const Atlas& atlas, const std::filesystem::path& outDir);

} // namespace uiart
